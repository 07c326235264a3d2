// The player the beat module hands the program: the calls come on the
// program's thread and are passed to the click stream on an audio thread of
// its own, so a busy window never delays a click.
#pragma once

#include "beat_sound.h"

#include <QObject>
#include <QThread>

namespace tastoro::beat {

class ClickStream;

class BeatPlayer : public QObject, public BeatSound {
    Q_OBJECT
public:
    BeatPlayer();
    ~BeatPlayer() override;

    void start(int tempoMs) override;
    void setTempo(int tempoMs) override;
    void setVolume(double volume) override;
    void setAccentEvery(int beats) override;
    void stop() override;
    void setNoteHandler(NoteHandler handler) override { noteHandler_ = std::move(handler); }

private:
    template <typename Call>
    void post(Call call);
    void unavailable(const QString& why);

    QThread thread_;
    ClickStream* stream_;
    NoteHandler noteHandler_;
    bool noted_ = false;
};

}  // namespace tastoro::beat
