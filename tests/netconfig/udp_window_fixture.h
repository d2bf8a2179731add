#pragma once
// A UDP window on fakes for the PC's facilities (dialogs, echo, listings,
// addresses, time), with short waits after sends and on close.

#include "harness/fake_desktop.h"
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

// A PC with two wired adapters, each with its own gateway.
inline QList<NetworkInterface> benchInterfaces()
{
    NetworkInterface wired;
    wired.name = QStringLiteral("eth0");
    wired.up = true;
    wired.ipv4 = {{QStringLiteral("192.168.0.10"), QStringLiteral("255.255.255.0")}};
    wired.gateway = QStringLiteral("192.168.0.1");
    NetworkInterface usb;
    usb.name = QStringLiteral("usb0");
    usb.up = true;
    usb.ipv4 = {{QStringLiteral("10.0.0.5"), QStringLiteral("255.0.0.0")}};
    usb.gateway = QStringLiteral("10.0.0.1");
    return {wired, usb};
}

class UdpWindowTest : public ::testing::Test
{
protected:
    static constexpr int kShortWaitMs = 50;

    UdpWindowTest()
    {
        m_host.ifaces = benchInterfaces();
        m_host.addresses = {"192.168.0.10", "10.0.0.5", "", ""};
    }
    ~UdpWindowTest() override { delete m_window.data(); }

    // Builds the window on the given echo and host (the fakes by default).
    TfmUDP *open(const QString &ip, const QString &mac, IcmpEcho *icmp = nullptr,
                 HostInfo *host = nullptr)
    {
        Platform p{&m_prompts, icmp ? icmp : &m_icmp, &m_desktop, host ? host : &m_host, &m_clock,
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
    FakeDesktop m_desktop;
    FakeHostInfo m_host;
    FakeClock m_clock;
    UdpWindowState m_state;
    QPointer<TfmUDP> m_window;
};
