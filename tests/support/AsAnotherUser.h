// Runs part of a check as another local user, and raw local-socket clients
// and servers for it. Root can become the user nobody in a child process, as
// WithoutReadRight.h does; an ordinary user cannot, and the check is then
// skipped. The child makes only system calls, no Qt or test-framework calls:
// it is a copy of a process with threads.
#pragma once

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <grp.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

inline constexpr uid_t NobodyUid = 65534;

// How a client's request went: the server closed the connection without a
// word, answered (the first line in the answer), said nothing within the
// wait, or could not be reached.
enum class RequestOutcome { Closed = 0, Answered = 1, Silent = 2, Unreachable = 3 };

// A raw client socket connected to the local socket at path; -1 when it
// cannot connect.
inline int ConnectRaw(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) {
        ::close(fd);
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Sends the request on a connected raw socket and waits up to ms for what
// comes back.
inline RequestOutcome AskRaw(int fd, const std::string& request, int ms, std::string* answer = nullptr)
{
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()))
        return RequestOutcome::Closed;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0)
        return RequestOutcome::Silent;
    char buffer[256];
    const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
    if (n <= 0)
        return RequestOutcome::Closed;
    if (answer)
        answer->assign(buffer, static_cast<size_t>(n));
    return RequestOutcome::Answered;
}

// Whether the server has closed the raw connection (its end read now).
inline bool ClosedByPeer(int fd)
{
    char c = 0;
    const ssize_t n = ::recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

// Runs child in a process of the user nobody and returns its exit code
// (its result, 0 to 125), or nothing when this process is not root, the
// switch failed, or the child did not end within timeoutMs. meanwhile runs
// in this process until the child ends (to let a server of this process
// answer it).
inline std::optional<int> ExitCodeAsNobody(const std::function<int()>& child, const std::function<void()>& meanwhile,
                                           int timeoutMs = 10000)
{
    if (::geteuid() != 0)
        return std::nullopt;
    const pid_t pid = ::fork();
    if (pid < 0)
        return std::nullopt;
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(NobodyUid) != 0 || ::setuid(NobodyUid) != 0)
            ::_exit(126);
        ::_exit(child());
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return std::nullopt;
        }
        meanwhile();
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 126)
        return std::nullopt;
    return WEXITSTATUS(status);
}

// A server of the user nobody in a child process: it listens on a socket
// at path (in a folder nobody may write to) and answers every line with
// the answer, until it is destroyed.
class ServerAsNobody {
public:
    ServerAsNobody(const std::string& path, std::string answer)
    {
        if (::geteuid() != 0 || ::pipe(ready_) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready_[0]);
            if (::setgroups(0, nullptr) != 0 || ::setgid(NobodyUid) != 0 || ::setuid(NobodyUid) != 0)
                ::_exit(126);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, path.c_str(), std::min(path.size() + 1, sizeof(address.sun_path) - 1));
            if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
                ::listen(fd, 8) != 0)
                ::_exit(1);
            const char ok = 'y';
            if (::write(ready_[1], &ok, 1) != 1)
                ::_exit(1);
            for (;;) {
                const int peer = ::accept(fd, nullptr, nullptr);
                if (peer < 0)
                    continue;
                char buffer[512];
                if (::read(peer, buffer, sizeof(buffer)) > 0)
                    (void)!::write(peer, answer.data(), answer.size());
                ::close(peer);
            }
        }
        ::close(ready_[1]);
        char ok = 0;
        listening_ = pid_ > 0 && ::read(ready_[0], &ok, 1) == 1 && ok == 'y';
        ::close(ready_[0]);
    }
    ~ServerAsNobody()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    ServerAsNobody(const ServerAsNobody&) = delete;
    ServerAsNobody& operator=(const ServerAsNobody&) = delete;

    // Whether it runs as nobody and listens.
    bool Listening() const { return listening_; }

private:
    pid_t pid_ = -1;
    int ready_[2] = {-1, -1};
    bool listening_ = false;
};
