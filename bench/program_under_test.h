#pragma once
// The program as the benchmarks run it: started offscreen in a folder of its
// own whose settings make it listen on a chosen port as soon as its window is
// shown, with its stall log switched on; and that log read back.

#include <cstdint>
#include <string>
#include <vector>

namespace Load {

// One line of the program's stall log: written every 100 ms.
struct StallSample
{
    int64_t epochMs = 0;
    int worstLateMs = 0; // how late its 10 ms timer ran at worst in those 100 ms
    int memoLines = 0;
    int gridRows = 0; // rows of the status grid that show a terminal
    int64_t linesShown = 0; // lines ever added to the memo, trimmed ones included
};

class ProgramUnderTest
{
public:
    // extraEnvironment: NAME=VALUE entries added to the program's environment.
    ProgramUnderTest(const std::string &binary, uint16_t port,
                     const std::vector<std::string> &extraEnvironment = {});
    ~ProgramUnderTest();
    ProgramUnderTest(const ProgramUnderTest &) = delete;
    ProgramUnderTest &operator=(const ProgramUnderTest &) = delete;

    // Starts it; the milliseconds until its port accepts, or a negative
    // number when it did not listen within timeoutMs.
    double startAndWaitListening(double timeoutMs);
    [[nodiscard]] int pid() const { return m_pid; }
    // False once the process has ended (for whatever reason).
    bool alive();
    // How it ended, as text ("exited 0", "killed by signal 11"), once it has.
    [[nodiscard]] const std::string &endReport() const { return m_end; }
    void stop();

    std::vector<StallSample> stallLog() const;
    // Worst stall between two epoch times (ms), from the log.
    int worstStall(int64_t fromEpochMs, int64_t toEpochMs) const;
    // The last sample written, or an empty one.
    StallSample lastSample() const;

private:
    std::string m_binary;
    uint16_t m_port;
    std::vector<std::string> m_environment;
    std::string m_folder;
    std::string m_stallLog;
    int m_pid = -1;
    std::string m_end;
};

} // namespace Load
