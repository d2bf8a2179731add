/*
 * Maps COM names to device paths and drives a QSerialPort behind the SerialPort interface. open()
 * resolves the device through SerialDeviceFor and sets 8N1 with optional hardware flow control. It
 * then probes whether modem lines can be read; that probe decides whether the CTS poll timer runs
 * and whether readCts reports the real line or a constant on. The timer emits ctsChanged on each
 * change. Resource and read errors close the port through a queued slot, and close() emits
 * closed().
 */
#include "platform/serial_port.h"

#include "platform/ini_profile.h"

#include <QRegularExpression>
#include <QSerialPort>
#include <QTimer>

namespace {

// Qt reports no CTS changes, so the line is polled while the port is open.
constexpr int kCtsPollMs = 50;

} // namespace

QString SerialDeviceFor(const QString &comName, const IniProfile *settings)
{
    // Exactly one digit from 1 to 9 is accepted, so COM0 or COM10 give an empty path and open()
    // reports the name as invalid.
    static const QRegularExpression pattern(QStringLiteral("^COM([1-9])$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(comName);
    if (!match.hasMatch())
        return {};
    const int number = match.captured(1).toInt();
    // The key is rebuilt from the number, so any letter case in the name reads the same variable
    // and settings key; "com3" and "COM3" both use COM3.
    const QString key = QStringLiteral("COM%1").arg(number);
    const QString fromEnvironment =
        qEnvironmentVariable(qPrintable(QStringLiteral("VARNELO_") + key));
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    if (settings) {
        const QString fromSettings = settings->readString(QStringLiteral("SerialDevices"), key);
        if (!fromSettings.isEmpty())
            return fromSettings;
    }
    // COM names count from 1 and ttyS from 0, so COM3 gives /dev/ttyS2.
    return QStringLiteral("/dev/ttyS%1").arg(number - 1);
}

struct QtSerialPortDevice::Impl
{
    explicit Impl(const IniProfile *s) : settings(s) {}

    const IniProfile *settings;
    QSerialPort port;
    QTimer ctsPoll;
    Settings current;
    QString error;
    // Set by open() from a probe of pinoutSignals. When false, readCts always reports on and the
    // poll timer is not started.
    bool modemLinesReadable = false;
    // Starts on, matching the state reported when no lines can be read.
    bool lastCts = true;

    // The CTS line now; on when the device has no modem lines to read.
    bool readCts()
    {
        if (!modemLinesReadable)
            return true;
        const QSerialPort::PinoutSignals pins = port.pinoutSignals();
        // A failed read of the pins is cleared so it does not stay as the port's error, and the
        // last known state is returned so no change is signalled.
        if (port.error() != QSerialPort::NoError) {
            port.clearError();
            return lastCts;
        }
        return pins.testFlag(QSerialPort::ClearToSendSignal);
    }
};

QtSerialPortDevice::QtSerialPortDevice(const IniProfile *settings, QObject *parent)
    : SerialPort(parent), d(new Impl(settings))
{
    d->ctsPoll.setInterval(kCtsPollMs);
    // Each tick compares the line with lastCts and signals only real changes. The state found at
    // open is stored first, so it is never signalled.
    connect(&d->ctsPoll, &QTimer::timeout, this, [this] {
        const bool now = d->readCts();
        if (now != d->lastCts) {
            d->lastCts = now;
            emit ctsChanged(now);
        }
    });
    connect(&d->port, &QSerialPort::readyRead, this, &SerialPort::received);
    // Queued: the port is closed after QSerialPort has finished reporting the
    // failure, not from inside its own notification.
    connect(
        &d->port, &QSerialPort::errorOccurred, this,
        [this](QSerialPort::SerialPortError error) {
            // Only resource and read errors are taken as the device failing or vanishing; write
            // and other errors leave the port open.
            if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError)
                return;
            // A queued report can arrive after the port was already closed; this check keeps
            // closed() from being emitted a second time.
            if (!d->port.isOpen())
                return;
            d->error = d->port.portName() + QStringLiteral(": ") + d->port.errorString();
            close();
        },
        Qt::QueuedConnection);
}

QtSerialPortDevice::~QtSerialPortDevice()
{
    // No closed() from a dying object: its receivers may be going too.
    d->ctsPoll.stop();
    d->port.close();
    delete d;
}

bool QtSerialPortDevice::open(const QString &comName, const Settings &settings)
{
    // Reopening closes the current session first, which emits closed() for it.
    if (isOpen())
        close();
    const QString device = SerialDeviceFor(comName, d->settings);
    if (device.isEmpty()) {
        d->error = QStringLiteral("%1 is not a COM port name (COM1 to COM9)").arg(comName);
        return false;
    }
    // Kept so writeByte can check whether CTS flow control applies.
    d->current = settings;
    const bool handshake = settings.ctsFlowControl || settings.rtsHandshake;
    d->port.setPortName(device);
    d->port.setBaudRate(settings.baudRate);
    d->port.setDataBits(QSerialPort::Data8);
    d->port.setParity(QSerialPort::NoParity);
    d->port.setStopBits(QSerialPort::OneStop);
    d->port.setFlowControl(handshake ? QSerialPort::HardwareControl : QSerialPort::NoFlowControl);
    if (!d->port.open(QIODevice::ReadWrite)) {
        d->error = device + QStringLiteral(": ") + d->port.errorString();
        d->port.clearError();
        return false;
    }
    // DTR inactive, and RTS too unless the handshake drives it. Devices
    // without modem lines (ptys) refuse these; that does not make the port
    // unusable.
    d->port.setDataTerminalReady(false);
    if (!handshake)
        d->port.setRequestToSend(false);
    // Errors left by the DTR and RTS calls are cleared first, so the check below sees only what
    // pinoutSignals itself caused.
    d->port.clearError();
    d->port.pinoutSignals();
    d->modemLinesReadable = d->port.error() == QSerialPort::NoError;
    d->port.clearError();
    // lastCts is set on before the first read, because readCts falls back to lastCts when that
    // read fails.
    d->lastCts = true;
    d->lastCts = d->readCts();
    d->error.clear();
    // Without readable lines there is nothing to poll; CTS stays on and ctsChanged is never sent.
    if (d->modemLinesReadable)
        d->ctsPoll.start();
    return true;
}

void QtSerialPortDevice::close()
{
    d->ctsPoll.stop();
    if (!d->port.isOpen())
        return;
    d->port.close();
    emit closed();
}

bool QtSerialPortDevice::isOpen() const
{
    return d->port.isOpen();
}

QByteArray QtSerialPortDevice::readAll()
{
    return d->port.isOpen() ? d->port.readAll() : QByteArray();
}

bool QtSerialPortDevice::writeByte(char byte)
{
    if (!d->port.isOpen())
        return false;
    if (d->current.ctsFlowControl && !d->readCts())
        return false;
    // flush() hands buffered bytes to the driver without waiting. If any remain, this byte is
    // refused, so bytes go out one at a time.
    if (d->port.bytesToWrite() > 0) {
        d->port.flush();
        if (d->port.bytesToWrite() > 0)
            return false; // the driver has not taken the earlier bytes yet
    }
    if (d->port.write(&byte, 1) != 1)
        return false;
    d->port.flush();
    return true;
}

bool QtSerialPortDevice::write(const QByteArray &bytes)
{
    if (!d->port.isOpen())
        return false;
    // A short count from write() is reported as failure.
    if (d->port.write(bytes) != bytes.size())
        return false;
    d->port.flush();
    return true;
}

bool QtSerialPortDevice::cts() const
{
    // A closed port reports CTS off, even for devices without modem lines.
    return d->port.isOpen() ? d->readCts() : false;
}

QString QtSerialPortDevice::errorString() const
{
    return d->error;
}
