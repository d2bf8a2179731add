#pragma once
// A configuration window on its own, as the main window would open it, with
// scripted dialogs and a session the test can look into.

#include "harness/fake_prompts.h"
#include "harness/loopback_client.h"
#include "harness/widget_lookup.h"
#include "platform/platform.h"
#include "tcpconfig/config_protocol.h"
#include "tcpconfig/config_session.h"
#include "tcpconfig/tfm_tcpconfig.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

class ConfigWindowTest : public ::testing::Test
{
protected:
    ConfigWindowTest()
    {
        m_platform.prompts = &prompts;
        window = std::make_unique<TfmTCPConfig>(m_platform, session, nullptr);
    }

    QPushButton *button(const char *name) { return findNamed<QPushButton>(window.get(), name); }
    QLineEdit *edit(const char *name) { return findNamed<QLineEdit>(window.get(), name); }
    QComboBox *list(const char *name) { return findNamed<QComboBox>(window.get(), name); }
    QString status() { return findNamed<QLabel>(window.get(), "lbConectado")->text(); }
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

    FakePrompts prompts;
    ConfigSession session;
    std::unique_ptr<TfmTCPConfig> window;

private:
    Platform m_platform;
};
