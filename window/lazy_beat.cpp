/*
 * Stands in for the real beat sound and forwards calls to it once its plugin is loaded. start() is
 * the one call that loads; the setters for volume, accent and note handler keep their values so
 * that load() can pass them on. A failed load is remembered, so later starts stay silent without
 * another try.
 */
#include "lazy_beat.h"

#include <QDir>
#include <QJsonObject>
#include <QPluginLoader>

namespace tastoro {

LazyBeat::LazyBeat(QString modulePath) : modulePath_(std::move(modulePath))
{}

// The module stays loaded to the end: the player's code is in it.
LazyBeat::~LazyBeat() = default;

QString LazyBeat::defaultModulePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(TASTORO_BEAT_MODULE));
}

BeatSound* LazyBeat::load()
{
    if (sound_ || failed_)
        return sound_.get();
    // The loader may go out of scope here: destroying it does not unload the plugin, and nothing
    // calls unload().
    QPluginLoader loader(modulePath_);
    // The id is read before any of the module's code runs.
    const QString iid = loader.metaData().value(QLatin1String("IID")).toString();
    QString why;
    BeatSoundFactory* factory = nullptr;
    if (iid.isEmpty()) {
        why = loader.errorString();
    } else if (iid != QLatin1String(TASTORO_BEAT_SOUND_IID)) {
        why = tr("модуль %1 другой версии").arg(QDir::toNativeSeparators(modulePath_));
    } else if (!(factory = qobject_cast<BeatSoundFactory*>(loader.instance()))) {
        why = loader.errorString();
    }
    if (!factory) {
        failed_ = true;
        // The note adds its own full stop, so an error text ending in one or more dots loses them
        // first.
        while (why.endsWith(QLatin1Char('.')))
            why.chop(1);
        if (noteHandler_)
            noteHandler_(tr("Звук ритма недоступен: %1. Ритм показывается только на экране.").arg(why));
        return nullptr;
    }
    sound_.reset(factory->createBeatSound());
    sound_->setNoteHandler(noteHandler_);
    sound_->setVolume(volume_);
    sound_->setAccentEvery(accentEvery_);
    return sound_.get();
}

void LazyBeat::start(int tempoMs)
{
    if (BeatSound* sound = load())
        sound->start(tempoMs);
}

void LazyBeat::setTempo(int tempoMs)
{
    // Not kept while there is no sound, since start() brings its own tempo.
    if (sound_)
        sound_->setTempo(tempoMs);
}

void LazyBeat::setVolume(double volume)
{
    volume_ = volume;
    if (sound_)
        sound_->setVolume(volume);
}

void LazyBeat::setAccentEvery(int beats)
{
    accentEvery_ = beats;
    if (sound_)
        sound_->setAccentEvery(beats);
}

void LazyBeat::stop()
{
    if (sound_)
        sound_->stop();
}

void LazyBeat::setNoteHandler(NoteHandler handler)
{
    noteHandler_ = std::move(handler);
    if (sound_)
        sound_->setNoteHandler(noteHandler_);
}

}  // namespace tastoro
