// The load tool: drives the program and a bare epoll echo server with the same
// crowds of loopback terminals in one run and prints what it measured as a
// Markdown table (the ratios against the baseline are what to compare between
// machines).
//
//   varnelo-bench --program BIN --baseline BIN [--terminals N] [--rate KEYS/S]
//                 [--seconds S]
//   varnelo-bench --program BIN --soak SECONDS
//
// Only 127.0.0.0/8 is used: site s's terminal n connects from 127.s.0.n.

#include "load_sockets.h"
#include "program_under_test.h"
#include "terminal_crowd.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <netinet/ip.h>
#include <random>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Load;

namespace {

// The defaults apply when a flag is absent; a soakSeconds above 0 selects the soak run instead of
// the benchmark.
struct Options
{
    std::string program;
    std::string baseline;
    int terminals = 254;
    double rate = 50;
    double seconds = 10;
    double soakSeconds = 0;
};

void row(const std::string &what, const std::string &measured, const std::string &required,
         bool met)
{
    // A row that fails is printed as a bold no, so it stands out in the rendered table.
    std::printf("| %s | %s | %s | %s |\n", what.c_str(), measured.c_str(), required.c_str(),
                met ? "yes" : "**no**");
    // Flushing after every row shows each measure as it finishes and leaves nothing buffered when
    // a fork follows.
    std::fflush(stdout);
}

std::string fixed(double value, int decimals = 1)
{
    char text[64];
    // %.*f takes the decimals as an argument; for example, fixed(3.14159, 2) gives 3.14.
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

void pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Reads whatever a socket has; the bytes read, or -1 once the peer has closed
// or reset it.
long readSome(int fd)
{
    char buffer[64 * 1024];
    long total = 0;
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            total += n;
            continue;
        }
        // A close or error that comes after some bytes returns those bytes rather than -1, so the
        // caller sees the close on a later call.
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            return total > 0 ? total : -1;
        return total;
    }
}

// One terminal, connected and greeted, or -1.
int greetedTerminal(const std::string &source, uint16_t port)
{
    const int fd = connectFrom(source, port);
    const double start = nowMs();
    std::string received;
    // The connect is non-blocking and recv gives no data until it completes, so the loop keeps
    // trying every 1 ms for up to 10 s.
    while (fd >= 0 && nowMs() - start < 10000) {
        char buffer[1024];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0)
            received.append(buffer, size_t(n));
        // CRLF ends the first part of the greeting; the pause and readSome then discard what
        // follows, so the caller starts with nothing pending.
        if (received.find("\r\n") != std::string::npos) {
            pause(50); // the rest of the greeting
            readSome(fd);
            return fd;
        }
        pause(1);
    }
    if (fd >= 0)
        ::close(fd);
    return -1;
}

struct FloodResult
{
    double ms = 0;
    long echoed = 0;
    int worstStall = 0;
};

// Sends payload while reading the echo, until the echo stops coming for a
// second once everything has gone out (bounded at 120 s).
FloodResult flood(ProgramUnderTest &program, const std::string &source, uint16_t port,
                  const std::string &payload)
{
    FloodResult result;
    const int fd = greetedTerminal(source, port);
    // Without a greeted terminal the result stays all zero.
    if (fd < 0)
        return result;
    const int64_t fromEpoch = epochMs();
    const double start = nowMs();
    size_t sent = 0;
    double lastByte = start;
    while (nowMs() - start < 120000) {
        if (sent < payload.size()) {
            // The payload goes out in slices of at most 16 KiB, with a read between slices, so the
            // echo is drained while sending.
            const ssize_t n =
                ::send(fd, payload.data() + sent, std::min<size_t>(payload.size() - sent, 16384),
                       MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n > 0)
                sent += size_t(n);
        }
        const long got = readSome(fd);
        // -1 from readSome means the program closed this terminal, which ends the flood early.
        if (got < 0)
            break;
        if (got > 0) {
            result.echoed += got;
            lastByte = nowMs();
        }
        // Once everything is sent, a second without echo ends the run. result.ms is measured to
        // the last byte, not to the loop's end; for example, a last echo at 3.2 s gives 3200.
        if (sent == payload.size() && nowMs() - lastByte > 1000)
            break;
        if (got == 0)
            pause(1);
    }
    result.ms = lastByte - start;
    // The flood only: the disconnection that follows is not part of it.
    const int64_t toEpoch = fromEpoch + int64_t(result.ms);
    // The pause gives the program time to write the log samples that cover the end of the flood
    // before they are read.
    pause(300);
    result.worstStall = program.worstStall(fromEpoch, toEpoch);
    ::close(fd);
    return result;
}

