/*
 * Checks that InstallTranslations loads Qt's Brazilian Portuguese catalogue, so the standard
 * dialog buttons read Abrir, Cancelar, Sim and Não. The test is skipped when the catalogue file is
 * missing from Qt's translations path. Button texts are read before every translator is removed,
 * and ampersands are stripped before comparing because they only mark the accelerator letter.
 */
#include "app/translations.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// The standard buttons of Qt's dialogs speak the program's Portuguese.
TEST(Translations, StandardButtonsAreInPortuguese)
{
    const QString catalogue = QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                              QStringLiteral("/qtbase_pt_BR.qm");
    // A missing catalogue is a property of the system, not of the code under test, so the test is
    // skipped rather than failed.
    if (!QFile::exists(catalogue))
        GTEST_SKIP() << catalogue.toStdString()
                     << " is missing (Debian qt6-translations-l10n, see scripts/install-deps)";
    // Fails if the catalogue could not be installed.
    ASSERT_TRUE(InstallTranslations(*QCoreApplication::instance()));
    QDialogButtonBox buttons(QDialogButtonBox::Open | QDialogButtonBox::Cancel |
                             QDialogButtonBox::Yes | QDialogButtonBox::No);
    const QString open = buttons.button(QDialogButtonBox::Open)->text();
    const QString cancel = buttons.button(QDialogButtonBox::Cancel)->text();
    const QString yes = buttons.button(QDialogButtonBox::Yes)->text();
    const QString no = buttons.button(QDialogButtonBox::No)->text();
    // Leave the other tests of this process in Qt's own language.
    for (QTranslator *t : QCoreApplication::instance()->findChildren<QTranslator *>())
        QCoreApplication::removeTranslator(t);
    EXPECT_EQ(QString(open).remove(QLatin1Char('&')), QStringLiteral("Abrir"));
    EXPECT_EQ(QString(cancel).remove(QLatin1Char('&')), QStringLiteral("Cancelar"));
    EXPECT_EQ(QString(yes).remove(QLatin1Char('&')), QStringLiteral("Sim"));
    EXPECT_EQ(QString(no).remove(QLatin1Char('&')), QStringLiteral("Não"));
}

} // namespace
