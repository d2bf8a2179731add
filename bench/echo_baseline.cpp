// The baseline the benchmarks compare the program with: a bare epoll echo
// server that sends back every byte it reads, and does nothing else.
//
//   varnelo-echo-baseline PORT
//
// It listens on 127.0.0.1:PORT, prints "listening" once it does, and runs
// until it is sent SIGTERM or SIGINT.

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void onSignal(int)
{
    g_stop = 1;
}

void echoAll(int fd)
{
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n <= 0) {
            if (n == 0)
                ::close(fd);
            return;
        }
        // A client that does not read loses what does not fit; the baseline
        // measures the path, not buffering.
        (void)::send(fd, buffer, size_t(n), MSG_DONTWAIT | MSG_NOSIGNAL);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: varnelo-echo-baseline PORT\n");
        return 2;
    }
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    std::signal(SIGPIPE, SIG_IGN);

    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    const int yes = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(std::atoi(argv[1])));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(listener, 1024) != 0) {
        std::perror("listen");
        return 1;
    }
    const int poll = ::epoll_create1(0);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = listener;
    ::epoll_ctl(poll, EPOLL_CTL_ADD, listener, &event);
    std::printf("listening\n");
    std::fflush(stdout);

    epoll_event ready[256];
    while (!g_stop) {
        const int n = ::epoll_wait(poll, ready, 256, 200);
        for (int i = 0; i < n; ++i) {
            const int fd = ready[i].data.fd;
            if (fd != listener) {
                echoAll(fd);
                continue;
            }
            for (int client;
                 (client = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK)) >= 0;) {
                ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
                epoll_event added{};
                added.events = EPOLLIN;
                added.data.fd = client;
                ::epoll_ctl(poll, EPOLL_CTL_ADD, client, &added);
            }
        }
    }
    return 0;
}
