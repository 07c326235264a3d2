// The beat's sound as a plug-in the program loads the first time the beat
// is switched on, so that Qt Multimedia is never loaded at start-up.
#include "beat_player.h"

#include <QObject>

namespace tastoro::beat {

class BeatModule : public QObject, public BeatSoundFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TASTORO_BEAT_SOUND_IID)
    Q_INTERFACES(tastoro::BeatSoundFactory)
public:
    BeatSound* createBeatSound() override { return new BeatPlayer; }
};

}  // namespace tastoro::beat

#include "beat_module.moc"
