// The audio thread's side of the beat: the sound sink, and the device it
// pulls the clicks from. Everything here lives and runs on that thread; the
// player reaches it by queued calls only.
#pragma once

#include "click_track.h"

#include <QIODevice>
#include <QObject>

#include <memory>
#include <optional>
#include <vector>

class QAudioSink;

namespace tastoro::beat {

// What the sink reads: as many frames of the click track as it asks for,
// never fewer, so the stream never runs dry of its own accord.
class ClickDevice : public QIODevice {
    Q_OBJECT
public:
    explicit ClickDevice(ClickTrack& track, QObject* parent = nullptr);
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    ClickTrack& track_;
    std::vector<std::int16_t> block_;
};

class ClickStream : public QObject {
    Q_OBJECT
public:
    ClickStream();
    ~ClickStream() override;

    void start(int tempoMs);
    void setTempo(int tempoMs);
    void setVolume(double volume);
    void setAccentEvery(int beats);
    void stop();

signals:
    // Why the clicks cannot be heard, as a sentence for the user.
    void unavailable(const QString& why);

private:
    bool open();
    void close();

    std::optional<ClickTrack> track_;
    std::unique_ptr<ClickDevice> device_;
    std::unique_ptr<QAudioSink> sink_;
    double volume_ = 1.0;
    int accentEvery_ = kDefaultAccentEvery;
};

}  // namespace tastoro::beat
