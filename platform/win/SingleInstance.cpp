#include "platform/win/SingleInstance.h"

#include "platform/vcl/FindControl.h"
#include "platform/vcl/Forms.h"
#include "platform/win/ShellApi.h"
#include "platform/win/UserSockets.h"

#include <QApplication>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Names come from the program, yet a name never reaches outside the folder.
std::string FileSafeName(const char* name)
{
    std::string safe;
    for (const char* p = name; *p; ++p) {
        const char c = *p;
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-' || c == '.';
        safe += plain ? c : '_';
    }
    if (safe.empty() || safe == "." || safe == "..")
        safe = "_" + safe;
    return safe;
}

namespace {

// Why the folder cannot hold the locks and sockets, empty when it can: a
// real folder (no link) of this user that neither the group nor others may
// write to, so that no one else can place a file or a socket in it. It is
// made with mode 0700 when missing.
std::string Refusal(const std::string& folder)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return std::strerror(errno);
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0)
        return std::strerror(errno);
    if (S_ISLNK(st.st_mode))
        return "a symbolic link";
    if (!S_ISDIR(st.st_mode))
        return "not a folder";
    if (st.st_uid != ::geteuid())
        return "owned by another user";
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return "writable by others";
    return {};
}

// The folder as named, without trailing slashes.
std::string Trimmed(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// A line said once in the run however often the folder is looked up.
void SayOnce(const std::string& line)
{
    static std::mutex lock;
    static std::set<std::string>* said = new std::set<std::string>;
    std::lock_guard guard(lock);
    if (said->insert(line).second)
        std::fprintf(stderr, "dravo: %s\n", line.c_str());
}

}  // namespace

// The user's own lock folder, made when missing; empty (with the reason)
// when there is none to trust.
std::string UserRuntimeFolder(std::string& why)
{
    const std::string uid = std::to_string(::geteuid());
    const std::string inTemp = Trimmed(QDir::tempPath().toStdString() + "/dravo-" + uid);
    std::vector<std::string> folders;
    if (const char* own = std::getenv("DRAVO_RUNTIME_DIR"); own && *own)
        folders.push_back(Trimmed(own));
    else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        folders.push_back(Trimmed(std::string(runtime) + "/dravo"));
    // A refused folder falls back to one of the user's own in the temp
    // folder, and when that one is taken too, to one in the home folder,
    // where no one else can make it first.
    folders.push_back(inTemp);
    if (const QString home = QDir::homePath(); !home.isEmpty() && home != QDir::rootPath())
        folders.push_back(Trimmed(home.toStdString() + "/.dravo-runtime-" + uid));
    std::string refused;
    for (size_t i = 0; i < folders.size(); ++i) {
        const std::string& folder = folders[i];
        if (std::find(folders.begin(), folders.begin() + static_cast<std::ptrdiff_t>(i), folder) !=
            folders.begin() + static_cast<std::ptrdiff_t>(i))
            continue;
        const std::string reason = Refusal(folder);
        if (reason.empty()) {
            if (!refused.empty())
                SayOnce(refused + "; using " + folder);
            return folder;
        }
        refused += (refused.empty() ? "runtime folder " : "; runtime folder ") + folder + " refused (" + reason + ")";
    }
    why = refused;
    return {};
}

namespace {

// Longest wait for the running instance to answer one request.
constexpr int PeerTimeoutMs = SocketAnswerTimeoutMs;
// Longest request line the holder reads.
constexpr qint64 MaxRequestBytes = MaxSocketRequestBytes;
// Longest answer line taken from another program: a number.
constexpr qint64 MaxAnswerBytes = 64;
// Most connections the holder keeps open: a next start asks a few short
// questions, so the oldest is closed for one more.
constexpr int MaxHolderConnections = 16;

// One named mutex as this process has it; every handle of the name in the
// process shares it.
struct NamedMutex {
    std::string Key;  // the lock file's path; the bare name without a lock folder
    std::string SocketPath;
    int Fd = -1;            // the lock file, read-locked while the handle lives
    bool First = false;     // this process created it and answers on the socket
    bool Alone = false;     // no lock folder: a mutex of this process only
    std::unique_ptr<UserSocketServer> Server;
    int Handles = 0;

