/*
 * Runs the program as a child process and reads back its stall log. The constructor prepares a
 * temporary folder holding a settings file and fixes the log path. startAndWaitListening forks,
 * sets the environment, execs the binary with that folder, and knocks on the port until a connect
 * completes. alive reaps the child without blocking and records how it ended; stop and the
 * destructor rely on it. The log readers parse the whole file again on every call.
 */
#include "program_under_test.h"

#include "load_sockets.h"

#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Load {

ProgramUnderTest::ProgramUnderTest(const std::string &binary, uint16_t port,
                                   const std::vector<std::string> &extraEnvironment)
    : m_binary(binary), m_port(port), m_environment(extraEnvironment)
{
    char pattern[] = "/tmp/varnelo-bench-XXXXXX";
    const char *made = ::mkdtemp(pattern);
    m_folder = made ? made : "/tmp";
    m_stallLog = m_folder + "/stall.log";
    // Listening on the chosen port as soon as the window is shown.
    std::ofstream ini(m_folder + "/varnelo.ini");
    ini << "[Config]\r\nPortaTCP=" << port << "\r\nConectaAuto=1\r\nLog=0\r\n";
}

ProgramUnderTest::~ProgramUnderTest()
{
    stop();
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

double ProgramUnderTest::startAndWaitListening(double timeoutMs)
{
    const double start = nowMs();
    m_pid = ::fork();
    // In the child only: the environment is set before exec so the program inherits it, and putenv
    // keeps the pointer it is given, so each entry is duplicated with strdup.
    if (m_pid == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("VARNELO_STALL_LOG", m_stallLog.c_str(), 1);
        for (const std::string &entry : m_environment)
            ::putenv(::strdup(entry.c_str()));
        const std::string dirArgument = "--dir=" + m_folder + "/";
        // The program's own chatter would mix with the report.
        std::freopen("/dev/null", "w", stdout);
        std::freopen((m_folder + "/stderr.txt").c_str(), "w", stderr);
        ::execl(m_binary.c_str(), m_binary.c_str(), dirArgument.c_str(), nullptr);
        ::_exit(127);
    }
    // Each try uses a fresh socket, gives the connect 2 ms, then checks it; a child that exits
    // early ends the wait at once through alive.
    while (nowMs() - start < timeoutMs && alive()) {
        // The knock comes from an address of its own so it does not count as a terminal of a site.
        const int fd = connectFrom("127.254.0.254", m_port);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const bool up = fd >= 0 && connected(fd);
        if (fd >= 0)
            ::close(fd);
        if (up)
            return nowMs() - start;
    }
    return -1;
}

bool ProgramUnderTest::alive()
{
    if (m_pid <= 0)
        return false;
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child runs; once the child is reaped the pid is
    // set to -1, so later calls return false without waiting again.
    if (::waitpid(m_pid, &status, WNOHANG) != m_pid)
        return true;
    m_end = WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                : "exited " + std::to_string(WEXITSTATUS(status));
    m_pid = -1;
    return false;
}

void ProgramUnderTest::stop()
{
    if (!alive())
        return;
    ::kill(m_pid, SIGTERM);
    // SIGTERM gets up to 500 × 10 ms, about 5 s, before SIGKILL and a blocking waitpid that reaps
    // the child.
    for (int i = 0; i < 500 && alive(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (alive()) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
}

std::vector<StallSample> ProgramUnderTest::stallLog() const
{
    std::vector<StallSample> samples;
    std::ifstream log(m_stallLog);
    std::string line;
    while (std::getline(log, line)) {
        std::istringstream fields(line);
        StallSample s;
        // A line missing any of the five fields is skipped; with no log file the result is empty.
        if (fields >> s.epochMs >> s.worstLateMs >> s.memoLines >> s.gridRows >> s.linesShown)
            samples.push_back(s);
    }
    return samples;
}

int ProgramUnderTest::worstStall(int64_t fromEpochMs, int64_t toEpochMs) const
{
    int worst = 0;
    // A sample covers the 100 ms before its time.
    for (const StallSample &s : stallLog()) {
        // A sample stamped T describes T−100 to T, so samples up to 200 ms after the window's end
        // still count; for example, a window ending at 5000 accepts samples stamped up to 5200.
        if (s.epochMs >= fromEpochMs && s.epochMs <= toEpochMs + 200)
            worst = std::max(worst, s.worstLateMs);
    }
    return worst;
}

StallSample ProgramUnderTest::lastSample() const
{
    const std::vector<StallSample> samples = stallLog();
    return samples.empty() ? StallSample{} : samples.back();
}

} // namespace Load
