#pragma once
// The PC's COM port used by the serial loop-back test. "COM1".."COM9" (any
// case) map to /dev/ttyS0../dev/ttyS8 unless the environment variable
// VARNELO_COMn or the settings file's [SerialDevices] key COMn names another
// device (a USB adapter, a pty); the environment wins over the settings file.
// Any other name maps to no device.

#include <QByteArray>
#include <QObject>
#include <QString>

class IniProfile;

class SerialPort : public QObject
{
    Q_OBJECT
public:
    struct Settings
    {
        int baudRate = 9600;         // 8 data bits, no parity, 1 stop bit always
        bool ctsFlowControl = false; // CTS output flow control
        bool rtsHandshake = false;   // RTS handshake
    };

    using QObject::QObject;
    ~SerialPort() override = default;

    // Opens the named port (closing it first when open); false with
    // errorString() saying why when it cannot be opened.
    virtual bool open(const QString &comName, const Settings &settings) = 0;
    virtual void close() = 0;
    [[nodiscard]] virtual bool isOpen() const = 0;
    virtual QByteArray readAll() = 0;
    // True when the byte was taken by the driver. Refused while CTS flow
    // control holds the line (CTS off) or earlier bytes are still waiting.
    virtual bool writeByte(char byte) = 0;
    virtual bool write(const QByteArray &bytes) = 0;
    // The CTS line; on when the device has no readable modem lines (a pty).
    [[nodiscard]] virtual bool cts() const = 0;
    [[nodiscard]] virtual QString errorString() const = 0;

signals:
    // Bytes are waiting for readAll().
    void received();
    // The CTS line changed (not sent for the state found at open).
    void ctsChanged(bool on);
    // The port went from open to closed: by close(), or because the device
    // failed or vanished.
    void closed();
};

// "COM3" -> device path, following the override rules above.
[[nodiscard]] QString SerialDeviceFor(const QString &comName, const IniProfile *settings);

class QtSerialPortDevice final : public SerialPort
{
    Q_OBJECT
public:
    // settings (may be null) is read for the device mapping at each open.
    explicit QtSerialPortDevice(const IniProfile *settings = nullptr, QObject *parent = nullptr);
    ~QtSerialPortDevice() override;

    bool open(const QString &comName, const Settings &settings) override;
    void close() override;
    [[nodiscard]] bool isOpen() const override;
    QByteArray readAll() override;
    bool writeByte(char byte) override;
    bool write(const QByteArray &bytes) override;
    [[nodiscard]] bool cts() const override;
    [[nodiscard]] QString errorString() const override;

private:
    struct Impl;
    Impl *d;
};