    ~NamedMutex()
    {
        Server.reset();
        if (Fd >= 0)
            ::close(Fd);
    }
};

// A window of the running instance, as this process names it.
struct PeerWindow {
    std::string SocketPath;
    quint64 Id = 0;
};

struct MutexTable {
    std::mutex Lock;
    std::map<uintptr_t, std::shared_ptr<NamedMutex>> Handles;
    std::map<std::string, std::weak_ptr<NamedMutex>> ByName;
    uintptr_t Next = 0x4D580000u;  // far from the device handles
    std::deque<PeerWindow> PeerWindows;  // addresses stay valid: never erased
};

// Never destroyed: a mutex still open at exit is the system's to drop, and
// its socket must not outlive Qt in a destructor run after the application.
MutexTable& Table()
{
    static MutexTable* table = new MutexTable;
    return *table;
}

HANDLE NewHandle(MutexTable& t, const std::shared_ptr<NamedMutex>& m)
{
    const uintptr_t key = t.Next;
    t.Next += 4;
    t.Handles.emplace(key, m);
    ++m->Handles;
    return reinterpret_cast<HANDLE>(key);
}

std::string FileSafe(const char* name) { return FileSafeName(name); }
std::string LockFolder(std::string& why) { return UserRuntimeFolder(why); }

void Warn(const std::string& text) { std::fprintf(stderr, "dravo: %s\n", text.c_str()); }

// Removes a symbolic link at the lock path, so that a lock file of this
// program takes its place. The folder is locked meanwhile: two starts that
// both met the link never remove the lock file that one of them made.
bool RemoveLinkAt(const std::string& folder, const std::string& path)
{
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        return false;
    bool removed = false;
    if (::flock(dir, LOCK_EX) == 0) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0)
            removed = errno == ENOENT;  // another start removed it
        else if (S_ISLNK(st.st_mode))
            removed = ::unlink(path.c_str()) == 0;
        else
            removed = true;  // no link any more
        ::flock(dir, LOCK_UN);
    }
    ::close(dir);
    return removed;
}

// The lock file, opened without following a link and only when it is a
// regular file of this user; -1 otherwise. On creation a symbolic link at
// the path is replaced by a lock file.
int OpenLockFile(const std::string& path, bool create)
{
    const int flags = O_RDWR | O_NOFOLLOW | O_CLOEXEC | (create ? O_CREAT : 0);
    int fd = ::open(path.c_str(), flags, 0600);
    if (fd < 0 && errno == ELOOP && create) {
        const std::string folder = path.substr(0, path.rfind('/'));
        if (!RemoveLinkAt(folder, path)) {
            errno = ELOOP;
            return -1;
        }
        Warn(path + " was a symbolic link: replaced by a lock file");
        fd = ::open(path.c_str(), flags, 0600);
    }
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        errno = EPERM;
        return -1;
    }
    return fd;
}

bool SetLock(int fd, short type)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// Whether some open file (of any process) holds a lock on the file.
bool Held(int fd)
{
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
}

// --- The holder's side of the socket ---------------------------------------------------

QWidget* LocalWindow(quint64 id)
{
    if (!id)
        return nullptr;
    // The number is only compared with the windows that exist, never followed.
    TWinControl* control = FindControl(reinterpret_cast<HWND>(static_cast<uintptr_t>(id)));
    return control ? control->Widget() : nullptr;
}

HWND LocalFind(const std::string& caption)
{
    if (!Screen)
        return nullptr;
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (TForm* form = Screen->Forms(i); form && !form->Destroying() && form->Caption() == caption)
            return form->Handle();
    return nullptr;
}

HWND LocalTopChild(HWND window)
{
    TWinControl* control = FindControl(window);
    if (!control)
        return nullptr;
    for (int i = control->ControlCount() - 1; i >= 0; --i)
        if (auto* child = dynamic_cast<TWinControl*>(control->Controls(i)))
            return child->Handle();
    return nullptr;
}

std::mutex RaisedLock;
std::deque<HWND> Raised;

bool LocalRaise(HWND window)
{
    TWinControl* control = FindControl(window);
    if (!control)
        return false;
    QWidget* top = control->Widget()->window();
    top->raise();
    top->activateWindow();
    std::lock_guard lock(RaisedLock);
    Raised.push_back(static_cast<HWND>(top));
    if (Raised.size() > 64)
        Raised.pop_front();
    return true;
}

quint64 Id(HWND window) { return static_cast<quint64>(reinterpret_cast<uintptr_t>(window)); }

