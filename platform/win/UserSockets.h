// Local sockets that only this user's programs may use, for the servers and
// clients of the runtime folder (the single instance's socket, the DDE
// service, another program's window).
//
// A server takes a connection only from a process of this user (the peer's
// user id as the system gives it, SO_PEERCRED) and closes any other at once.
// It keeps at most a fixed number of connections open: one more past the
// limit closes the connection its owner chooses (the oldest by default) or,
// when the owner chooses none, the new one. When taking a connection fails
// (at the limit of open files, say), Qt's server stops listening and removes
// its socket; the server here then listens on the name again, checking once
// a second, unless a live server of another process answers on it by then.
#pragma once

#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Whether the process at the other end of the connected socket runs as
// this user.
bool PeerIsThisUser(qintptr socketDescriptor);
// Whether the socket file is a socket of this user (not a link, not
// another user's); a client checks it before it connects.
bool OwnSocketFile(const std::string& path);

class UserSocketServer {
public:
    // Given a connection of this user that it may now read and answer.
    using Accepted = std::function<void(QLocalSocket*)>;
    // Given the open connections, oldest first, when one more comes past the
    // limit: the one to close, or nullptr to close the new one instead.
    using Choose = std::function<QLocalSocket*(const std::vector<QLocalSocket*>&)>;

    UserSocketServer(int maxConnections, Accepted accepted, Choose choose = {});
    ~UserSocketServer();
    UserSocketServer(const UserSocketServer&) = delete;
    UserSocketServer& operator=(const UserSocketServer&) = delete;

    // Listens on the socket path (readable and writable by this user only);
    // false with Qt's reason in error.
    bool Listen(const std::string& path, std::string& error);
    // Stops listening for good and removes the socket.
    void Close();
    bool Listening() const;
    // The connections open now.
    int OpenConnections();
    // Checks now, as the timer does, whether the server stopped listening,
    // and listens again; true when it listens afterwards.
    bool ListenAgainIfStopped();

private:
    void TakeConnections();
    void Prune();

    int max_;
    Accepted accepted_;
    Choose choose_;
    std::string path_;
    std::unique_ptr<QLocalServer> server_;
    std::unique_ptr<QTimer> watch_;
    std::deque<QPointer<QLocalSocket>> open_;
    bool warned_ = false;
};
