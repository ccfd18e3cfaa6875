// A stand-in for the companion program's window, in the test's own process:
// a local server on "<caption>.window" in the test's runtime folder that
// answers "FIND Cardew" with its window number and records the lines it
// receives. It serves on a thread of its own, since the program's window
// calls wait for their answers on the main thread.
#pragma once

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QString>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FakeCompanion {
public:
    // How it answers: as the companion does; never; with a line that is no
    // number; with an answer that never ends.
    enum class Mode { Answer, Silent, Garbage, EndlessLine };
    static constexpr unsigned long long Window = 7;

    FakeCompanion(std::string socketPath, Mode mode = Mode::Answer) : path_(std::move(socketPath)), mode_(mode) {}
    ~FakeCompanion() { Stop(); }
    FakeCompanion(const FakeCompanion&) = delete;
    FakeCompanion& operator=(const FakeCompanion&) = delete;

    // Listens; true once it does.
    bool Start()
    {
        if (thread_)
            return listening_;
        thread_ = std::make_unique<Thread>(*this);
        thread_->start();
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(10), [this] { return ready_; });
        return listening_;
    }
    void Stop()
    {
        if (!thread_)
            return;
        thread_->quit();
        thread_->wait();
        thread_.reset();
    }
    bool Started() const { return thread_ != nullptr; }

    std::vector<std::string> Lines() const
    {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    // Waits (real time, bounded) until at least n lines came in.
    bool WaitForLines(size_t n, int ms = 5000) const
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return lines_.size() >= n; });
    }

private:
    class Thread : public QThread {
    public:
        explicit Thread(FakeCompanion& fake) : fake_(fake) {}
        void run() override
        {
            QLocalServer server;
            server.setSocketOptions(QLocalServer::UserAccessOption);
            const QString path = QString::fromStdString(fake_.path_);
            QLocalServer::removeServer(path);
            const bool ok = server.listen(path);
            QObject::connect(&server, &QLocalServer::newConnection, &server, [this, &server] {
                while (QLocalSocket* peer = server.nextPendingConnection()) {
                    QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
                    QObject::connect(peer, &QLocalSocket::readyRead, peer, [this, peer] { Read(peer); });
                }
            });
            {
                std::lock_guard lock(fake_.mutex_);
                fake_.listening_ = ok;
                fake_.ready_ = true;
            }
            fake_.changed_.notify_all();
            if (ok)
                exec();
            server.close();
        }

    private:
        void Read(QLocalSocket* peer)
        {
            while (peer->canReadLine()) {
                QByteArray line = peer->readLine();
                line.chop(1);
                {
                    std::lock_guard lock(fake_.mutex_);
                    fake_.lines_.push_back(line.toStdString());
                }
                fake_.changed_.notify_all();
                Answer(peer, line);
            }
        }
        void Answer(QLocalSocket* peer, const QByteArray& line)
        {
            switch (fake_.mode_) {
            case Mode::Silent: return;
            case Mode::Garbage: peer->write("window seven\n"); break;
            case Mode::EndlessLine: peer->write(QByteArray(256 * 1024, '7')); break;
            case Mode::Answer:
                if (line == "FIND Cardew")
                    peer->write(QByteArray::number(Window) + '\n');
                else if (line.startsWith("SHOW "))
                    peer->write("1\n");
                else if (!line.startsWith("POST "))
                    peer->write("0\n");
                break;
            }
            peer->flush();
        }
        FakeCompanion& fake_;
    };

    std::string path_;
    Mode mode_;
    std::unique_ptr<Thread> thread_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool ready_ = false;
    bool listening_ = false;
    std::vector<std::string> lines_;
};