struct NeverReadResult
{
    bool dropped = false;
    long sentBytes = 0;
    long rssGrowthKiB = 0;
};

// A terminal that sends 16 MiB and never reads.
NeverReadResult neverReads(ProgramUnderTest &program, uint16_t port)
{
    NeverReadResult result;
    // The baseline memory is read before this terminal connects, so the growth includes whatever
    // the program allocates for the connection.
    const long before = rssKiB(program.pid());
    long peak = before;
    // A 4096-byte receive buffer fills quickly with echo, so the program soon faces a peer whose
    // window is closed.
    const int fd = connectFrom("127.6.0.3", port, 4096);
    const std::string piece(64 * 1024, 'k');
    const long total = 16L * 1024 * 1024;
    const double start = nowMs();
    // EAGAIN, EWOULDBLOCK and ENOTCONN mean keep trying (a full buffer or a connect still in
    // progress). Any other send error, such as a reset, means the program dropped the terminal.
    while (fd >= 0 && result.sentBytes < total && nowMs() - start < 60000) {
        const ssize_t n = ::send(fd, piece.data(), piece.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0)
            result.sentBytes += n;
        else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != ENOTCONN) {
            result.dropped = true;
            break;
        }
        peak = std::max(peak, rssKiB(program.pid()));
        pause(2);
    }
    // The drop may come after the last byte went out.
    for (int i = 0; i < 200 && !result.dropped && fd >= 0; ++i) {
        // These single-byte probes, up to 200 of them 10 ms apart, catch a reset that comes late;
        // memory is still sampled while they run.
        char byte = 'k';
        if (::send(fd, &byte, 1, MSG_DONTWAIT | MSG_NOSIGNAL) < 0 && errno != EAGAIN &&
            errno != EWOULDBLOCK)
            result.dropped = true;
        peak = std::max(peak, rssKiB(program.pid()));
        pause(10);
    }
    if (fd >= 0)
        ::close(fd);
    result.rssGrowthKiB = peak - before;
    return result;
}

// Echo requests seen on loopback to address within seconds, while another
// terminal reconnects every 1.5 s; -1 when ICMP cannot be watched (not root).
int pollsWhileReconnecting(uint16_t port, const std::string &watched, double seconds)
{
    // A raw ICMP socket gets a copy of the ICMP packets the host receives, loopback included;
    // opening one needs privileges, so without them the result is -1.
    const int icmp = ::socket(AF_INET, SOCK_RAW | SOCK_NONBLOCK, IPPROTO_ICMP);
    if (icmp < 0)
        return -1;
    in_addr target{};
    ::inet_pton(AF_INET, watched.c_str(), &target);
    int requests = 0;
    const double start = nowMs();
    double nextReconnect = start;
    int flapping = -1;
    while (nowMs() - start < seconds * 1000.0) {
        if (nowMs() >= nextReconnect) {
            if (flapping >= 0)
                ::close(flapping);
            flapping = connectFrom("127.6.0.4", port);
            // nextReconnect advances by a fixed 1500 from the start rather than from now, so a
            // slow pass does not shift later reconnects.
            nextReconnect += 1500;
        }
        if (flapping >= 0)
            readSome(flapping);
        unsigned char packet[2048];
        for (ssize_t n; (n = ::recv(icmp, packet, sizeof packet, 0)) > 0;) {
            const auto *ip = reinterpret_cast<const iphdr *>(packet);
            // Raw ICMP sockets deliver the IP header too. ihl counts 32-bit words, so ihl 5 puts
            // the ICMP type byte at offset 20, and type 8 is an echo request.
            const size_t header = size_t(ip->ihl) * 4;
            if (size_t(n) > header && packet[header] == 8 && ip->daddr == target.s_addr)
                ++requests;
        }
        pause(5);
    }
    if (flapping >= 0)
        ::close(flapping);
    ::close(icmp);
    return requests;
}

int startBaseline(const std::string &binary, uint16_t port)
{
    const int pid = ::fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        const std::string portText = std::to_string(port);
        ::execl(binary.c_str(), binary.c_str(), portText.c_str(), nullptr);
        ::_exit(127);
    }
    // Up to 500 tries of at least 5 ms each, about 2.5 s; the pid is returned whether or not the
    // baseline came up.
    for (int i = 0; i < 500; ++i) {
        const int fd = connectFrom("127.254.0.253", port);
        pause(5);
        const bool up = fd >= 0 && connected(fd);
        if (fd >= 0)
            ::close(fd);
        if (up)
            break;
    }
    return pid;
}

