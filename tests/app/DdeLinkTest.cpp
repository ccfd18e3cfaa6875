// The main window's DDE conversation, driven by a client socket of the test
// on "<test program name>.dde" in the test's runtime folder: the caption
// while a conversation is open, the item, and the clients that are closed
// without any event.
#include "TeachAndRunSession.h"

#include "support/AsAnotherUser.h"
#include "support/FakeCompanion.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

#include "app/MainForm.h"
#include "platform/vcl/DdeServer.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <cstdio>
#include <vector>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Processes events until the condition holds, for at most ms of real time.
bool WaitUntil(const std::function<bool()>& condition, int ms = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

// A client of the service on the main thread, which also serves it: every
// wait lets the events run.
class DdeClient {
public:
    bool Connect(const std::string& path)
    {
        socket_.connectToServer(QString::fromStdString(path));
        return WaitUntil([this] { return socket_.state() == QLocalSocket::ConnectedState; });
    }
    void Send(const QByteArray& bytes)
    {
        socket_.write(bytes);
        socket_.flush();
    }
    std::optional<std::string> Line()
    {
        if (!WaitUntil([this] { return socket_.canReadLine(); }))
            return std::nullopt;
        QByteArray line = socket_.readLine();
        line.chop(1);
        return line.toStdString();
    }
    bool ClosedByTheServer()
    {
        return WaitUntil([this] { return socket_.state() == QLocalSocket::UnconnectedState; });
    }
    void Disconnect()
    {
        socket_.disconnectFromServer();
        WaitUntil([this] { return socket_.state() == QLocalSocket::UnconnectedState; });
    }

private:
    QLocalSocket socket_;
};

class DdeLink : public TeachAndRunSession {
protected:
    TMainForm& StartUp()
    {
        TMainForm& f = Start();
        PassStartUp(IDNO);
        return f;
    }
    std::string Caption() { return Form().Caption().str(); }
    // The caption once the events of the link have run.
    bool CaptionBecomes(const std::string& caption)
    {
        return WaitUntil([&] { return Caption() == caption; });
    }
    std::string Service() const { return DdeServiceSocketOf(ProgramName()).str(); }
    static std::string ProgramName()
    {
        return std::filesystem::path(QCoreApplication::applicationFilePath().toStdString()).stem().string();
    }

    TempFolder runtime;
    ScopedEnv runtimeSetting{"DRAVO_RUNTIME_DIR", runtime.Path()};
};

constexpr const char* StartCaption = "Dravo Kerno V2.05.02";
constexpr const char* Connecting = "Dravo KernoV2.05.02 Cardew connecting";
constexpr const char* Closed = "Dravo KernoV2.05.02";

TEST_F(DdeLink, AConversationShowsInTheCaptionWhileItIsOpen)
{
    TMainForm& f = StartUp();
    ASSERT_EQ(Caption(), StartCaption);
    ASSERT_EQ(DdeServiceSocket().str(), Service());
    ASSERT_EQ(Service(), runtime / (ProgramName() + ".dde"));
    EXPECT_EQ(f.DdeServerItem1->ServerConv(), f.DdeServerConv1);

    DdeClient client;
    ASSERT_TRUE(client.Connect(Service()));
    client.Send("DdeServerConv1\n");
    EXPECT_EQ(client.Line(), "1");
    EXPECT_TRUE(CaptionBecomes(Connecting));
    client.Send("REQUEST DdeServerItem1\n");
    EXPECT_EQ(client.Line(), "") << "nothing writes the item";
    client.Send("something else\nREQUEST DdeServerItem1\n");
    EXPECT_EQ(client.Line(), "") << "other lines are ignored";
    client.Disconnect();
    EXPECT_TRUE(CaptionBecomes(Closed));
    EXPECT_EQ(f.DdeServerConv1->OpenConversations(), 0);
}

// Each conversation has its own open and close: the first close restores
// the caption while the second conversation stays open.
TEST_F(DdeLink, TwoConversationsEachOpenAndClose)
{
    TMainForm& f = StartUp();
    DdeClient first, second;
    for (DdeClient* c : {&first, &second}) {
        ASSERT_TRUE(c->Connect(Service()));
        c->Send("DdeServerConv1\n");
        EXPECT_EQ(c->Line(), "1");
    }
    EXPECT_TRUE(CaptionBecomes(Connecting));
    EXPECT_EQ(f.DdeServerConv1->OpenConversations(), 2);
    first.Disconnect();
    EXPECT_TRUE(CaptionBecomes(Closed));
    second.Send("REQUEST DdeServerItem1\n");
    EXPECT_EQ(second.Line(), "");
    EXPECT_EQ(f.DdeServerConv1->OpenConversations(), 1);
    second.Disconnect();
    EXPECT_TRUE(WaitUntil([&] { return f.DdeServerConv1->OpenConversations() == 0; }));
}

// A wrong topic and a line longer than 4096 bytes: closed by the program
// without any event.
TEST_F(DdeLink, WrongTopicsAndOversizedLinesAreClosedWithoutEvents)
{
    TMainForm& f = StartUp();
    struct Case {
        const char* Name;
        QByteArray Sent;
        std::optional<std::string> Answer;
    };
    const Case cases[] = {
        {"another topic", "Other\n", "0"},
        {"the item as topic", "DdeServerItem1\n", "0"},
        {"10 KiB line", QByteArray(10 * 1024, 'D') + '\n', std::nullopt},
        {"10 KiB without a line end", QByteArray(10 * 1024, 'D'), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        DdeClient client;
        ASSERT_TRUE(client.Connect(Service()));
        client.Send(c.Sent);
        if (c.Answer) {
            EXPECT_EQ(client.Line(), *c.Answer);
        }
        EXPECT_TRUE(client.ClosedByTheServer());
        EXPECT_EQ(Caption(), StartCaption);
        EXPECT_EQ(f.DdeServerConv1->OpenConversations(), 0);
    }
    // The service still answers.
    DdeClient client;
    ASSERT_TRUE(client.Connect(Service()));
    client.Send("DdeServerConv1\n");
    EXPECT_EQ(client.Line(), "1");
}

// An oversized line in an open conversation ends it, and the caption
// follows the close.
TEST_F(DdeLink, AnOversizedLineEndsAnOpenConversation)
{
    StartUp();
    DdeClient client;
    ASSERT_TRUE(client.Connect(Service()));
    client.Send("DdeServerConv1\n");
    EXPECT_EQ(client.Line(), "1");
    client.Send(QByteArray(5000, 'R') + '\n');
    EXPECT_TRUE(client.ClosedByTheServer());
    EXPECT_TRUE(CaptionBecomes(Closed));
}

// A second main window while the first serves: the conversation stays the
// first window's.
TEST_F(DdeLink, ASecondMainWindowLeavesTheConversationToTheFirst)
{
    TMainForm& f = StartUp();
    const auto second = std::make_unique<TMainForm>(nullptr);
    second->SetCaption("second");
    EXPECT_EQ(DdeServiceSocket().str(), Service());
    DdeClient client;
    ASSERT_TRUE(client.Connect(Service()));
    client.Send("DdeServerConv1\n");
    EXPECT_EQ(client.Line(), "1");
    EXPECT_TRUE(CaptionBecomes(Connecting));
    EXPECT_EQ(second->Caption(), "second");
    EXPECT_EQ(second->DdeServerConv1->OpenConversations(), 0);
    EXPECT_EQ(f.DdeServerConv1->OpenConversations(), 1);
}

// The service name held by a live server of another program: this program
// serves no DDE and leaves it alone.
TEST_F(DdeLink, ALiveServerOfTheNameIsLeftAlone)
{
    FakeCompanion other(Service(), FakeCompanion::Mode::Silent);
    ASSERT_TRUE(other.Start());
    StartUp();
    EXPECT_EQ(DdeServiceSocket().str(), "");
    DdeClient client;
    ASSERT_TRUE(client.Connect(Service()));
    client.Send("DdeServerConv1\n");
    ASSERT_TRUE(other.WaitForLines(1));
    EXPECT_EQ(other.Lines().back(), "DdeServerConv1") << "the other server still answers";
    EXPECT_EQ(Caption(), StartCaption);
    client.Disconnect();
}

// A socket file that nobody listens on is replaced.
TEST_F(DdeLink, AStaleSocketIsReplaced)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", Service().c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(std::filesystem::exists(Service()));

    StartUp();
    EXPECT_EQ(DdeServiceSocket().str(), Service());
    DdeClient client;
    ASSERT_TRUE(client.Connect(Service()));
    client.Send("DdeServerConv1\n");
    EXPECT_EQ(client.Line(), "1");
    EXPECT_TRUE(CaptionBecomes(Connecting));
}

// A connection of another user is closed without a conversation, even when
// the folder and the socket would let it in.
TEST_F(DdeLink, AnotherUsersConnectionIsClosedWithoutAConversation)
{
    TMainForm& f = StartUp();
    std::filesystem::permissions(runtime.Path(), std::filesystem::perms(0711));
    std::filesystem::permissions(Service(), std::filesystem::perms(0777));
    const std::string service = Service();
    const auto outcome = ExitCodeAsNobody(
        [&] {
            const int fd = ConnectRaw(service);
            return fd < 0 ? static_cast<int>(RequestOutcome::Unreachable)
                          : static_cast<int>(AskRaw(fd, "DdeServerConv1\n", 3000));
        },
        [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); });
    if (!outcome)
        GTEST_SKIP() << "no other user to run as";
    EXPECT_EQ(*outcome, static_cast<int>(RequestOutcome::Closed));
    EXPECT_EQ(Caption(), StartCaption);
    EXPECT_EQ(f.DdeServerConv1->OpenConversations(), 0);
    DdeClient own;
    ASSERT_TRUE(own.Connect(service));
    own.Send("DdeServerConv1\n");
    EXPECT_EQ(own.Line(), "1");
}

