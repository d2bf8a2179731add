#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool InstallTranslations(QCoreApplication &app)
{
    // The program is in Portuguese whatever the desktop's language, so Qt's
    // texts follow the program, not the system locale. Only the texts: the
    // default locale (number formats) is left alone.
    const QLocale portuguese(QLocale::Portuguese, QLocale::Brazil);
    auto *translator = new QTranslator(&app);
    const bool loaded = translator->load(portuguese, QStringLiteral("qtbase"), QStringLiteral("_"),
                                         QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (loaded)
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
    return loaded;
}
