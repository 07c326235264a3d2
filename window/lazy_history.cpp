/*
 * Passes history calls on to an object made by a plugin, which load() brings in at the first call
 * that needs it. The current profile and the coach switch are kept here and handed over at that
 * moment, so setting them loads nothing. If loading fails, requests with a reply get an empty one
 * and the others do nothing. In the other direction, the plugin's object reports to this one,
 * which forwards to listener_ if one is set.
 */
#include "lazy_history.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonObject>
#include <QPluginLoader>

namespace tastoro {

LazyHistory::LazyHistory(QString folder, QString modulePath)
    : folder_(std::move(folder)), modulePath_(std::move(modulePath))
{}

// The module stays loaded to the end: the history's code is in it.
LazyHistory::~LazyHistory() = default;

QString LazyHistory::defaultModulePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(TASTORO_HISTORY_MODULE));
}

TrialHistory* LazyHistory::load()
{
    // A failure is final for this object: later calls get null at once, so the note below is given
    // once.
    if (history_ || failed_)
        return history_.get();
    QPluginLoader loader(modulePath_);
    // The id is read from the file before any of its code runs: a module of
    // another version is never even initialised.
    const QString iid = loader.metaData().value(QLatin1String("IID")).toString();
    QString why;
    // Stays null on each way to fail: no readable id, a wrong id, or an instance that is not this
    // factory. One check below then handles them together.
    TrialHistoryFactory* factory = nullptr;
    if (iid.isEmpty()) {
        why = loader.errorString();
    } else if (iid != QLatin1String(TASTORO_TRIAL_HISTORY_IID)) {
        why = tr("модуль %1 другой версии").arg(QDir::toNativeSeparators(modulePath_));
    } else if (!(factory = qobject_cast<TrialHistoryFactory*>(loader.instance()))) {
        why = loader.errorString();
    }
    if (!factory) {
        failed_ = true;
        while (why.endsWith(QLatin1Char('.')))
            why.chop(1);
        notice(tr("История испытаний не сохраняется: %1.").arg(why));
        return nullptr;
    }
    history_.reset(factory->createHistory(folder_));
    // Comes before the calls below, so any note they raise already has a way out. The history
    // points at this object, not at listener_, so a listener changed later needs no handover.
    history_->setListener(this);
    // Passed on only if one was set; coachOn_ has a default and is handed over regardless.
    if (currentProfile_)
        history_->setCurrentProfile(*currentProfile_);
    history_->setCoachOn(coachOn_);
    return history_.get();
}

void LazyHistory::record(TrialRecord trial)
{
    // Without the module the trial is dropped here.
    if (TrialHistory* history = load())
        history->record(std::move(trial));
}

void LazyHistory::openWindow(QWidget* owner)
{
    if (TrialHistory* history = load())
        history->openWindow(owner);
}

void LazyHistory::showRhythm(const TrialRecord& trial, QWidget* owner)
{
    if (TrialHistory* history = load())
        history->showRhythm(trial, owner);
}

void LazyHistory::weakestPairs(int count, QObject* context, PairsReply done)
{
    // done is moved from in the first branch only, so the other can still call it. That reply
    // comes before this method returns, and context plays no part in it.
    if (TrialHistory* history = load())
        history->weakestPairs(count, context, std::move(done));
    else if (done)
        done({});
}

void LazyHistory::setCurrentProfile(std::int64_t id)
{
    // The last id set before loading wins: after 3 and then 5, load() hands over 5.
    currentProfile_ = id;
    if (history_)
        history_->setCurrentProfile(id);
}

void LazyHistory::profiles(QObject* context, ProfilesReply done)
{
    // The fallback is an explicit nullopt: no list at all, rather than a list with nothing in it.
    if (TrialHistory* history = load())
        history->profiles(context, std::move(done));
    else if (done)
        done(std::nullopt);
}

void LazyHistory::addProfile(const QString& name, QObject* context, ProfileEditReply done)
{
    if (TrialHistory* history = load())
        history->addProfile(name, context, std::move(done));
    else if (done)
        done({});
}

void LazyHistory::renameProfile(std::int64_t id, const QString& name, QObject* context, ProfileEditReply done)
{
    if (TrialHistory* history = load())
        history->renameProfile(id, name, context, std::move(done));
    else if (done)
        done({});
}

void LazyHistory::deleteProfile(std::int64_t id, std::optional<std::int64_t> moveTo, QObject* context,
                                ProfileEditReply done)
{
    if (TrialHistory* history = load())
        history->deleteProfile(id, moveTo, context, std::move(done));
    else if (done)
        done({});
}

void LazyHistory::recentSteps(std::int64_t profile, int days, QObject* context, StepsReply done)
{
    if (TrialHistory* history = load())
        history->recentSteps(profile, days, context, std::move(done));
    else if (done)
        done({});
}

void LazyHistory::typistTempo(QObject* context, TempoReply done)
{
    if (TrialHistory* history = load())
        history->typistTempo(context, std::move(done));
    else if (done)
        done({});
}

void LazyHistory::setCoachOn(bool on)
{
    coachOn_ = on;
    if (history_)
        history_->setCoachOn(on);
}

void LazyHistory::coachSwitchRequested(bool on)
{
    if (listener_)
        listener_->coachSwitchRequested(on);
}

void LazyHistory::notice(const QString& text)
{
    if (listener_)
        listener_->notice(text);
}

void LazyHistory::practiceRequested(PracticeKind kind)
{
    // With no listener the request is dropped, not queued.
    if (listener_)
        listener_->practiceRequested(kind);
}

void LazyHistory::drillRequested(const std::u32string& chosen)
{
    if (listener_)
        listener_->drillRequested(chosen);
}

}  // namespace tastoro
