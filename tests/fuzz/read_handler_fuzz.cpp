// The main window's read handler fed with one connection's reads in every
// mode the window offers: VT100 and protocol echo, hex display, code reading
// with a terminator, the biometric filter, the printer queue, fingerprint
// capture and the serial tests. The first four bytes choose the mode; each
// chunk comes after a byte that moves the clock on.

#include "fuzz_input.h"
#include "harness/fake_host_info.h"
#include "harness/fake_prompts.h"
#include "network/arp_mac_table.h"
#include "peripherals/biometric_decoder.h"
#include "peripherals/finger_image.h"
#include "platform/clock.h"
#include "platform/terminal_connection.h"
#include "server/fake_window_view.h"
#include "server/log_file.h"
#include "server/message_handler.h"
#include "server/session_state.h"
#include "server/terminal_server.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <iterator>

namespace {

const QString kAddress = QStringLiteral("127.0.0.5");

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// The window's ticks the first two bytes set, one bit each.
bool FakeWindowView::*const kTicks[] = {
    &FakeWindowView::protocol,    &FakeWindowView::biometric,
    &FakeWindowView::receive,     &FakeWindowView::hexDec,
    &FakeWindowView::displayEcho, &FakeWindowView::sendCrLf,
    &FakeWindowView::sendEsc,     &FakeWindowView::autoTestWifi,
    &FakeWindowView::serialTest,  &FakeWindowView::serialTestNoEcho,
    &FakeWindowView::scale,       &FakeWindowView::printViaTerminal};

void chooseMode(FuzzInput &input, FakeWindowView &view, MessageState &state)
{
    const quint16 ticks = quint16(input.byte() | (input.byte() << 8));
    const quint8 extra = input.byte();
    const quint8 terminator = input.byte();
    for (size_t i = 0; i < std::size(kTicks); ++i)
        view.*kTicks[i] = ticks & (1u << i);
    if (extra & 0x01)
        view.terminator = QString(QChar(terminator));
    state.FingerCapture = extra & 0x02;
    state.PrinterReplyAwaited = extra & 0x04;
    if (state.PrinterReplyAwaited)
        state.PendingPrintText = QByteArray(terminator, 'x');
    state.KitOnConverter = extra & 0x08;
    state.PcKeySent = extra & 0x10;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    EnsureCoreApplication();
    qInstallMessageHandler(quiet);
    static QTemporaryDir dir;
    static const QString folder = dir.path() + QLatin1Char('/');
    static FakeHostInfo host;
    static FakeClock clock;
    static ArpMacTable arp(host, VendorPrefixes());
    static LogFile log(folder);
    static FakePrompts prompts;
    static QTimer tmStatus;

    FuzzInput input(data, size);
    FakeWindowView view;
    SessionState session;
    TerminalServer server(TerminalServer::Parts{view, arp, log, tmStatus, prompts, clock});
    MessageHandler handler(MessageHandler::Parts{server, view, view, view, session, clock});
    chooseMode(input, view, handler.state());
    handler.edTerminadorChange();
    QImage finger = FingerImage::blank();
    handler.hooks().biometricReceive = [](const QString &, const QByteArray &chunk) {
        return BiometricDecoder::decode(chunk).returned;
    };
    handler.hooks().fingerprintImage = [&finger](const QByteArray &text) {
        (void)FingerImage::draw(finger, text);
    };
    ReadinessWatch watch;
    // Never connected: what the handler writes goes nowhere.
    TerminalConnection connection(-1, watch);
    while (!input.atEnd()) {
        clock.advance(qint64(input.byte()) * 20);
        handler.ServidorClientRead(connection, kAddress, input.chunk());
    }
    return 0;
}