// Most connections open at a time; past it the oldest without an open
// conversation is closed.
constexpr int ConnectionLimit = 16;

// A burst of clients that never name a topic: the oldest are closed, the
// open conversation stays, and the companion still connects.
TEST_F(DdeLink, ABurstOfClientsLeavesTheConversationAndTheCompanionStillConnects)
{
    TMainForm& f = StartUp();
    DdeClient conversation;
    ASSERT_TRUE(conversation.Connect(Service()));
    conversation.Send("DdeServerConv1\n");
    ASSERT_EQ(conversation.Line(), "1");

    std::vector<int> burst;
    for (int i = 0; i < 3 * ConnectionLimit; ++i) {
        const int fd = ConnectRaw(Service());
        ASSERT_GE(fd, 0) << i;
        burst.push_back(fd);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // The conversation and the newest 15 stay open.
    const int kept = ConnectionLimit - 1;
    EXPECT_TRUE(WaitUntil([&] {
        return std::count_if(burst.begin(), burst.end(), [](int fd) { return ClosedByPeer(fd); }) ==
               static_cast<long>(burst.size()) - kept;
    }));
    for (size_t i = burst.size() - kept; i < burst.size(); ++i)
        EXPECT_FALSE(ClosedByPeer(burst[i])) << i;
    conversation.Send("REQUEST DdeServerItem1\n");
    EXPECT_EQ(conversation.Line(), "");
    EXPECT_EQ(f.DdeServerConv1->OpenConversations(), 1);

    DdeClient companion;
    ASSERT_TRUE(companion.Connect(Service()));
    companion.Send("DdeServerConv1\n");
    EXPECT_EQ(companion.Line(), "1");
    EXPECT_TRUE(WaitUntil([&] { return f.DdeServerConv1->OpenConversations() == 2; }));
    for (int fd : burst)
        ::close(fd);
}

// When every open connection holds a conversation, one more is closed.
TEST_F(DdeLink, PastTheLimitOfOpenConversationsANewClientIsClosed)
{
    TMainForm& f = StartUp();
    std::vector<std::unique_ptr<DdeClient>> open;
    for (int i = 0; i < ConnectionLimit; ++i) {
        open.push_back(std::make_unique<DdeClient>());
        ASSERT_TRUE(open.back()->Connect(Service()));
        open.back()->Send("DdeServerConv1\n");
        ASSERT_EQ(open.back()->Line(), "1") << i;
    }
    DdeClient late;
    ASSERT_TRUE(late.Connect(Service()));
    late.Send("DdeServerConv1\n");
    EXPECT_TRUE(late.ClosedByTheServer());
    EXPECT_EQ(f.DdeServerConv1->OpenConversations(), ConnectionLimit);
    open.front()->Disconnect();
    ASSERT_TRUE(WaitUntil([&] { return f.DdeServerConv1->OpenConversations() == ConnectionLimit - 1; }));
    DdeClient next;
    ASSERT_TRUE(next.Connect(Service()));
    next.Send("DdeServerConv1\n");
    EXPECT_EQ(next.Line(), "1") << "a closed conversation makes room";
}

// The open-file limit reached while clients come in: accepting fails, Qt's
// server stops listening and removes the socket; the service listens again
// once files can be opened, and the companion connects.
TEST_F(DdeLink, AFailedAcceptDoesNotEndTheService)
{
#ifdef DRAVO_SANITIZED
    // The sanitizers' run time opens files of its own (its check of an
    // object's type the first time it meets the type opens a pipe), and with
    // the open-file table full it reports a sound object as a fault.
    GTEST_SKIP() << "runs out of open files, which the sanitizers' run time needs itself";
#endif
    StartUp();
    const std::string service = Service();
    std::vector<int> clients;
    for (int i = 0; i < 8; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        clients.push_back(fd);
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", service.c_str());

    struct Limit {
        rlimit Saved{};
        Limit() { ::getrlimit(RLIMIT_NOFILE, &Saved); }
        ~Limit() { Restore(); }
        void Restore() { ::setrlimit(RLIMIT_NOFILE, &Saved); }
    } limit;
    long openFiles = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++openFiles;  // one of them is the listing's own, closed now: room for one more
    rlimit low = limit.Saved;
    low.rlim_cur = static_cast<rlim_t>(openFiles);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    for (int fd : clients)
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    const bool stopped = WaitUntil([&] { return !std::filesystem::exists(service); }, 3000);
    limit.Restore();
    ASSERT_TRUE(stopped) << "accepting never failed";
    for (int fd : clients)
        ::close(fd);

    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(service); }));
    DdeClient companion;
    ASSERT_TRUE(companion.Connect(service));
    companion.Send("DdeServerConv1\n");
    EXPECT_EQ(companion.Line(), "1");
    EXPECT_TRUE(CaptionBecomes(Connecting));
}

}  // namespace
