#pragma once
// The serial loop-back test: the terminal writes a known text out of its
// serial port into the PC's COM port ComPort1, the PC writes what it received
// back, the terminal forwards that over TCP, and the two copies are compared.
// While the test box is ticked the memo is also a terminal on the COM port.
// Also the COM port's speed and flow-control menu items.

#include "platform/later.h"
#include "platform/serial_port.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <optional>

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
    // The serial copy is being written back, byte by byte.
    [[nodiscard]] bool writingBack() const { return m_writeBack.has_value(); }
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
    // Offers the next byte of the write-back to the port, then waits for the
    // pace (or offers a refused byte again) while the window goes on.
    void writeNextByte(quint64 run);
    void finishWriteBack(bool refused);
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

    struct WriteBack
    {
        quint64 run = 0; // which write-back a resumed step belongs to
        QByteArray copy;
        qsizetype next = 0;
        bool offering = false; // the next byte has been offered and refused
        QElapsedTimer offered;
    };
    std::optional<WriteBack> m_writeBack;
    quint64 m_writeBackRuns = 0;
    QObject m_waits; // owns the pending pause's timer
    Later m_later = LaterOn(&m_waits);
};