// The baseline's loop checks its stop flag after each epoll wait of at most 200 ms; waitpid then
// reaps it.
void stopProcess(int pid)
{
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
}

// The codes a bar-code reader sends, with CR as terminator, shown one memo line each.
void receivedCodes(const Options &options)
{
    const uint16_t port = freePort();
    // The environment entry sets the terminator to the same CR that ends each code sent below.
    ProgramUnderTest program(options.program, port, {"VARNELO_BENCH_TERMINATOR=13"});
    if (program.startAndWaitListening(60000) < 0) {
        row("20,000 codes with \"Recebe Dados\" (P3)", "program did not listen", "", false);
        return;
    }
    // A failed greeting leaves fd at -1; both loops below then skip, and the row reports that not
    // all codes were shown.
    const int fd = greetedTerminal("127.7.0.1", port);
    pause(300);
    // Counted as they are added: the memo itself keeps only its newest lines.
    const int64_t linesBefore = program.lastSample().linesShown;
    constexpr int kCodes = 20000;
    constexpr int kBurst = 50;
    // Each code is 14 bytes, so a burst of 50 is 700 bytes, and 20,000 codes take 400 complete
    // bursts.
    const std::string code = "7891234567890\r";
    std::string burst;
    for (int i = 0; i < kBurst; ++i)
        burst += code;
    const int64_t fromEpoch = epochMs();
    const double start = nowMs();
    for (int sentCodes = 0; fd >= 0 && sentCodes < kCodes && nowMs() - start < 60000;) {
        // Only a send that takes the whole burst counts toward sentCodes.
        if (::send(fd, burst.data(), burst.size(), MSG_DONTWAIT | MSG_NOSIGNAL) ==
            ssize_t(burst.size()))
            sentCodes += kBurst;
        readSome(fd);
        pause(2);
    }
    int64_t doneEpoch = 0;
    while (fd >= 0 && nowMs() - start < 120000) {
        readSome(fd);
        const StallSample last = program.lastSample();
        // linesShown counts every line ever added, so trimming of the memo does not hide progress.
        // The end time is the sample's own stamp, which can be up to one 100 ms sample late.
        if (last.linesShown >= linesBefore + kCodes) {
            doneEpoch = last.epochMs;
            break;
        }
        pause(20);
    }
    // For example, finishing 4000 ms after fromEpoch gives 4.00 s and 5000 lines/s.
    const double seconds = doneEpoch > 0 ? double(doneEpoch - fromEpoch) / 1000.0 : 0;
    // If not all codes were shown, the stall window runs up to now.
    const int stall = program.worstStall(fromEpoch, doneEpoch > 0 ? doneEpoch : epochMs());
    if (fd >= 0)
        ::close(fd);
    row("20,000 codes shown with \"Recebe Dados\" (P3)",
        doneEpoch > 0 ? fixed(kCodes / seconds, 0) + " lines/s, shown in " + fixed(seconds, 2) +
                            " s, longest stall " + std::to_string(stall) + " ms"
                      : "not all shown",
        "stall ≤ 50 ms", doneEpoch > 0 && stall <= 50);
}

