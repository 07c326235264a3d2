// The beat's sound, loaded on first use: the beat module (Qt Multimedia and
// its audio thread) is loaded the first time the beat starts, never during
// start-up. Volume and accent set before then are kept and handed over. A
// missing module, or one of another version, is told once by the note and
// leaves the beat silent; nothing else changes.
#pragma once

#include "beat_sound.h"

#include <QCoreApplication>
#include <QString>

#include <memory>

namespace tastoro {

class LazyBeat : public BeatSound {
    Q_DECLARE_TR_FUNCTIONS(LazyBeat)
public:
    explicit LazyBeat(QString modulePath);
    ~LazyBeat() override;

    // Where the program's module lies, relative to the program.
    static QString defaultModulePath();

    void start(int tempoMs) override;
    void setTempo(int tempoMs) override;
    void setVolume(double volume) override;
    void setAccentEvery(int beats) override;
    void stop() override;
    void setNoteHandler(NoteHandler handler) override;

    // Whether the module is loaded (for tests of what start-up loads).
    bool loaded() const { return sound_ != nullptr; }

private:
    BeatSound* load();

    QString modulePath_;
    std::unique_ptr<BeatSound> sound_;
    bool failed_ = false;
    double volume_ = 1.0;
    int accentEvery_ = 4;
    NoteHandler noteHandler_;
};

}  // namespace tastoro
