/*
 * Builds the biometric reader and monitor from the window's parts and plugs them into the server,
 * message handler and status poller through callbacks. Those services reach the monitor and reader
 * without knowing their types. The destructor empties every callback set here. cbBiometricoClick
 * swaps the main window for the monitoring window and back.
 */
#include "app/biometric_components.h"

#include "peripherals/biometric_monitor.h"
#include "peripherals/biometric_reader.h"
#include "peripherals/tfm_biometrico.h"
#include "peripherals/tfm_finger.h"
#include "platform/platform.h"
#include "server/message_handler.h"
#include "server/status_poller.h"
#include "server/terminal_server.h"

#include <QCheckBox>
#include <QPushButton>

BiometricComponents::BiometricComponents(Parts parts)
    : m_mainWindow(parts.mainWindow), m_panel(parts.panel), m_server(parts.server),
      m_messages(parts.messages), m_poller(parts.poller), m_biometrico(parts.biometrico)
{
    m_reader = std::make_unique<BiometricReader>(BiometricReader::Parts{
        parts.server, parts.messages.state(), *parts.platform.clock, parts.finger});
    m_monitor = std::make_unique<BiometricMonitor>(
        BiometricMonitor::Parts{parts.server, parts.session, parts.biometrico,
                                *parts.platform.clock, *parts.platform.desktop,
                                parts.platform.folders.program, parts.biometrico.timer1(), [this] {
                                    // Closing the monitoring window unticks the box, as a click
                                    // would.
                                    if (m_panel.cbBiometrico->isChecked()) {
                                        m_panel.cbBiometrico->setChecked(false);
                                        cbBiometricoClick();
                                    }
                                }});
    parts.biometrico.connectTo(*m_monitor);

    // The hooks capture raw pointers that are valid only while this object owns the reader and
    // monitor, which is why the destructor empties every hook.
    BiometricReader *reader = m_reader.get();
    BiometricMonitor *monitor = m_monitor.get();
    MessageHooks &hooks = parts.messages.hooks();
    hooks.biometricReceive = [monitor](const QString &address, const QByteArray &data) {
        return monitor->receive(address, data);
    };
    hooks.fingerprintImage = [reader](const QByteArray &data) { reader->fingerprintImage(data); };
    QPushButton *sbLer = m_panel.sbLer;
    // The hook passes the Ler button's current caption, the same text a click on Ler sends, so a
    // hooked read behaves like pressing that button.
    hooks.sbLerClick = [reader, sbLer] { reader->sbHabilitaBioClick(sbLer->text()); };
    parts.server.setBiometricRegistrar(
        [monitor](const QString &address) { monitor->registerTerminal(address); });
    parts.poller.setBiometricDropMark(
        [monitor](const QString &address) { monitor->markOffline(address); });

    QObject *context = m_panel.tsBiometrico;
    // All four buttons share one handler. The reader receives only the button's caption to tell
    // them apart, so captions and the reader's expectations must match.
    for (QPushButton *button :
         {m_panel.sbHabilitaBio, m_panel.sbDesabilita, m_panel.sbReset, m_panel.sbLer}) {
        QObject::connect(button, &QPushButton::clicked, context,
                         [reader, button] { reader->sbHabilitaBioClick(button->text()); });
    }
    QObject::connect(m_panel.cbBiometrico, &QCheckBox::clicked, context,
                     [this] { cbBiometricoClick(); });
}

BiometricComponents::~BiometricComponents()
{
    // The server and the read handler may outlive the windows joined here.
    MessageHooks &hooks = m_messages.hooks();
    hooks.biometricReceive = {};
    hooks.fingerprintImage = {};
    hooks.sbLerClick = {};
    m_server.setBiometricRegistrar({});
    m_poller.setBiometricDropMark({});
}

void BiometricComponents::cbBiometricoClick()
{
    const bool ticked = m_panel.cbBiometrico->isChecked();
    if (ticked) {
        // Ticking resets the monitor and starts the server if it is not yet listening, so
        // terminals can report. Unticking only swaps the windows back without stopping the server.
        m_monitor->reset();
        if (!m_server.isListening())
            m_server.BtIniciarClick();
    }
    m_biometrico.setVisible(ticked);
    m_mainWindow.setVisible(!ticked);
}