// One request line: "FIND caption", "CHILD id" or "RAISE id"; the answer is
// a number (a window, 0 for none; 1 or 0 for a raise).
QByteArray Answer(const QByteArray& line)
{
    const int space = line.indexOf(' ');
    const QByteArray verb = space < 0 ? line : line.left(space);
    const QByteArray rest = space < 0 ? QByteArray() : line.mid(space + 1);
    quint64 result = 0;
    if (verb == "FIND") {
        result = Id(LocalFind(rest.toStdString()));
    } else {
        bool ok = false;
        const quint64 id = rest.toULongLong(&ok);
        QWidget* w = ok ? LocalWindow(id) : nullptr;
        if (w && verb == "CHILD")
            result = Id(LocalTopChild(reinterpret_cast<HWND>(static_cast<uintptr_t>(id))));
        else if (w && verb == "RAISE")
            result = LocalRaise(reinterpret_cast<HWND>(static_cast<uintptr_t>(id))) ? 1 : 0;
    }
    return QByteArray::number(result) + '\n';
}

void Serve(QLocalSocket* peer)
{
    QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
    QObject::connect(peer, &QLocalSocket::readyRead, peer, [peer] {
        while (peer->canReadLine()) {
            QByteArray line = peer->readLine(MaxRequestBytes);
            if (line.endsWith('\n'))
                line.chop(1);
            try {
                peer->write(Answer(line));
            } catch (...) {
                peer->write("0\n");
            }
        }
        if (peer->bytesAvailable() > MaxRequestBytes)
            peer->abort();
    });
}

void Listen(NamedMutex& m)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // A socket left by an instance that died is stale: the lock says so.
    QLocalServer::removeServer(QString::fromStdString(m.SocketPath));
    auto server = std::make_unique<UserSocketServer>(MaxHolderConnections, Serve);
    std::string error;
    if (!server->Listen(m.SocketPath, error)) {
        Warn("cannot answer on " + m.SocketPath + ": " + error);
        return;
    }
    m.Server = std::move(server);
}

// --- The other side: asking the running instance ---------------------------------------

// One request, and its answer within PeerTimeoutMs all told: a number, 0
// for no answer, a late one, a line too long or anything else.
// Connects within the deadline to a server of this user: the socket file
// and the process that listens on it are both this user's.
bool ConnectToOwn(QLocalSocket& socket, const std::string& socketPath, const QDeadlineTimer& deadline)
{
    if (!OwnSocketFile(socketPath))
        return false;
    socket.connectToServer(QString::fromStdString(socketPath));
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime())))
        return false;
    if (!PeerIsThisUser(socket.socketDescriptor())) {
        socket.abort();
        return false;
    }
    return true;
}

quint64 Ask(const std::string& socketPath, const QByteArray& request)
{
    QDeadlineTimer deadline(PeerTimeoutMs);
    QLocalSocket socket;
    if (!ConnectToOwn(socket, socketPath, deadline))
        return 0;
    socket.write(request + '\n');
    if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
        return 0;
    while (!socket.canReadLine()) {
        if (socket.bytesAvailable() > MaxAnswerBytes || deadline.hasExpired())
            return 0;
        if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return 0;
    }
    QByteArray line = socket.readLine(MaxAnswerBytes + 1);
    if (!line.endsWith('\n'))
        return 0;
    line.chop(1);
    bool ok = false;
    const quint64 value = line.toULongLong(&ok);
    return ok ? value : 0;
}

// One line to the socket without waiting for an answer; false when it could
// not be handed over within PeerTimeoutMs.
bool Tell(const std::string& socketPath, const QByteArray& line)
{
    QDeadlineTimer deadline(PeerTimeoutMs);
    QLocalSocket socket;
    if (!ConnectToOwn(socket, socketPath, deadline))
        return false;
    socket.write(line + '\n');
    const bool written = socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()));
    socket.disconnectFromServer();
    return written;
}

const PeerWindow* PeerOf(HWND window)
{
    MutexTable& t = Table();
    std::lock_guard lock(t.Lock);
    for (const PeerWindow& p : t.PeerWindows)
        if (reinterpret_cast<HWND>(const_cast<PeerWindow*>(&p)) == window)
            return &p;
    return nullptr;
}

HWND PeerHandle(const std::string& socketPath, quint64 id)
{
    if (!id)
        return nullptr;
    MutexTable& t = Table();
    std::lock_guard lock(t.Lock);
    for (PeerWindow& p : t.PeerWindows)
        if (p.SocketPath == socketPath && p.Id == id)
            return reinterpret_cast<HWND>(&p);
    t.PeerWindows.push_back(PeerWindow{socketPath, id});
    return reinterpret_cast<HWND>(&t.PeerWindows.back());
}

