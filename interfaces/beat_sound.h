// The sound of the beat as the program sees it. The player (Qt Multimedia,
// its own audio thread) lives in a module the program loads the first time
// the beat is switched on, so with the beat off nothing of it is loaded;
// this header is all the program and the module share.
#pragma once

#include <QtPlugin>

#include <functional>

class QString;

namespace tastoro {

class BeatSound {
public:
    // A sentence for the user, on the program's main thread.
    using NoteHandler = std::function<void(const QString&)>;

    virtual ~BeatSound() = default;

    // Starts the clicks afresh: the first one as soon as the sound system
    // can play it, then one every `tempoMs` (60 to 1000; others are brought
    // into that range), placed by sample count. Restarts a running beat.
    virtual void start(int tempoMs) = 0;
    // A new tempo from the next beat: the click already due keeps its place.
    virtual void setTempo(int tempoMs) = 0;
    // From 0 (silent, the beat still runs) to 1.
    virtual void setVolume(double volume) = 0;
    // Every `beats`th click from the first is accented; 0: none (4 unless set).
    virtual void setAccentEvery(int beats) = 0;
    virtual void stop() = 0;

    // Told once, when the clicks cannot be heard (no sound device, no sound
    // server, the module or Qt Multimedia missing). Nothing else changes:
    // the calls above go on being accepted and do nothing audible.
    virtual void setNoteHandler(NoteHandler handler) = 0;
};

// What the beat module exports: its plug-in instance makes the player.
class BeatSoundFactory {
public:
    virtual ~BeatSoundFactory() = default;
    // A stopped player, owned by the caller, on the caller's thread.
    virtual BeatSound* createBeatSound() = 0;
};

}  // namespace tastoro

// The version in the id changes whenever either class above does: the
// program refuses a module built against another version of them.
#define TASTORO_BEAT_SOUND_IID "org.tastoro.Tastoro.BeatSoundFactory/1"
Q_DECLARE_INTERFACE(tastoro::BeatSoundFactory, TASTORO_BEAT_SOUND_IID)