int runBench(const Options &options)
{
    std::printf("| situation | measured | required | met |\n|---|---|---|---|\n");
    std::fflush(stdout); // before any fork, or the child writes it again
    const uint16_t port = freePort();
    ProgramUnderTest program(options.program, port);
    const double listeningMs = program.startAndWaitListening(60000);
    row("start to listening (P6)", listeningMs < 0 ? "never" : fixed(listeningMs, 0) + " ms",
        "(figure)", listeningMs >= 0);
    // Every later measure needs the program's port, so a program that never listens ends the run
    // here.
    if (listeningMs < 0)
        return 1;
    // The short pause lets the program settle before its idle memory is read.
    pause(500);
    const long idleRss = rssKiB(program.pid());
    // What the machine alone does to the stall figure: the program idle.
    const int64_t idleFrom = epochMs();
    // Three idle seconds give about 30 log samples, and their worst figure is the machine's own
    // noise.
    pause(3000);
    row("longest UI stall with the program idle (the machine's noise)",
        std::to_string(program.worstStall(idleFrom, epochMs())) + " ms", "(figure)", true);

    TerminalCrowd site(3, options.terminals, port);
    int greeted = 0;
    // The row passes only if every terminal was greeted and the last greeting came within 1000 ms.
    const double greetMs = site.connectAllAndAwaitGreeting(15000, greeted);
    row(std::to_string(options.terminals) + " terminals connect at once (P4)",
        std::to_string(greeted) + " greeted, the last after " + fixed(greetMs, 0) + " ms",
        "all greeted within 1 s", greeted == options.terminals && greetMs <= 1000);
    pause(1000);
    const long siteRss = rssKiB(program.pid());
    row("RSS with " + std::to_string(options.terminals) + " terminals (P6)",
        fixed(double(siteRss) / 1024.0) + " MiB (idle " + fixed(double(idleRss) / 1024.0) + ")",
        "(figure)", true);

    // The baseline on its own port, with the same crowd from another site.
    // The two take turns a second at a time, so that whatever else the machine
    // is doing weighs on both alike.
    const uint16_t basePort = freePort();
    const int basePid = startBaseline(options.baseline, basePort);
    // Site 4 gives the baseline's crowd sources that differ from the program's site 3.
    TerminalCrowd baseSite(4, options.terminals, basePort);
    // The baseline sends no greeting, so this waits only for the connects, and the count is not
    // checked.
    baseSite.connectAll(15000);
    Typing oursTyping;
    Typing baseTyping;
    int typingStall = 0;
    constexpr double kTurnSeconds = 1.0;
    // Each turn types on the program and then on the baseline; for example, --seconds 2.5 gives
    // turns of 1, 1 and 0.5 s.
    for (double done = 0; done < options.seconds; done += kTurnSeconds) {
        const double turn = std::min(kTurnSeconds, options.seconds - done);
        const int64_t typingFrom = epochMs();
        site.type(options.rate, turn, oursTyping);
        // The stall window covers only the program's own turn, not the baseline's.
        typingStall = std::max(typingStall, program.worstStall(typingFrom, epochMs()));
        baseSite.type(options.rate, turn, baseTyping);
    }
    baseSite.closeAll();
    stopProcess(basePid);
    const Percentiles ours = oursTyping.percentiles();
    const Percentiles base = baseTyping.percentiles();
    const std::string load = std::to_string(options.terminals) + " terminals × " +
                             fixed(options.rate, 0) + " keys/s for " + fixed(options.seconds, 0) +
                             " s";
    // ours.lost gathers keys never echoed over all turns; any lost key fails the row, whatever the
    // round trip.
    row("echo round trip, " + load + " (P1)",
        "p50 " + fixed(ours.p50, 2) + " ms (" + fixed(ours.p50 / base.p50, 2) + "×), p99 " +
            fixed(ours.p99, 2) + " ms (" + fixed(ours.p99 / base.p99, 2) + "×); baseline p50 " +
            fixed(base.p50, 2) + " ms, p99 " + fixed(base.p99, 2) + " ms; " +
            std::to_string(ours.samples) + " keys, " + std::to_string(ours.lost) + " lost",
        "p99 ≤ 2× baseline", ours.lost == 0 && ours.p99 <= 2 * base.p99);
    row("longest UI stall during that load (P2)", std::to_string(typingStall) + " ms", "(figure)",
        true);

    const int polls = pollsWhileReconnecting(port, siteAddress(3, 1), 12);
    row("status poll while a terminal reconnects every 1.5 s",
        polls < 0 ? "not measured (needs root for ICMP)"
                  : std::to_string(polls) + " echo requests to a steady terminal in 12 s",
        "the poll keeps its 2 s period (≥ 5)", polls >= 5);

    // Each single terminal connects from its own site-6 address, apart from the crowds and from
    // the others.
    const FloodResult esc = flood(program, "127.6.0.1", port, std::string(256 * 1024, '\x1b'));
    row("one terminal sends 256 KiB of ESC",
        "echoed " + std::to_string(esc.echoed) + " bytes in " + fixed(esc.ms / 1000.0, 2) +
            " s, longest stall " + std::to_string(esc.worstStall) + " ms",
        "stall ≤ 50 ms per 64 KiB chunk", esc.worstStall <= 50);
    // The fixed seed makes the 4 MiB payload the same bytes on every run.
    std::mt19937 random(1538);
    std::string binary(4 * 1024 * 1024, '\0');
    for (char &c : binary)
        c = char(random() & 0xff);
    const FloodResult noise = flood(program, "127.6.0.2", port, binary);
    row("one terminal sends 4 MiB of random bytes",
        "handled in " + fixed(noise.ms / 1000.0, 2) + " s, longest stall " +
            std::to_string(noise.worstStall) + " ms",
        "stall ≤ 50 ms per 64 KiB chunk", noise.worstStall <= 50);

    // The row passes only when the program dropped the terminal and resident memory grew by less
    // than 16,000,000 bytes.
    const NeverReadResult deaf = neverReads(program, port);
    row("a terminal sends 16 MiB and never reads",
        std::string(deaf.dropped ? "dropped" : "**not dropped**") + " after " +
            fixed(double(deaf.sentBytes) / 1048576.0) + " MiB sent; RSS growth " +
            fixed(double(deaf.rssGrowthKiB) / 1024.0) + " MiB",
        "dropped, RSS growth < 16 MB", deaf.dropped && deaf.rssGrowthKiB * 1024 < 16000000);

    // Closing the crowd before checking alive shows whether the program outlived all the
    // disconnects.
    site.closeAll();
    const bool survived = program.alive();
    // The program is stopped before receivedCodes starts a new one on its own port with its own
    // environment.
    program.stop();
    row("program still running at the end", survived ? "yes" : program.endReport(), "yes",
        survived);
    receivedCodes(options);
    return 0;
}

