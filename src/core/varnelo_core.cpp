/*
 * Owns the parts that outlive any window and builds the server-side objects for a face. The order
 * of calls is: the constructor, attach() with the face's views, start(), applySettings() again
 * whenever the settings change, shutdown() at the close, then detach(), which the destructor also
 * runs. The server, read handler, status poll and log exports live in unique pointers so detach()
 * can free them while the settings, session state, ARP table, log and journal stay.
 */
#include "core/varnelo_core.h"

#include "core/session_journal_wiring.h"
#include "network/local_address_slots.h"
#include "network/vendor_prefixes.h"
#include "platform/clock.h"
#include "platform/local_addresses.h"
#include "server/log_exports.h"
#include "server/message_handler.h"
#include "server/status_grid_model.h"
#include "server/status_poller.h"
#include "server/terminal_server.h"

const QString VarneloCore::kSettingsWriteFix =
    QStringLiteral("\r\rO Varnelo abre com as configurações padrão e não guardará as "
                   "alterações. Dê ao seu usuário permissão de gravação nessa pasta (ou libere "
                   "espaço no disco), ou inicie o programa com --dir e uma pasta sua, por "
                   "exemplo: varnelo --dir ~/varnelo");

namespace {
constexpr int kSerialTestIntervalMs = 1000;
constexpr quint8 kBiometricRowUnused = 255;
} // namespace

// The ARP table starts with the default maker ranges; start() replaces them through
// applySettings() with those in the settings file.
VarneloCore::VarneloCore(const Platform &platform, QObject *parent)
    : QObject(parent), m_platform(platform), m_settings(platform.folders.settingsFile()),
      m_arp(*platform.host, VendorPrefixes()),
      m_log(platform.folders.program)
{
    m_tmStatus.setObjectName(QStringLiteral("tmStatus"));
    m_tmPeriferico.setObjectName(QStringLiteral("tmPeriferico"));
    m_tmTesteSerial.setObjectName(QStringLiteral("tmTesteSerial"));
    // Only the serial test timer gets a fixed interval here; the other two timers take theirs from
    // applySettings().
    m_tmTesteSerial.setInterval(kSerialTestIntervalMs);
    m_configTermState.fourthVendorPrefix = VendorPrefixes().fourth();
    // The configuration terminal state outlives detach(), so the lambda checks for a server and
    // gives an empty string before attach() or after detach().
    m_configTermState.gridMacFor = [this](const QString &address) {
        return m_server ? m_server->grid().macOf(address) : QString();
    };
}

VarneloCore::~VarneloCore()
{
    detach();
}

void VarneloCore::detach()
{
    // The poll and the handler hold the server; the server goes last.
    m_logs.reset();
    m_poller.reset();
    // The server's reader is cleared before the handler is destroyed, so the server holds no
    // pointer to a freed handler in between.
    if (m_server)
        m_server->setReader(nullptr);
    m_handler.reset();
    m_server.reset();
}

QString VarneloCore::tempFolderOf(const Folders &folders)
{
    return folders.temp.isEmpty() ? folders.program : folders.temp;
}

void VarneloCore::attach(Views views)
{
    // attach() must not run twice without detach() between, since the poll, handler and journal
    // wiring would still refer to the old server.
    Q_ASSERT(!m_server);
    m_server = std::make_unique<TerminalServer>(TerminalServer::Parts{
        views.server, m_arp, m_log, m_tmStatus, *m_platform.prompts, *m_platform.clock});
    m_handler = std::make_unique<MessageHandler>(MessageHandler::Parts{
        *m_server, views.server, views.reception, views.errors, m_session, *m_platform.clock});
    // The server and the handler refer to each other, which is why detach() clears the reader
    // before freeing the handler.
    m_server->setReader(m_handler.get());
    m_poller = std::make_unique<StatusPoller>(
        StatusPoller::Parts{*m_server, views.server, m_tmStatus, m_platform.icmp, m_session,
                            m_settings, *m_platform.prompts, *m_platform.clock});
    // The poll runs only on this timer's ticks, so setStatusActive() alone turns it on or off.
    connect(&m_tmStatus, &QTimer::timeout, m_poller.get(), &StatusPoller::tmStatusTimer);
    ConnectSessionJournal(m_journal, {*m_server, *m_poller, m_configSession.writeReports, m_arp,
                                      *m_platform.clock});
    m_logs = std::make_unique<LogExports>(
        LogExports::Parts{views.server, views.errors, m_session, *m_platform.prompts,
                          *m_platform.clock, m_platform.folders.program});
}

bool VarneloCore::start()
{
    m_session.LocalAddresses = FillLocalAddresses({});
    // 255 marks every biometric row as unused.
    m_session.biometricRowStates.fill(kBiometricRowUnused);
    m_session.KnownCodes.clear();
    m_session.OsKind = m_platform.host->osKind();
    m_session.LocalAddresses = FillLocalAddresses(m_platform.host->localAddresses());
    m_session.PrintPortLetter = QStringLiteral("h");

    MainSettings settings(m_settings);
    // An existing file is read as it is; the first-start keys are written only when it is missing,
    // and a failed write returns before the settings or the ARP table are read.
    if (!settings.exists() && !settings.writeFirstStart())
        return false;
    applySettings();
    m_arp.ReadArpTable();
    return true;
}

MainSettingsValues VarneloCore::applySettings()
{
    // The file is read again on each call, so values written through MainSettings take effect with
    // the next call.
    const MainSettingsValues v = MainSettings(m_settings).read();
    m_session.baudRate = v.baudRate;
    m_tmStatus.setInterval(v.statusIntervalMs);
    m_tmPeriferico.setInterval(v.peripheralIntervalMs);
    m_session.retryLimit = v.retry;
    const VendorPrefixes prefixes = VendorPrefixes::fromSettings(m_settings);
    m_arp.setPrefixes(prefixes);
    // The configuration terminal gets the same fourth prefix as the ARP table, replacing the
    // default set in the constructor.
    m_configTermState.fourthVendorPrefix = prefixes.fourth();
    return v;
}

void VarneloCore::setStatusActive(bool active)
{
    if (active)
        m_tmStatus.start();
    else
        m_tmStatus.stop();
}

void VarneloCore::stopServing()
{
    m_tmStatus.stop();
    m_tmPeriferico.stop();
    if (m_server)
        m_server->closeListening();
}

void VarneloCore::shutdown(bool logTicked)
{
    // The flag makes later calls return at once, for example the destructor's path after an
    // earlier close.
    if (m_shutDown)
        return;
    m_shutDown = true;
    m_session.KnownCodes.clear();
    // The terminal list goes into Log.txt only after the window-closed line was written and while
    // a server exists; a failed append stops the remaining lines.
    if (logTicked && m_log.append(LogLines::windowClosed(m_platform.clock->now())) && m_server) {
        // The terminals still connected, one line each.
        for (const QString &ip : m_server->grid().column(StatusGridModel::Ip)) {
            // Empty Ip cells are skipped.
            if (!ip.isEmpty() && !m_log.append(LogLines::terminalListItem(ip)))
                break;
        }
    }
    // The timers and listening stop whether or not logTicked is set.
    stopServing();
}
