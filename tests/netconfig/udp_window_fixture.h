#pragma once
// A UDP window on fakes for the PC's facilities (dialogs, echo, listings,
// addresses, time), with short waits after sends and on close.

#include "harness/fake_command_runner.h"
#include "harness/fake_host_info.h"
#include "harness/fake_icmp_echo.h"
#include "harness/fake_prompts.h"
#include "harness/loopback_client.h"
#include "harness/widget_lookup.h"
#include "netconfig/ping_panel.h"
#include "netconfig/tfm_udp.h"
#include "netconfig/udp_addressing.h"
#include "platform/clock.h"
#include "platform/network_interfaces.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

inline QByteArray ipconfigFixture()
{
    QFile file(QStringLiteral(VARNELO_SOURCE_DIR "/tests/platform/data/ipconfig-all.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class UdpWindowTest : public ::testing::Test
{
protected:
    static constexpr int kShortWaitMs = 50;

    UdpWindowTest()
    {
        m_runner.ipconfigListing = ipconfigFixture();
        m_host.addresses = {"192.168.0.10", "10.0.0.5", "", ""};
    }
    ~UdpWindowTest() override { delete m_window.data(); }

    // Builds the window on the given echo and runner (the fakes by default).
    TfmUDP *open(const QString &ip, const QString &mac, IcmpEcho *icmp = nullptr,
                 CommandRunner *commands = nullptr)
    {
        Platform p{
            &m_prompts, icmp ? icmp : &m_icmp, commands ? commands : &m_runner, &m_host, &m_clock,
            {}};
        p.folders.temp = m_temp.path() + '/';
        p.folders.program = p.folders.temp;
        TfmUDP::Setup setup{p, VendorPrefixes(), m_host.addresses, false, {}, {}};
        m_window = new TfmUDP(setup, m_state);
        m_window->addressing().setWaits(kShortWaitMs, kShortWaitMs);
        m_window->OpenUdpWindow(ip, mac);
        return m_window;
    }

    template <typename T> T *w(const char *name)
    {
        return findNamed<T>(m_window.data(), QString::fromLatin1(name));
    }
    QString memo() { return w<QPlainTextEdit>("Memo1")->toPlainText(); }
    QString status() { return w<QLabel>("StatusText")->text(); }
    void setFields(const QString &ipLocal, const QString &remote, const QString &gateway)
    {
        w<QLineEdit>("edIPLOCAL")->setText(ipLocal);
        w<QComboBox>("cbIP_Remoto")->setEditText(remote);
        setComboText(w<QComboBox>("cbGATEWAY"), gateway);
    }
    bool seriesRunning() { return w<PingPanel>("pnPing")->isRunningColour(); }
    // "Broadcast" goes out through these interfaces instead of the PC's.
    void broadcastThrough(const QList<NetworkInterface> &interfaces)
    {
        m_window->addressing().setInterfaceSource([interfaces] { return interfaces; });
    }
    // The loopback interface posing as a network card, so that a broadcast
    // is really sent and still never leaves this machine.
    static QList<NetworkInterface> loopbackAsCard()
    {
        for (NetworkInterface iface : systemInterfaces()) {
            if (iface.loopback && !iface.ipv4.isEmpty()) {
                iface.loopback = false;
                return {iface};
            }
        }
        return {};
    }

    QTemporaryDir m_temp;
    FakePrompts m_prompts;
    FakeIcmpEcho m_icmp;
    FakeCommandRunner m_runner;
    FakeHostInfo m_host;
    FakeClock m_clock;
    UdpWindowState m_state;
    QPointer<TfmUDP> m_window;
};
