/*
 * Connects each signal about a terminal to the matching SessionJournal call, stamping every entry
 * with the Clock's current time when the signal arrives. The sources are the server's connections
 * and data, the status poller's echoes, misses and drops, the peripheral test events and the
 * configuration write reports. Every connection uses the server as its context object, so all of
 * them end when the server is destroyed, including those from the poller and the configuration
 * writes. The MAC is looked at when a terminal is accepted and again on each answered echo.
 */
#include "core/session_journal_wiring.h"

#include "network/arp_mac_table.h"
#include "network/classify_mac.h"
#include "platform/clock.h"
#include "report/session_journal.h"
#include "server/peripheral_test_events.h"
#include "server/status_poller.h"
#include "server/terminal_server.h"
#include "tcpconfig/config_write_check.h"

#include <QRegularExpression>

void ConnectSessionJournal(SessionJournal &journal, const JournalSources &sources)
{
    // Pointers are taken so the lambdas below capture addresses rather than copies of the
    // referenced objects; the journal, ARP table and clock must therefore outlive the server.
    TerminalServer *server = &sources.server;
    const ArpMacTable *arp = &sources.arp;
    const Clock *clock = &sources.clock;
    SessionJournal *j = &journal;

    // The MAC as the terminal list shows it; it may resolve only on a later
    // poll, so it is looked at again with every echo.
    auto noteMac = [j, server, arp](const QString &ip) {
        // Trimmed so spaces around the grid's text do not fail the twelve-digit match below.
        const QString mac = server->grid().macOf(ip).trimmed();
        // "MAC.DESC" and "FALHA.ARP" say the MAC is not known yet.
        static const QRegularExpression kMacDigits(QStringLiteral("^[0-9A-Fa-f]{12}$"));
        // Anything but exactly twelve hex digits is skipped, for example "00:1A:2B:3C:4D:5E" with
        // its colons, so the journal hears of a MAC only once it reads as digits.
        if (!kMacDigits.match(mac).hasMatch())
            return;
        // The prefixes are fetched from the ARP table at each call, so ranges changed in the
        // settings apply to later echoes; the flag tells the journal whether the MAC falls inside
        // them.
        j->macSeen(ip, mac, ClassifyMac(mac, arp->prefixes()) == kMacInRange);
    };

    QObject::connect(server, &TerminalServer::terminalAccepted, server,
                     [j, clock, noteMac](const QString &ip) {
                         j->connected(ip, clock->now());
                         noteMac(ip);
                     });
    QObject::connect(server, &TerminalServer::terminalDisconnected, server,
                     [j, clock](const QString &ip) { j->disconnected(ip, clock->now()); });
    QObject::connect(server, &TerminalServer::dataReceived, server,
                     [j, clock](const QString &ip, const QByteArray &data) {
                         j->dataReceived(ip, data.size(), clock->now());
                     });
    QObject::connect(&sources.poller, &StatusPoller::echoAnswered, server,
                     [j, clock, noteMac](const QString &ip, int elapsedMs) {
                         j->echoAnswered(ip, elapsedMs, clock->now());
                         noteMac(ip);
                     });
    QObject::connect(&sources.poller, &StatusPoller::echoMissed, server,
                     [j, clock](const QString &ip) { j->echoMissed(ip, clock->now()); });
    QObject::connect(&sources.poller, &StatusPoller::terminalDropped, server,
                     [j, clock](const QString &ip) { j->dropped(ip, clock->now()); });
    QObject::connect(
        &server->testEvents(), &PeripheralTestEvents::testRun, server,
        [j, clock](const QString &ip, PeripheralTest test, TestOutcome outcome,
                   const QString &detail) { j->testRun(ip, test, outcome, detail, clock->now()); });
    QObject::connect(&sources.configWrites, &ConfigWriteReports::writeChecked, server,
                     [j, clock](const ConfigWriteCheck &check) {
                         j->configWritten(check.address, check.result, check.fields, check.origin,
                                          clock->now());
                     });
}
