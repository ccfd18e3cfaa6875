/*
 * Serves the texts of server items to other programs of the same user over a local socket.
 * Creating a conversation component tries to start the server, and destroying the last one stops
 * it. One process-wide Service holds the components, the server and a Link for each open
 * connection. Accept makes the Link, and ReadLines feeds it complete lines: the first binds it to
 * a conversation by name, later ones ask for item texts. A Link holds a bare pointer that can
 * outlive its component, so Registered must confirm it before use.
 */
#include "platform/vcl/DdeServer.h"

#include "platform/vcl/ControlWidget.h"
#include "platform/vcl/ProgramFolder.h"
#include "platform/win/SingleInstance.h"
#include "platform/win/UserSockets.h"

#include <QApplication>
#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// How long the check for a live server on the name waits for it.
constexpr int LiveServerProbeMs = 500;
// Most client connections open at a time. One more closes the oldest that
// holds no open conversation; when every one holds one, the new one is
// closed.
constexpr int MaxDdeConnections = 16;

// One client's connection: its conversation once the topic is named.
struct Link {
    // Set by the first line whether or not its topic exists, so no later line is taken as a topic.
    bool TopicNamed = false;
    bool Open = false;
    TDdeServerConv* Conv = nullptr;
};

struct Service {
    std::vector<TDdeServerConv*> Convs;
    std::vector<TDdeServerItem*> Items;
    std::unique_ptr<UserSocketServer> Server;
    std::string SocketPath;
    std::map<const QLocalSocket*, std::shared_ptr<Link>> Links;  // of the open connections
};

// Never destroyed: its server must not outlive Qt in a destructor run
// after the application.
Service& TheService()
{
    static Service* service = new Service;
    return *service;
}

// Compares addresses without following the pointer, so it may be asked about a component that is
// already destroyed.
bool Registered(const TDdeServerConv* conv)
{
    const Service& s = TheService();
    return conv && std::find(s.Convs.begin(), s.Convs.end(), conv) != s.Convs.end();
}

// The program file's name without its extension.
std::string ProgramName()
{
    const std::filesystem::path exe(ProgramExeName().str());
    std::string name = exe.stem().string();
    return name.empty() ? std::string("dravo") : name;
}

std::string SocketOf(const std::string& programName)
{
    std::string why;
    const std::string folder = UserRuntimeFolder(why);
    return folder.empty() ? std::string() : folder + "/" + FileSafeName((programName + ".dde").c_str());
}

// The match is exact, case included; of two components with one name the one created first
// answers.
TDdeServerConv* ConvOfTopic(const QByteArray& topic)
{
    for (TDdeServerConv* conv : TheService().Convs)
        if (!conv->Destroying() && conv->Name().str() == topic.toStdString())
            return conv;
    return nullptr;
}

TDdeServerItem* ItemOf(const TDdeServerConv* conv, const QByteArray& name)
{
    for (TDdeServerItem* item : TheService().Items)
        if (item->ServerConv() == conv && item->Name().str() == name.toStdString())
            return item;
    return nullptr;
}

// The item's text on one line.
QByteArray OneLine(const AnsiString& text)
{
    QByteArray line = QByteArray::fromStdString(text.str());
    // Line ends at the end are cut before the rest become spaces: "a\r\nb\r\n" gives "a  b", with
    // two spaces for the inner pair.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    line.replace('\r', ' ').replace('\n', ' ');
    return line;
}

// The conversation of the link closes (once), with its event.
void CloseLink(Link& link)
{
    if (!link.Open)
        return;
    // Cleared before the event runs: ReadLines and the disconnected signal can both come here for
    // one link, and OnClose must fire once.
    link.Open = false;
    if (Registered(link.Conv))
        link.Conv->ConversationClosed();
}

void ReadLines(QLocalSocket* peer, const std::shared_ptr<Link>& link)
{
    while (peer->state() == QLocalSocket::ConnectedState) {
        if (!peer->canReadLine()) {
            // An unfinished line waits in the socket for the next readyRead, but not once it has
            // grown past the limit.
            if (peer->bytesAvailable() > MaxSocketRequestBytes) {
                CloseLink(*link);
                peer->abort();
            }
            return;
        }
        // The extra byte is room for the line feed: a longer line comes back without one and ends
        // the connection below.
        QByteArray line = peer->readLine(MaxSocketRequestBytes + 1);
        if (!line.endsWith('\n')) {
            CloseLink(*link);
            peer->abort();
            return;
        }
        line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        if (!link->TopicNamed) {
            link->TopicNamed = true;
            TDdeServerConv* conv = ConvOfTopic(line);
            if (!conv) {
                peer->write("0\n");
                peer->flush();
                peer->disconnectFromServer();
                return;
            }
            link->Conv = conv;
            link->Open = true;
            // The answer goes out before OnOpen runs, so a slow handler does not keep the client
            // waiting.
            peer->write("1\n");
            peer->flush();
            conv->ConversationOpened();
            continue;
        }
        // The eight characters of the prefix are cut off: "REQUEST Total" looks up the item
        // "Total". Without such an item no line is sent.
        if (line.startsWith("REQUEST ") && Registered(link->Conv)) {
            if (TDdeServerItem* item = ItemOf(link->Conv, line.mid(8))) {
                peer->write(OneLine(item->Text()) + '\n');
                peer->flush();
            }
        }
    }
}

