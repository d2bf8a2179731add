#pragma once
// A crowd of simulated terminals on loopback driven from one epoll loop: they
// connect together, wait for their greetings, type keys at a steady rate and
// time each key's echo, or come and go at random for a soak. Every loop is
// bounded in time.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace Load {

struct Percentiles
{
    double p50 = 0;
    double p99 = 0;
    size_t samples = 0;
    size_t lost = 0; // keys whose echo never came
};

// Echo round trips gathered over one or more stretches of typing.
struct Typing
{
    std::vector<double> rtts; // ms, one per echoed key
    size_t sent = 0;
    [[nodiscard]] Percentiles percentiles() const;
};

class TerminalCrowd
{
public:
    // Terminals 1..count of site (sources 127.site.0.n), for a server on port.
    TerminalCrowd(int site, int count, uint16_t port);
    ~TerminalCrowd();
    TerminalCrowd(const TerminalCrowd &) = delete;
    TerminalCrowd &operator=(const TerminalCrowd &) = delete;

    // Connects all at once; the milliseconds until every one has received
    // "\r\n" (the end of the greeting's address), or until timeoutMs; greeted
    // tells how many made it.
    double connectAllAndAwaitGreeting(double timeoutMs, int &greeted);
    // Connects all and waits until each is connected (no greeting expected).
    int connectAll(double timeoutMs);
    // Every terminal types keysPerSecond keys for seconds; each key's echo
    // round trip in ms is added to typing. Returns once every echo is in, or
    // a second after typing stopped.
    void type(double keysPerSecond, double seconds, Typing &typing);
    // Terminals connect, type and disconnect at random for seconds.
    void soak(double seconds, std::mt19937 &random);
    // Terminals whose connection is up now (a closed one is noticed first).
    int liveConnections();
    void closeAll();

private:
    struct Terminal
    {
        int fd = -1;
        std::string address;
        std::string received;
        std::vector<double> keysOut; // send times of keys whose echo is awaited
        bool greeted = false;
    };
    void open(Terminal &t);
    void close(Terminal &t);
    // Reads what is there; false when the peer has closed.
    bool drain(Terminal &t);
    void waitEvents(int timeoutMs);

    int m_site;
    uint16_t m_port;
    int m_poll;
    std::vector<Terminal> m_terminals;
};

} // namespace Load
