#include "platform/win/Tone.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QByteArray>
#include <QCoreApplication>
#include <QIODevice>
#include <QMediaDevices>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

constexpr int SampleRate = 44100;
constexpr double Amplitude = 0.3 * 32767;
constexpr int FadeSamples = SampleRate / 200;  // 5 ms in and out, so the tone does not click

// One audio output for the program's life, fed in push mode: tones asked for
// in a row play one after another. A child of the application, so it goes
// before Qt does.
class TonePlayer : public QObject {
public:
    explicit TonePlayer(QObject* parent) : QObject(parent)
    {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return;
        QAudioFormat format;
        format.setSampleRate(SampleRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        if (!device.isFormatSupported(format))
            return;
        sink_ = new QAudioSink(device, format, this);
        sink_->setBufferSize(SampleRate * 2 * 2);  // two seconds of tones
        io_ = sink_->start();
    }

    void Play(DWORD frequency, DWORD durationMs)
    {
        if (!io_ || frequency == 0 || durationMs == 0)
            return;
        const int count = static_cast<int>(std::min<uint64_t>(uint64_t(SampleRate) * durationMs / 1000, SampleRate * 2));
        QByteArray pcm(count * 2, Qt::Uninitialized);
        auto* samples = reinterpret_cast<int16_t*>(pcm.data());
        for (int i = 0; i < count; ++i) {
            const double fade = std::min({1.0, double(i) / FadeSamples, double(count - 1 - i) / FadeSamples});
            samples[i] = static_cast<int16_t>(
                Amplitude * fade * std::sin(2 * std::numbers::pi * double(frequency) * i / SampleRate));
        }
        const qint64 room = sink_->bytesFree();
        io_->write(pcm.constData(), std::min<qint64>(pcm.size(), room));
    }

private:
    QAudioSink* sink_ = nullptr;
    QIODevice* io_ = nullptr;
};

TonePlayer* Player()
{
    static TonePlayer* player = new TonePlayer(QCoreApplication::instance());
    return player;
}

}  // namespace

void PlayTone(DWORD frequency, DWORD durationMs)
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return;
    // The audio output lives on the main thread; other threads hand the tone over.
    if (QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(app, [frequency, durationMs] { PlayTone(frequency, durationMs); },
                                  Qt::QueuedConnection);
        return;
    }
    Player()->Play(frequency, durationMs);
}