int runSoak(const Options &options)
{
    const uint16_t port = freePort();
    ProgramUnderTest program(options.program, port);
    if (program.startAndWaitListening(60000) < 0) {
        std::printf("program did not listen\n");
        return 1;
    }
    // The soak always uses site 5 with all 254 terminals, whatever --terminals says.
    TerminalCrowd site(5, 254, port);
    // The fixed seed makes the order of opens, closes and keys repeat from run to run.
    std::mt19937 random(254);
    // A tenth of the time to warm up before the memory is taken as the start.
    const double warm = std::max(5.0, options.soakSeconds / 10.0);
    site.soak(warm, random);
    const long startRss = rssKiB(program.pid());
    site.soak(options.soakSeconds - warm, random);
    // crashes is only 0 or 1; a process that has gone reads 0 KiB in endRss.
    const int crashes = program.alive() ? 0 : 1;
    const long endRss = rssKiB(program.pid());
    // Settled: let every disconnect be handled before counting.
    const int live = site.liveConnections();
    pause(1000);
    const int live2 = site.liveConnections();
    pause(500);
    const StallSample last = program.lastSample();
    // Growth is in percent; for example, 20,000 → 20,800 KiB gives 4 %. Without a starting figure
    // it is 0.
    const double growth = startRss > 0 ? 100.0 * double(endRss - startRss) / double(startRss) : 0.0;
    std::printf("| soak measure | value | required | met |\n|---|---|---|---|\n");
    std::fflush(stdout);
    row("duration", fixed(options.soakSeconds, 0) + " s, 254 terminals at random", "", true);
    row("crashes", crashes ? program.endReport() : "0", "0", crashes == 0);
    row("grid rows vs live connections at the end",
        std::to_string(last.gridRows) + " rows, " + std::to_string(live2) + " live", "equal",
        last.gridRows == live2 && live == live2);
    row("RSS growth",
        fixed(double(startRss) / 1024.0) + " → " + fixed(double(endRss) / 1024.0) + " MiB (" +
            fixed(growth) + " %)",
        "< 5 %", growth < 5.0);
    site.closeAll();
    program.stop();
    return crashes;
}

bool parse(int argc, char **argv, Options &options)
{
    // Flags come as key-value pairs and values are clamped; for example, --terminals 300 becomes
    // 254. stoi and stod throw on text that is not a number.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const std::string value = argv[i + 1];
        if (key == "--program")
            options.program = value;
        else if (key == "--baseline")
            options.baseline = value;
        else if (key == "--terminals")
            options.terminals = std::clamp(std::stoi(value), 1, 254);
        else if (key == "--rate")
            options.rate = std::clamp(std::stod(value), 1.0, 1000.0);
        else if (key == "--seconds")
            options.seconds = std::clamp(std::stod(value), 1.0, 600.0);
        else if (key == "--soak")
            options.soakSeconds = std::clamp(std::stod(value), 10.0, 3600.0);
        else
            return false;
    }
    // The benchmark needs both binaries; a soak needs only the program.
    return !options.program.empty() && (options.soakSeconds > 0 || !options.baseline.empty());
}

} // namespace

int main(int argc, char **argv)
{
    // With SIGPIPE ignored, a send to a closed socket returns an error instead of ending the tool;
    // the sends here also pass MSG_NOSIGNAL.
    std::signal(SIGPIPE, SIG_IGN);
    Options options;
    // argv[0] plus key-value pairs makes an odd count, so an even argc means a flag without its
    // value.
    if (argc % 2 == 0 || !parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: varnelo-bench --program BIN --baseline BIN [--terminals N] "
                             "[--rate KEYS/S] [--seconds S]\n"
                             "       varnelo-bench --program BIN --soak SECONDS\n");
        return 2;
    }
    return options.soakSeconds > 0 ? runSoak(options) : runBench(options);
}
