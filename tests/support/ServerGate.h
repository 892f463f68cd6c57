/*
 * Relays bytes between clients on a loopback port and the upstream server, with one thread polling
 * the listener and both sockets of each link. Open and Close are called from other threads: they
 * change state under the mutex, then write to a pipe that wakes the poll. Open makes the listener
 * itself, while Close only asks and waits for the thread to do the cutting. The port is picked
 * once and kept for later openings.
 */
#pragma once
// A loopback gate in front of the test server: a desk connected through it sees the server go
// away when the gate closes (every link through it cut, new ones refused, as a stopped server
// refuses them) and come back when it opens again, while other tests on the server go on.
#include <QString>

#include <arpa/inet.h>
#include <atomic>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

class TServerGate {
public:
    TServerGate(const QString& host, int port) : upstreamPort_(port)
    {
        // The host must be a numeric IPv4 address, since inet_pton resolves no names.
        upstream_.sin_family = AF_INET;
        upstream_.sin_port = htons(quint16(port));
        inet_pton(AF_INET, host.toLatin1().constData(), &upstream_.sin_addr);
        if (::pipe(wake_) != 0)
            wake_[0] = wake_[1] = -1;
        // Opened before the thread starts, so Port is known when the constructor returns.
        Open();
        thread_ = std::thread([this] { run(); });
    }
    ~TServerGate()
    {
        // The flag is set before the wake-up, so the woken thread finds it and leaves its loop.
        // Sockets and pipe are closed only after the join, when nothing polls them any more.
        stop_ = true;
        poke();
        thread_.join();
        closeAll();
        ::close(wake_[0]);
        ::close(wake_[1]);
    }
    TServerGate(const TServerGate&) = delete;
    TServerGate& operator=(const TServerGate&) = delete;

    int Port() const { return port_; }
    bool Listening() const { return listener_ >= 0; }

    // The server is gone: links through the gate end, new ones are refused. Returns once done.
    void Close()
    {
        // The relay thread closes the sockets, so none is closed while it polls them. It needs the
        // mutex to do that and to clear closing_, hence the unlocking in the loop.
        std::unique_lock lock(mutex_);
        closing_ = true;
        poke();
        while (closing_)
            lock.unlock(), std::this_thread::yield(), lock.lock();
    }
    // The server is back, on the same port.
    void Open()
    {
        std::lock_guard lock(mutex_);
        if (listener_ >= 0)
            return;
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Links cut by the gate can linger in TIME_WAIT on this port, and without SO_REUSEADDR
        // they would make the bind of a reopening fail.
        const int on = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        // On the first opening port_ is 0 and the system picks a free port; getsockname below
        // reads it back, and later openings bind that same number.
        at.sin_port = htons(quint16(port_));
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || ::listen(listener_, 16) != 0) {
            ::close(listener_);
            listener_ = -1;
            return;
        }
        socklen_t len = sizeof at;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &len);
        port_ = ntohs(at.sin_port);
        poke();
    }

private:
    void poke() { (void)!::write(wake_[1], "x", 1); }
    // Called with the mutex held, or after the thread has ended. It leaves port_ alone, so Open
    // can return to it.
    void closeAll()
    {
        for (auto& [a, b] : links_) {
            ::shutdown(a, SHUT_RDWR);
            ::close(a);
            ::close(b);
        }
        links_.clear();
        if (listener_ >= 0)
            ::close(listener_);
        listener_ = -1;
    }
    void run()
    {
        char buffer[65536];
        while (!stop_) {
            // The list is rebuilt each round, with the wake pipe in front, then the listener if
            // there is one, then two entries per link.
            std::vector<pollfd> fds{{wake_[0], POLLIN, 0}};
            {
                std::lock_guard lock(mutex_);
                if (closing_) {
                    closeAll();
                    closing_ = false;
                    continue;
                }
                if (listener_ >= 0)
                    fds.push_back({listener_, POLLIN, 0});
                for (auto& [a, b] : links_) {
                    fds.push_back({a, POLLIN, 0});
                    fds.push_back({b, POLLIN, 0});
                }
            }
            // There is no timeout, so a change made by another thread is noticed only through the
            // pipe. The mutex is free meanwhile, or Open and Close would block until traffic came.
            if (::poll(fds.data(), nfds_t(fds.size()), -1) < 0)
                continue;
            std::lock_guard lock(mutex_);
            if (fds[0].revents) {
                char drain[64];
                (void)!::read(wake_[0], drain, sizeof drain);
                continue; // the sockets may have changed
            }
            size_t i = 1;
            // Open may have made a listener after the list was built; comparing the descriptor
            // keeps another entry from being taken for it.
            if (listener_ >= 0 && fds.size() > 1 && fds[1].fd == listener_) {
                if (fds[1].revents & POLLIN) {
                    const int client = ::accept(listener_, nullptr, nullptr);
                    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
                    // With the upstream server unreachable the client is accepted and closed at
                    // once.
                    if (client >= 0 && ::connect(server, reinterpret_cast<sockaddr*>(&upstream_), sizeof upstream_) == 0)
                        links_.emplace_back(client, server);
                    else {
                        ::close(client);
                        ::close(server);
                    }
                }
                i = 2;
            }
            std::vector<std::pair<int, int>> kept;
            for (auto& [a, b] : links_) {
                bool open = true;
                for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
                    const pollfd& f = fds[i++];
                    if (!open || !(f.revents & (POLLIN | POLLHUP | POLLERR)))
                        continue;
                    // A read of 0 means that side has closed, and the end of either direction ends
                    // the whole link. MSG_NOSIGNAL turns a write to a closed peer into an error
                    // instead of a SIGPIPE that would kill the test program.
                    const ssize_t n = ::read(from, buffer, sizeof buffer);
                    if (n <= 0 || ::send(to, buffer, size_t(n), MSG_NOSIGNAL) != n)
                        open = false;
                }
                if (open) {
                    kept.emplace_back(a, b);
                } else {
                    ::close(a);
                    ::close(b);
                }
            }
            links_ = std::move(kept);
        }
    }

    sockaddr_in upstream_{};
    int upstreamPort_ = 0;
    int port_ = 0;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::vector<std::pair<int, int>> links_;
    std::mutex mutex_;
    bool closing_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
