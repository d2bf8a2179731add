#pragma once
// The PC's COM port used by the serial loop-back test. "COMn" names map to
// /dev/ttyS(n-1) unless the environment variable VARNELO_COMn or the settings
// file's [SerialDevices] key COMn names another device (a USB adapter, a pty).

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
        int baudRate = 9600;        // 8 data bits, no parity, 1 stop bit always
        bool ctsFlowControl = false; // CTS output flow control
        bool rtsHandshake = false;   // RTS handshake
    };

    using QObject::QObject;
    ~SerialPort() override = default;

    virtual bool open(const QString &comName, const Settings &settings) = 0;
    virtual void close() = 0;
    [[nodiscard]] virtual bool isOpen() const = 0;
    virtual QByteArray readAll() = 0;
    // True when the byte was taken by the driver.
    virtual bool writeByte(char byte) = 0;
    virtual bool write(const QByteArray &bytes) = 0;
    [[nodiscard]] virtual bool cts() const = 0;
    [[nodiscard]] virtual QString errorString() const = 0;

signals:
    void received();
    void ctsChanged(bool on);
    void closed();
};

// "COM3" -> device path, following the override rules above.
[[nodiscard]] QString SerialDeviceFor(const QString &comName, const IniProfile *settings);

class QtSerialPortDevice final : public SerialPort
{
    Q_OBJECT
public:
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