void Accept(QLocalSocket* peer)
{
    auto link = std::make_shared<Link>();
    TheService().Links[peer] = link;
    // By the time destroyed is emitted the socket part is gone, so peer serves just as the map key
    // here.
    QObject::connect(peer, &QObject::destroyed, [peer] { TheService().Links.erase(peer); });
    QObject::connect(peer, &QLocalSocket::disconnected, peer, [peer, link] {
        CloseLink(*link);
        peer->deleteLater();
    });
    QObject::connect(peer, &QLocalSocket::readyRead, peer, [peer, link] { ReadLines(peer, link); });
    // Bytes that came before the connect above raise no signal of their own, so they are read now.
    if (peer->bytesAvailable() > 0)
        ReadLines(peer, link);
}

// The connection closed for one more past the limit: the oldest without an
// open conversation, none when every one has one.
QLocalSocket* ConnectionToClose(const std::vector<QLocalSocket*>& oldestFirst)
{
    const Service& s = TheService();
    for (QLocalSocket* peer : oldestFirst) {
        const auto it = s.Links.find(peer);
        if (it == s.Links.end() || !it->second->Open)
            return peer;
    }
    return nullptr;
}

// Whether a server answers on the socket now.
bool LiveServerOn(const std::string& path)
{
    QLocalSocket probe;
    probe.connectToServer(QString::fromStdString(path));
    const bool live = probe.waitForConnected(LiveServerProbeMs);
    if (live)
        probe.disconnectFromServer();
    return live;
}

void StartServing()
{
    Service& s = TheService();
    if (s.Server || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    const std::string path = SocketOf(ProgramName());
    if (path.empty()) {
        std::fprintf(stderr, "dravo: no runtime folder: this program serves no DDE\n");
        return;
    }
    // Asked before removeServer, which deletes the socket file even when another process still
    // listens on it.
    if (LiveServerOn(path)) {
        std::fprintf(stderr, "dravo: %s is served by another program: this program serves no DDE\n", path.c_str());
        return;
    }
    QLocalServer::removeServer(QString::fromStdString(path));
    auto server = std::make_unique<UserSocketServer>(MaxDdeConnections, Accept, ConnectionToClose);
    std::string error;
    if (!server->Listen(path, error)) {
        std::fprintf(stderr, "dravo: cannot serve DDE on %s: %s\n", path.c_str(), error.c_str());
        return;
    }
    // Stored once listening succeeded, so a set Server means the name is served; after a failure
    // the next conversation component tries again.
    s.Server = std::move(server);
    s.SocketPath = path;
}

void StopServing()
{
    Service& s = TheService();
    if (!s.Server)
        return;
    // Emptied before Close, so code that runs during closing already finds no service.
    std::unique_ptr<UserSocketServer> server = std::move(s.Server);
    s.SocketPath.clear();
    server->Close();
}

}  // namespace

TDdeServerConv::TDdeServerConv(TComponent* AOwner) : TComponent(AOwner)
{
    TheService().Convs.push_back(this);
    StartServing();
}

TDdeServerConv::~TDdeServerConv()
{
    BeginDestroy();
    Service& s = TheService();
    // Open links to this component stay, but Registered now refuses them, so they get no more
    // answers and no OnClose.
    s.Convs.erase(std::remove(s.Convs.begin(), s.Convs.end(), this), s.Convs.end());
    if (s.Convs.empty())
        StopServing();
}

void TDdeServerConv::ConversationOpened()
{
    ++open_;
    if (!Destroying() && OnOpen)
        CallGuarded([this] { OnOpen(this); });
}

void TDdeServerConv::ConversationClosed()
{
    if (open_ > 0)
        --open_;
    if (!Destroying() && OnClose)
        CallGuarded([this] { OnClose(this); });
}

TDdeServerItem::TDdeServerItem(TComponent* AOwner) : TComponent(AOwner)
{
    TheService().Items.push_back(this);
}

TDdeServerItem::~TDdeServerItem()
{
    Service& s = TheService();
    s.Items.erase(std::remove(s.Items.begin(), s.Items.end(), this), s.Items.end());
}

AnsiString DdeServiceSocket()
{
    return TheService().SocketPath;
}

AnsiString DdeServiceSocketOf(const AnsiString& programName)
{
    return SocketOf(programName.str());
}
