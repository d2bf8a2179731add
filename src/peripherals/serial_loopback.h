#pragma once
// The serial loop-back test: the terminal writes a known text out of its
// serial port into the PC's COM port ComPort1, the PC writes what it received
// back, the terminal forwards that over TCP, and the two copies are compared.
// While the test box is ticked the memo is also a terminal on the COM port.
// Also the COM port's speed and flow-control menu items.

#include "platform/serial_port.h"

#include <QByteArray>
#include <QString>

class Clock;
class IniProfile;
class PeripheralTestsView;
class PeripheralView;
class Prompts;
class QTimer;
class ServerView;
class TerminalServer;
struct MessageState;
struct SessionState;

class SerialLoopback
{
public:
    static constexpr int kQuietMs = 500;         // silence that ends a phase
    static constexpr int kPaceMs = 15;           // between bytes written back
    static constexpr int kRefusalLimitMs = 1000; // a byte the port keeps refusing

    struct Parts
    {
        TerminalServer &server;
        ServerView &memo;
        PeripheralView &view;
        PeripheralTestsView &tests;
        SessionState &session;
        MessageState &messages; // the network copy, last activity, the busy flag
        SerialPort &ComPort1;
        QTimer &tmTesteSerial;
        Prompts &prompts;
        IniProfile &settings;
        const Clock &clock;
    };

    explicit SerialLoopback(Parts parts);

    void cbTesteSerialClick();
    void tmTesteSerialTimer();
    void ComPort1RxChar();
    void ComPort1CTSChange(bool on);
    void ComPort1AfterClose();
    // A click on the memo line of that index.
    void mmDadosClick(int line);
    // A character typed in the memo; true when it went to the COM port.
    bool mmDadosKeyPress(char key);
    // The flow-control item after its tick flipped.
    void ControledeFluxo1Click();
    // A speed item, by its objectName ("N57600").
    void N115200Click(const QString &itemName);

    [[nodiscard]] const QByteArray &serialCopy() const { return m_serialCopy; }
    // Another COM port from now on (a closed one); the old one is closed.
    void setComPort(SerialPort &port);
    [[nodiscard]] SerialPort::Settings portSettings() const;

private:
    void start();
    void stop();
    void untick();
    [[nodiscard]] bool openPort();
    void reportOpenFailure();
    void writeBack();
    void evaluate(bool writeBackFailed);
    [[nodiscard]] qint64 sinceActivityMs() const;

    TerminalServer &m_server;
    ServerView &m_memo;
    PeripheralView &m_view;
    PeripheralTestsView &m_tests;
    SessionState &m_session;
    MessageState &m_messages;
    SerialPort *m_port;
    QTimer &m_tmTesteSerial;
    Prompts &m_prompts;
    IniProfile &m_settings;
    const Clock &m_clock;
    QByteArray m_serialCopy;
    QString m_portName = QStringLiteral("COM1");
};
