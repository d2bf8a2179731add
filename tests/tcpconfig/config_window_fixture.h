#pragma once
// A configuration window on its own, as the main window would open it, with
// scripted dialogs, a program folder of its own (settings file, logs) and a
// session the test can look into.

#include "harness/fake_desktop.h"
#include "harness/fake_host_info.h"
#include "harness/fake_prompts.h"
#include "harness/loopback_client.h"
#include "harness/widget_lookup.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "tcpconfig/config_protocol.h"
#include "tcpconfig/config_session.h"
#include "tcpconfig/tfm_tcpconfig.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A list's items, in order.
inline QStringList itemsOf(QComboBox *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

class ConfigWindowTest : public ::testing::Test
{
protected:
    ConfigWindowTest()
    {
        m_platform.prompts = &prompts;
        m_platform.desktop = &desktop;
        m_platform.host = &host;
        m_platform.clock = &clock;
        m_platform.folders.program = programDir.path() + QLatin1Char('/');
        open();
    }
    ~ConfigWindowTest() override { delete window.data(); }

    // Opens a new window as "TCP Config" does, in place of the current one.
    void open(TcpConfigLinks links = {})
    {
        delete window.data();
        window = new TfmTCPConfig(m_platform, session, std::move(links));
    }
    [[nodiscard]] QString programFolder() const { return m_platform.folders.program; }
    [[nodiscard]] QString settingsFile() const { return m_platform.folders.settingsFile(); }

    QPushButton *button(const char *name) { return findNamed<QPushButton>(window.data(), name); }
    QLineEdit *edit(const char *name) { return findNamed<QLineEdit>(window.data(), name); }
    QComboBox *list(const char *name) { return findNamed<QComboBox>(window.data(), name); }
    QString status() { return findNamed<QLabel>(window.data(), "lbConectado")->text(); }
    ConfigProtocol &protocol() { return window->protocol(); }

    // Sets a box as if typed.
    void type(const char *box, const QString &text) { edit(box)->setText(text); }
    void click(const char *name) { button(name)->click(); }

    // The buttons of the bottom row that are enabled, in their order.
    QStringList enabledButtons()
    {
        QStringList names;
        for (const char *name : {"BtPedeStatus", "BtLer", "BtDesbloqueio", "BtGravar", "BtDefault",
                                 "BtReboot", "btnLog"}) {
            if (button(name)->isEnabled())
                names << QLatin1String(name);
        }
        return names;
    }

    // Texts of the messages shown so far.
    QStringList messages()
    {
        QStringList texts;
        for (const ShownPrompt &p : prompts.shown)
            texts << p.text;
        return texts;
    }

    QTemporaryDir programDir;
    FakePrompts prompts;
    FakeDesktop desktop;
    FakeHostInfo host;
    FakeClock clock;
    ConfigSession session;
    // The window deletes itself when closed.
    QPointer<TfmTCPConfig> window;

private:
    Platform m_platform;
};
