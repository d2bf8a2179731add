/*
 * Plays the devices behind a simulated terminal's ports. After each chunk the terminal receives,
 * only the new part of each port log is handled: printer ports add it to bounded pages, and the
 * serial letter sends it out of the bridged device and wakes the scale on ENQ. In protocol mode,
 * each printed character in the chunk's frames also gets a printer reply. Bytes coming in on the
 * bridged device go the other way, with at most one byte spoiled, and reach the host only while
 * that port is open.
 */
#include "peripheral_devices.h"

#include "sim_terminal.h"

namespace {
constexpr char kEnq = '\x05';
constexpr char kEtx = '\x03';
// Each printer page keeps at most its last 4 MiB; older bytes are dropped from the front.
constexpr qsizetype kPrintedLimit = 4 * 1024 * 1024;
const char kPrinterPorts[] = {'l', 'h', 'r'};
} // namespace

PeripheralDevices::PeripheralDevices(SimTerminal &terminal, PeripheralSettings settings,
                                     QObject *parent)
    : QObject(parent), m_terminal(terminal), m_settings(std::move(settings))
{
    connect(&m_terminal, &SimTerminal::dataReceived, this, &PeripheralDevices::onTerminalData);
    connect(&m_serial, &QSerialPort::readyRead, this, &PeripheralDevices::onSerialData);
}

PeripheralDevices::~PeripheralDevices() = default;

bool PeripheralDevices::start(QString *error)
{
    // With no device configured there is nothing to open, and start counts as a success.
    if (m_settings.serialDevice.isEmpty())
        return true;
    m_serial.setPortName(m_settings.serialDevice);
    m_serial.setBaudRate(m_settings.serialBaud);
    m_serial.setDataBits(QSerialPort::Data8);
    m_serial.setParity(QSerialPort::NoParity);
    m_serial.setStopBits(QSerialPort::OneStop);
    m_serial.setFlowControl(QSerialPort::NoFlowControl);
    if (m_serial.open(QIODevice::ReadWrite))
        return true;
    if (error)
        *error = QStringLiteral("cannot open %1: %2")
                     .arg(m_settings.serialDevice, m_serial.errorString());
    return false;
}

namespace {

// Characters the host sent for printing in protocol frames (STX P|S|R data
// ETX) of one chunk; the host writes each frame whole. ENQ is left out when it
// is meant for the scale.
qsizetype framedPrintCharacters(const QByteArray &bytes, bool enqForScale)
{
    qsizetype count = 0;
    // Each STX followed by at least one byte starts a candidate frame. After a counted frame, i
    // jumps to its ETX so the search resumes behind it, and a frame whose ETX is not in this chunk
    // ends the count.
    for (qsizetype i = bytes.indexOf('\x02'); i >= 0 && i + 1 < bytes.size();
         i = bytes.indexOf('\x02', i + 1)) {
        const char letter = bytes.at(i + 1);
        if (letter != 'P' && letter != 'S' && letter != 'R')
            continue;
        const qsizetype end = bytes.indexOf(kEtx, i + 2);
        if (end < 0)
            break;
        for (qsizetype k = i + 2; k < end; ++k) {
            // With a scale fitted, an ENQ inside an S or R frame belongs to the scale and is not
            // counted; inside a P frame it still counts. So STX S a ENQ b ETX counts 2 with a
            // scale and 3 without.
            if (!(enqForScale && letter != 'P' && bytes.at(k) == kEnq))
                ++count;
        }
        i = end;
    }
    return count;
}

} // namespace

void PeripheralDevices::onTerminalData(const QByteArray &bytes)
{
    const DisplayModel &display = m_terminal.display();
    for (auto it = display.portLogs().cbegin(); it != display.portLogs().cend(); ++it) {
        const char letter = it.key();
        const QByteArray &log = it.value();
        qsizetype &seen = m_seen[letter];
        if (log.size() < seen) // emptied by a power cycle
            seen = 0;
        const QByteArray fresh = log.mid(seen);
        seen = log.size();
        if (fresh.isEmpty())
            continue;
        if (m_settings.printer && std::find(std::begin(kPrinterPorts), std::end(kPrinterPorts),
                                            letter) != std::end(kPrinterPorts)) {
            QByteArray &page = m_printed[letter];
            page += fresh;
            if (page.size() > kPrintedLimit)
                page.remove(0, page.size() - kPrintedLimit);
        }
        if (letter != m_settings.serialLetter)
            continue;
        if (m_serial.isOpen())
            m_serial.write(fresh);
        // The scale answers once per chunk that holds ENQ, however many ENQs it holds, with the
        // configured weight followed by ETX.
        if (m_settings.scale && fresh.contains(kEnq))
            m_terminal.send(m_settings.weight + kEtx);
    }
    // The reply count is taken from the frames of the raw chunk, separately from the port-log
    // bytes handled above.
    if (m_settings.printer && m_terminal.settings().protocol)
        replyToPrint(framedPrintCharacters(bytes, m_settings.scale));
}

void PeripheralDevices::replyToPrint(qsizetype characters)
{
    QByteArray replies;
    for (qsizetype i = 0; i < characters; ++i) {
        switch (m_settings.printerReply) {
        case PeripheralSettings::PrinterReply::Acknowledge:
            replies += kAcknowledge;
            break;
        case PeripheralSettings::PrinterReply::Refuse:
            replies += kRefusal;
            break;
        case PeripheralSettings::PrinterReply::Silent:
            break;
        }
    }
    if (!replies.isEmpty())
        m_terminal.send(replies);
}

void PeripheralDevices::onSerialData()
{
    QByteArray bytes = m_serial.readAll();
    for (char &b : bytes) {
        // The counter runs across all reads, so spoilByte names one absolute byte of the serial
        // stream; flipping bit 0x20 turns 'A' into 'a'. With -1 nothing matches, because the count
        // starts at 0 and only grows.
        if (m_forwarded++ == m_settings.spoilByte)
            b = char(b ^ 0x20);
    }
    const DisplayModel &display = m_terminal.display();
    // A terminal forwards its serial input only while the host keeps that port open.
    if (display.portOpen() && display.selectedPort() == m_settings.serialLetter)
        m_terminal.send(bytes);
}
