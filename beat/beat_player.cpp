/*
 * Turns each control call into a closure queued on the stream's thread, so callers do not wait and
 * the calls run in the order posted. Failures come back as a signal, and the first one is passed
 * to the note handler.
 */
#include "beat_player.h"

#include "click_stream.h"

namespace tastoro::beat {

BeatPlayer::BeatPlayer() : stream_(new ClickStream)
{
    thread_.setObjectName(QStringLiteral("tastoro beat"));
    stream_->moveToThread(&thread_);
    // Emitted on the audio thread for an object of another thread, so the automatic connection
    // queues it and the handler runs on the player's thread.
    connect(stream_, &ClickStream::unavailable, this, &BeatPlayer::unavailable);
    thread_.start(QThread::TimeCriticalPriority);
}

BeatPlayer::~BeatPlayer()
{
    // The sink is made on the audio thread and must go there too.
    const auto deleteStream = [stream = stream_] { delete stream; };
    // Waits for the calls posted earlier and then the delete; the event loop must still be
    // running, so quit() comes after.
    QMetaObject::invokeMethod(stream_, deleteStream, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

template <typename Call>
void BeatPlayer::post(Call call)
{
    // Runs after post() has returned, so it captures copies, not references.
    const auto onStream = [stream = stream_, call] { call(*stream); };
    QMetaObject::invokeMethod(stream_, onStream, Qt::QueuedConnection);
}

void BeatPlayer::start(int tempoMs)
{
    post([tempoMs](ClickStream& stream) { stream.start(tempoMs); });
}

void BeatPlayer::setTempo(int tempoMs)
{
    post([tempoMs](ClickStream& stream) { stream.setTempo(tempoMs); });
}

void BeatPlayer::setVolume(double volume)
{
    post([volume](ClickStream& stream) { stream.setVolume(volume); });
}

void BeatPlayer::setAccentEvery(int beats)
{
    post([beats](ClickStream& stream) { stream.setAccentEvery(beats); });
}

void BeatPlayer::stop()
{
    post([](ClickStream& stream) { stream.stop(); });
}

void BeatPlayer::unavailable(const QString& why)
{
    if (noted_)
        return;
    noted_ = true;
    if (noteHandler_)
        noteHandler_(why);
}

}  // namespace tastoro::beat