// The sockets of the running instances this process has opened a mutex of.
std::vector<std::string> PeerSockets()
{
    MutexTable& t = Table();
    std::lock_guard lock(t.Lock);
    std::vector<std::string> sockets;
    for (const auto& [name, weak] : t.ByName)
        if (auto m = weak.lock(); m && !m->First && !m->Alone)
            sockets.push_back(m->SocketPath);
    return sockets;
}

// A mutex is one lock file: the same name in another folder is another mutex.
// The socket on which another program offers its window of the caption;
// empty without a runtime folder.
std::string WindowSocket(const std::string& caption)
{
    std::string why;
    const std::string folder = LockFolder(why);
    return folder.empty() ? std::string() : folder + "/" + FileSafe(caption.c_str()) + ".window";
}

// Whether the window is one that another program offers on its own socket
// (not a running instance of this program, which answers on its mutex's).
bool OfferedWindow(const PeerWindow& peer)
{
    const std::string suffix = ".window";
    return peer.SocketPath.size() > suffix.size() &&
           peer.SocketPath.compare(peer.SocketPath.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string Key(const std::string& folder, const std::string& safeName)
{
    return folder.empty() ? safeName : folder + "/" + safeName + ".lock";
}

std::shared_ptr<NamedMutex> Existing(MutexTable& t, const std::string& key)
{
    const auto it = t.ByName.find(key);
    return it == t.ByName.end() ? nullptr : it->second.lock();
}

}  // namespace

HANDLE OpenMutexA(DWORD, BOOL, LPCSTR name) noexcept
{
    try {
        if (!name) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        MutexTable& t = Table();
        std::lock_guard lock(t.Lock);
        const std::string safe = FileSafe(name);
        std::string why;
        const std::string folder = LockFolder(why);
        const std::string key = Key(folder, safe);
        if (auto m = Existing(t, key)) {
            SetLastError(ERROR_SUCCESS);
            return NewHandle(t, m);
        }
        const int fd = folder.empty() ? -1 : OpenLockFile(folder + "/" + safe + ".lock", false);
        if (fd < 0 || !Held(fd)) {
            if (fd >= 0)
                ::close(fd);
            SetLastError(ERROR_FILE_NOT_FOUND);
            return nullptr;
        }
        auto m = std::make_shared<NamedMutex>();
        m->Key = key;
        m->SocketPath = folder + "/" + safe + ".socket";
        m->Fd = fd;
        SetLock(fd, F_RDLCK);  // keeps it alive with the holder's; a holder that just left leaves it to us
        t.ByName[key] = m;
        SetLastError(ERROR_SUCCESS);
        return NewHandle(t, m);
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
}

HANDLE CreateMutexA(SECURITY_ATTRIBUTES*, BOOL, LPCSTR name) noexcept
{
    try {
        MutexTable& t = Table();
        std::lock_guard lock(t.Lock);
        auto m = std::make_shared<NamedMutex>();
        if (!name) {
            m->Alone = true;
            SetLastError(ERROR_SUCCESS);
            return NewHandle(t, m);
        }
        const std::string safe = FileSafe(name);
        std::string why;
        const std::string folder = LockFolder(why);
        const std::string key = Key(folder, safe);
        if (auto existing = Existing(t, key)) {
            SetLastError(ERROR_ALREADY_EXISTS);
            return NewHandle(t, existing);
        }
        m->Key = key;
        if (!folder.empty()) {
            const std::string lockPath = folder + "/" + safe + ".lock";
            m->SocketPath = folder + "/" + safe + ".socket";
            m->Fd = OpenLockFile(lockPath, true);
            if (m->Fd < 0)
                why = lockPath + ": " + std::strerror(errno);
        }
        t.ByName[key] = m;
        if (m->Fd < 0) {
            Warn("no lock for " + std::string(name) + " (" + why + "): running as the only instance");
            m->Alone = true;
            SetLastError(ERROR_SUCCESS);
            return NewHandle(t, m);
        }
        // The write lock succeeds for one process only; it then becomes a
        // read lock like every other holder's, so the mutex lives while any
        // process keeps a handle.
        if (SetLock(m->Fd, F_WRLCK)) {
            SetLock(m->Fd, F_RDLCK);
            m->First = true;
            Listen(*m);
            SetLastError(ERROR_SUCCESS);
        } else {
            SetLock(m->Fd, F_RDLCK);
            SetLastError(ERROR_ALREADY_EXISTS);
        }
        return NewHandle(t, m);
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
}

BOOL ReleaseMutex(HANDLE mutex) noexcept
{
    MutexTable& t = Table();
    std::lock_guard lock(t.Lock);
    SetLastError(t.Handles.count(reinterpret_cast<uintptr_t>(mutex)) ? ERROR_NOT_OWNER : ERROR_INVALID_HANDLE);
    return FALSE;
}

bool CloseMutexHandle(HANDLE handle) noexcept
{
    std::shared_ptr<NamedMutex> last;
    {
        MutexTable& t = Table();
        std::lock_guard lock(t.Lock);
        const auto it = t.Handles.find(reinterpret_cast<uintptr_t>(handle));
        if (it == t.Handles.end())
            return false;
        std::shared_ptr<NamedMutex> m = it->second;
        t.Handles.erase(it);
        if (--m->Handles == 0) {
            if (auto n = t.ByName.find(m->Key); n != t.ByName.end() && n->second.lock() == m)
                t.ByName.erase(n);
            last = std::move(m);
        }
    }
    // Closing the lock file drops the lock; the socket goes with it.
    last.reset();
    return true;
}

HWND FindWindowA(LPCSTR, LPCSTR windowName)
{
    if (!windowName)
        return nullptr;
    const std::string caption = windowName;
    if (HWND local = LocalFind(caption))
        return local;
    if (caption.find('\n') != std::string::npos || caption.size() > MaxRequestBytes / 2)
        return nullptr;
    const QByteArray find = "FIND " + QByteArray::fromStdString(caption);
    for (const std::string& socket : PeerSockets())
        if (const quint64 id = Ask(socket, find))
            return PeerHandle(socket, id);
    if (const std::string socket = WindowSocket(caption); !socket.empty() && OwnSocketFile(socket))
        if (const quint64 id = Ask(socket, find))
            return PeerHandle(socket, id);
    return nullptr;
}

HWND GetWindow(HWND window, UINT command)
{
    if (const PeerWindow* peer = PeerOf(window)) {
        if (command != GW_CHILD)
            return nullptr;
        const std::string socket = peer->SocketPath;
        return PeerHandle(socket, Ask(socket, "CHILD " + QByteArray::number(peer->Id)));
    }
    if (!FindControl(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return command == GW_CHILD ? LocalTopChild(window) : nullptr;
}

BOOL SetForegroundWindow(HWND window)
{
    if (const PeerWindow* peer = PeerOf(window))
        return Ask(peer->SocketPath, "RAISE " + QByteArray::number(peer->Id)) == 1 ? TRUE : FALSE;
    return LocalRaise(window) ? TRUE : FALSE;
}

BOOL ShowWindow(HWND window, int command)
{
    if (const PeerWindow* peer = PeerOf(window)) {
        if (!OfferedWindow(*peer))
            return FALSE;
        const std::string socket = peer->SocketPath;
        return Ask(socket, "SHOW " + QByteArray::number(peer->Id) + ' ' + QByteArray::number(command)) == 1 ? TRUE
                                                                                                             : FALSE;
    }
    TWinControl* control = FindControl(window);
    if (!control)
        return FALSE;
    QWidget* top = control->Widget()->window();
    const BOOL wasVisible = top->isVisible() ? TRUE : FALSE;
    if (command == SW_HIDE)
        top->hide();
    else if (command == SW_SHOWNORMAL)
        top->showNormal();
    else
        top->show();
    return wasVisible;
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const PeerWindow* peer = PeerOf(window);
    if (!peer || !OfferedWindow(*peer))
        return FALSE;
    const std::string socket = peer->SocketPath;
    return Tell(socket, "POST " + QByteArray::number(peer->Id) + ' ' + QByteArray::number(message) + ' ' +
                            QByteArray::number(static_cast<qulonglong>(wParam)) + ' ' +
                            QByteArray::number(static_cast<qlonglong>(lParam)))
               ? TRUE
               : FALSE;
}

HWND GetForegroundWindow()
{
    QWidget* active = QApplication::activeWindow();
    if (!active)
        return nullptr;
    TWinControl* control = FindControl(static_cast<HWND>(active));
    return control ? control->Handle() : nullptr;
}

std::vector<HWND> RaisedWindows()
{
    std::lock_guard lock(RaisedLock);
    return {Raised.begin(), Raised.end()};
}

void ClearRaisedWindows()
{
    std::lock_guard lock(RaisedLock);
    Raised.clear();
}
