#include "click_stream.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

#include <algorithm>
#include <cstring>

namespace tastoro::beat {

namespace {

// How far the sound system's buffer reaches ahead. Long enough that a thread
// (ours or the sound server's) kept waiting by a busy machine still fills it
// in time: a shortfall drops or moves clicks. Measured under a load of 13 on
// 2 CPUs: 100 ms moved clicks, 250 ms dropped one now and then. Short enough
// that the first click follows the start soon.
constexpr int kBufferMs = 400;
constexpr int kBytesPerSample = 2;

QString unheard(const QString& why)
{
    return ClickStream::tr("Звук ритма недоступен: %1. Ритм показывается только на экране.").arg(why);
}

}  // namespace

ClickDevice::ClickDevice(ClickTrack& track, QObject* parent) : QIODevice(parent), track_(track)
{}

qint64 ClickDevice::bytesAvailable() const
{
    // The track is endless; this is only how much one read may take.
    return (qint64{1} << 20) + QIODevice::bytesAvailable();
}

qint64 ClickDevice::readData(char* data, qint64 maxSize)
{
    const qint64 frameBytes = qint64{kBytesPerSample} * track_.channels();
    const qint64 bytes = maxSize / frameBytes * frameBytes;
    block_.resize(static_cast<std::size_t>(bytes / kBytesPerSample));
    track_.fill(block_);
    std::memcpy(data, block_.data(), static_cast<std::size_t>(bytes));
    return bytes;
}

qint64 ClickDevice::writeData(const char*, qint64)
{
    return -1;
}

ClickStream::ClickStream() = default;

ClickStream::~ClickStream()
{
    close();
}

bool ClickStream::open()
{
    if (sink_)
        return true;
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull()) {
        emit unavailable(unheard(tr("нет устройства вывода звука")));
        return false;
    }
    // The output's own rate, so the server does not resample the clicks.
    const QAudioFormat preferred = output.preferredFormat();
    QAudioFormat format;
    format.setSampleRate(preferred.sampleRate() > 0 ? preferred.sampleRate() : 48000);
    format.setChannelCount(std::clamp(preferred.channelCount(), 1, 2));
    format.setSampleFormat(QAudioFormat::Int16);
    if (!output.isFormatSupported(format)) {
        emit unavailable(unheard(tr("устройство вывода звука не принимает звук Tastoro")));
        return false;
    }
    track_.emplace(format.sampleRate(), format.channelCount());
    track_->setVolume(volume_);
    track_->setAccentEvery(accentEvery_);
    device_ = std::make_unique<ClickDevice>(*track_);
    device_->open(QIODevice::ReadOnly);
    sink_ = std::make_unique<QAudioSink>(output, format);
    sink_->setBufferSize(format.bytesForDuration(qint64{kBufferMs} * 1000));
    // Queued: a sink that fails while playing (the server gone) must not be
    // deleted inside its own signal.
    const auto stopped = [this](QAudio::State state) {
        if (state != QAudio::StoppedState || !sink_ || sink_->error() == QAudio::NoError)
            return;
        close();
        emit unavailable(unheard(tr("устройство вывода звука перестало отвечать")));
    };
    connect(sink_.get(), &QAudioSink::stateChanged, this, stopped, Qt::QueuedConnection);
    sink_->start(device_.get());
    if (sink_->error() != QAudio::NoError) {
        close();
        emit unavailable(unheard(tr("устройство вывода звука не открывается")));
        return false;
    }
    return true;
}

void ClickStream::close()
{
    if (sink_) {
        sink_->disconnect(this);
        sink_->stop();
    }
    sink_.reset();
    device_.reset();
    track_.reset();
}

void ClickStream::start(int tempoMs)
{
    if (open())
        track_->start(tempoMs);
}

void ClickStream::setTempo(int tempoMs)
{
    if (track_)
        track_->setTempo(tempoMs);
}

void ClickStream::setVolume(double volume)
{
    volume_ = volume;
    if (track_)
        track_->setVolume(volume);
}

void ClickStream::setAccentEvery(int beats)
{
    accentEvery_ = beats;
    if (track_)
        track_->setAccentEvery(beats);
}

void ClickStream::stop()
{
    close();
}

}  // namespace tastoro::beat
