// A stand-in for the companion program Cardew, as a program of its own: it
// offers its window "Cardew" on the window socket it is given, and when the
// window is posted the message 0x8750 (wParam 1, lParam 0) it opens the DDE
// conversation "DdeServerConv1" on the service socket it is given. The test
// that starts it reads what it does from its standard output and tells it
// on its standard input: "disconnect" ends the conversation, "quit" (or the
// end of the input) the program.
//
// Usage: fake_cardew <window socket> <DDE service socket>
#include <QByteArray>
#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {

constexpr const char* WindowNumber = "7";

void Say(const QByteArray& text)
{
    std::fputs(text.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: fake_cardew <window socket> <DDE service socket>\n");
        return 2;
    }
    const QString windowSocket = QString::fromLocal8Bit(argv[1]);
    const QString ddeSocket = QString::fromLocal8Bit(argv[2]);

    QLocalSocket conversation;
    QObject::connect(&conversation, &QLocalSocket::readyRead, &conversation, [&] {
        while (conversation.canReadLine())
            Say("topic " + conversation.readLine().trimmed());
    });
    QObject::connect(&conversation, &QLocalSocket::disconnected, &conversation, [] { Say("disconnected"); });
    const auto connectToDde = [&] {
        if (conversation.state() != QLocalSocket::UnconnectedState)
            return;
        conversation.connectToServer(ddeSocket);
        if (!conversation.waitForConnected(2000)) {
            Say("no conversation");
            return;
        }
        conversation.write("DdeServerConv1\n");
        conversation.flush();
    };

    QLocalServer window;
    window.setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(windowSocket);
    if (!window.listen(windowSocket)) {
        std::fprintf(stderr, "fake_cardew: cannot listen on %s\n", argv[1]);
        return 1;
    }
    QObject::connect(&window, &QLocalServer::newConnection, &window, [&] {
        while (QLocalSocket* peer = window.nextPendingConnection()) {
            QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            QObject::connect(peer, &QLocalSocket::readyRead, peer, [&, peer] {
                while (peer->canReadLine()) {
                    const QByteArray line = peer->readLine().trimmed();
                    Say("received " + line);
                    if (line == "FIND Cardew") {
                        peer->write(QByteArray(WindowNumber) + '\n');
                    } else if (line.startsWith("SHOW ")) {
                        peer->write("1\n");
                    } else if (line == QByteArray("POST ") + WindowNumber + " 34640 1 0") {
                        connectToDde();
                    } else if (!line.startsWith("POST ")) {
                        peer->write("0\n");
                    }
                    peer->flush();
                }
            });
        }
    });

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &input, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof(buffer) - 1);
        if (n <= 0) {
            app.quit();
            return;
        }
        const QByteArray text(buffer, static_cast<int>(n));
        if (text.contains("disconnect"))
            conversation.disconnectFromServer();
        if (text.contains("quit"))
            app.quit();
    });

    Say("listening");
    return app.exec();
}
