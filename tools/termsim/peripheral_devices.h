#pragma once
// What hangs on a simulated terminal's ports: a serial port bridged to a real
// serial device or pty (what the host writes to the port goes out of the
// device, what comes in goes back over TCP while the port is open), printers
// that keep every page and, in protocol mode, answer each printed character
// with a status frame (acknowledge, refuse, or stay silent), and a scale that
// answers ENQ with its weight.

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QSerialPort>
#include <QString>

class SimTerminal;

struct PeripheralSettings
{
    enum class PrinterReply
    {
        Acknowledge, // STX ESC 0x01 0x00 0x00 per character
        Refuse,      // STX ESC 0x02 0x00 0x00: "paper out", the host sends it again
        Silent,      // no answer at all
    };

    char serialLetter = 'h'; // the port the bridge and the scale sit on
    QString serialDevice;    // a tty or pty path; empty: no bridge
    qint32 serialBaud = 9600;
    // The byte (counted from 0) of the serial input that reaches the host
    // spoiled, as a bad cable would; -1 for none.
    qint64 spoilByte = -1;
    // Without printers the printer ports keep nothing and nothing is answered.
    bool printer = true;
    PrinterReply printerReply = PrinterReply::Acknowledge;
    bool scale = false;
    QByteArray weight = "  1,250 kg"; // the scale's answer, ETX is added

    bool operator==(const PeripheralSettings &) const = default;
};

class PeripheralDevices : public QObject
{
    Q_OBJECT

public:
    PeripheralDevices(SimTerminal &terminal, PeripheralSettings settings,
                      QObject *parent = nullptr);
    ~PeripheralDevices() override;

    // Opens the bridged device; false with a message when it cannot.
    bool start(QString *error = nullptr);

    void setPrinterReply(PeripheralSettings::PrinterReply reply)
    {
        m_settings.printerReply = reply;
    }
    [[nodiscard]] const PeripheralSettings &settings() const { return m_settings; }
    // Everything the printer ports were given (a page per port letter).
    [[nodiscard]] QByteArray printed(char letter) const { return m_printed.value(letter); }

    static inline const QByteArray kAcknowledge{"\x02\x1b\x01\x00\x00", 5};
    static inline const QByteArray kRefusal{"\x02\x1b\x02\x00\x00", 5};

private:
    void onTerminalData(const QByteArray &bytes);
    void onSerialData();
    void replyToPrint(qsizetype characters);

    SimTerminal &m_terminal;
    PeripheralSettings m_settings;
    QSerialPort m_serial;
    QMap<char, qsizetype> m_seen; // bytes of each port log already handled
    QMap<char, QByteArray> m_printed;
    qint64 m_forwarded = 0;
};
