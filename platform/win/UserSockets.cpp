/*
 * Ties a QLocalServer to a list of open connections and a repair timer, and holds the ownership
 * checks on peers and socket files. Listen sets up both the server and the timer; from then on
 * Qt's signals drive the work, so the thread needs a running event loop. A null server_ means
 * closed, and the handlers test it because a callback may close the server while they run. The
 * connection list holds weak pointers, pruned before it is counted.
 */
#include "platform/win/UserSockets.h"

#include <algorithm>
#include <cstdio>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How often a server that stopped listening is looked at.
constexpr int ListenCheckMs = 1000;
// How long the check for a live server on the name waits for it.
constexpr int LiveServerProbeMs = 500;

// A completed connect is the proof of life: a socket file left by a dead process refuses it. The
// wait blocks the calling thread for up to 500 ms.
bool LiveServerOn(const QString& path)
{
    QLocalSocket probe;
    probe.connectToServer(path);
    const bool live = probe.waitForConnected(LiveServerProbeMs);
    if (live)
        probe.abort();
    return live;
}

}  // namespace

bool PeerIsThisUser(qintptr socketDescriptor)
{
    if (socketDescriptor < 0)
        return false;
    ucred peer{};
    socklen_t size = sizeof(peer);
    if (::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
        size != sizeof(peer))
        return false;
    return peer.uid == ::geteuid();
}

bool OwnSocketFile(const std::string& path)
{
    struct stat st {};
    // lstat looks at the path itself, so a link to a socket fails S_ISSOCK.
    return ::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid();
}

// The limit is at least 1 (0 or -3 becomes 1), so a full list has a front element to close.
UserSocketServer::UserSocketServer(int maxConnections, Accepted accepted, Choose choose)
    : max_(std::max(1, maxConnections)), accepted_(std::move(accepted)), choose_(std::move(choose))
{
}

UserSocketServer::~UserSocketServer() { Close(); }

bool UserSocketServer::Listen(const std::string& path, std::string& error)
{
    Close();
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(QString::fromStdString(path))) {
        error = server->errorString().toStdString();
        return false;
    }
    QLocalServer* raw = server.get();
    QObject::connect(raw, &QLocalServer::newConnection, raw, [this] { TakeConnections(); });
    server_ = std::move(server);
    path_ = path;
    warned_ = false;
    watch_ = std::make_unique<QTimer>();
    watch_->setInterval(ListenCheckMs);
    QObject::connect(watch_.get(), &QTimer::timeout, watch_.get(), [this] { ListenAgainIfStopped(); });
    watch_->start();
    return true;
}

void UserSocketServer::Close()
{
    watch_.reset();
    if (server_) {
        // server_ is null before close runs, so handlers called meanwhile see a closed server.
        // Accepted sockets are children of the QLocalServer and are deleted with it when this
        // block ends.
        std::unique_ptr<QLocalServer> server = std::move(server_);
        server->close();
    }
    open_.clear();
    path_.clear();
}

bool UserSocketServer::Listening() const { return server_ && server_->isListening(); }

int UserSocketServer::OpenConnections()
{
    Prune();
    return static_cast<int>(open_.size());
}

bool UserSocketServer::ListenAgainIfStopped()
{
    if (!server_)
        return false;
    if (server_->isListening())
        return true;
    const QString path = QString::fromStdString(path_);
    if (!warned_) {
        std::fprintf(stderr, "dravo: %s stopped listening (%s): listening again\n", path_.c_str(),
                     server_->errorString().toStdString().c_str());
        warned_ = true;
    }
    // Must come before removeServer, which would delete the socket file of a live server too.
    if (LiveServerOn(path)) {
        std::fprintf(stderr, "dravo: %s is served by another program now: not listening again\n", path_.c_str());
        // Ends the periodic checks; server_ stays set, so a direct call can still try again.
        watch_->stop();
        return false;
    }
    QLocalServer::removeServer(path);
    if (!server_->listen(path))
        return false;  // the next check tries again
    warned_ = false;
    return true;
}

void UserSocketServer::Prune()
{
    open_.erase(std::remove_if(open_.begin(), open_.end(),
                               [](const QPointer<QLocalSocket>& s) {
                                   return !s || s->state() == QLocalSocket::UnconnectedState;
                               }),
                open_.end());
}

void UserSocketServer::TakeConnections()
{
    if (!server_)
        return;
    QLocalServer* server = server_.get();
    while (QLocalSocket* peer = server->nextPendingConnection()) {
        if (!PeerIsThisUser(peer->socketDescriptor())) {
            peer->abort();
            peer->deleteLater();
            continue;
        }
        Prune();
        // With a limit of 2 and A, B open, a third connection C closes A by default, leaving B, C.
        if (static_cast<int>(open_.size()) >= max_) {
            std::vector<QLocalSocket*> open;
            for (const QPointer<QLocalSocket>& s : open_)
                open.push_back(s.data());
            QLocalSocket* closed = choose_ ? choose_(open) : open.front();
            if (!closed || std::find(open.begin(), open.end(), closed) == open.end()) {
                peer->abort();
                peer->deleteLater();
                continue;
            }
            // Leaves the list before abort, whose disconnect handlers run at once and may count
            // the connections.
            open_.erase(std::find(open_.begin(), open_.end(), closed));
            closed->abort();
            closed->deleteLater();
            // Closing it ran its owner's handlers, which may have closed this server.
            if (!server_)
                return;
        }
        open_.emplace_back(peer);
        accepted_(peer);
    }
}
