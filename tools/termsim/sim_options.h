#pragma once
// The simulator's command line: which server to reach, how many terminals from
// which addresses, their display size and mode, the script, logs and the
// configuration port. Addresses outside 127.0.0.0/8 are refused unless
// --allow-network is given, so a slip of the keyboard cannot aim a test run at
// a real network.

#include "config_record_store.h"
#include "peripheral_devices.h"
#include "sim_unit.h"

#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

inline constexpr int kMaxSimTerminals = 200;

// An IPv4 address written as four numbers, or "localhost".
[[nodiscard]] std::optional<QHostAddress> ParseIpv4(const QString &text);
[[nodiscard]] bool IsLoopbackAddress(const QHostAddress &address);

// The record offset a faulty terminal stores wrong (alter-write), or the
// reason the text is not one.
struct AlterWriteOffset
{
    int offset = -1;
    QString error;
};
[[nodiscard]] AlterWriteOffset ParseAlterWriteOffset(const QString &text);

struct SimOptions
{
    QHostAddress server;
    quint16 port = 0;
    QList<QHostAddress> sources;
    int rows = 4;
    int columns = 16;
    bool protocol = false;
    QString script; // file name, "-" for standard input, empty for none
    QString logDir;
    bool configPort = false;
    QString recordDir; // configuration record files; empty keeps them in memory
    QByteArray configPassword = ConfigRecordStore::kDefaultPassword;
    // A faulty terminal: every record written to it is stored with this byte
    // wrong (-1: none).
    int alteredByte = -1;
    int reconnectDelayMs = 3000;
    bool allowNetwork = false;
    QStringList macs;      // one per terminal; port 4444 is served when given
    bool netApply = false; // a network configuration changes the interface (lab)
    int rebootMs = 3000;   // the restart that applies a network configuration
    QString pictureDir;    // graphic display pictures written here; empty: none
    // Devices on every terminal's ports; the serial bridge on the first one only.
    PeripheralSettings peripherals;
    // The terminals file; when given, it names the terminals and the options
    // above are the defaults its lines may override.
    QString terminalsFile;

    bool showHelp = false;
    QString error; // set when the arguments cannot be used

    static SimOptions parse(const QStringList &arguments);
    static QString helpText();

    // What every terminal gets unless a line of the terminals file says
    // otherwise (number 1, the first default source address, no MAC).
    [[nodiscard]] SimUnitSettings unitDefaults() const;
    // The terminals the command line describes (--count, --source, --mac).
    [[nodiscard]] QList<SimUnitSettings> commandLineUnits() const;
};
