#include "lazy_history.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QTimer>

namespace tastoro {

namespace {

using CreateHistory = HistorySink* (*)(const QString* folder);

}  // namespace

LazyHistory::LazyHistory(QString folder, QString modulePath)
    : folder_(std::move(folder)), modulePath_(std::move(modulePath))
{
}

// The module stays loaded to the end: the history's code is in it.
LazyHistory::~LazyHistory() = default;

QString LazyHistory::defaultModulePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(TASTORO_HISTORY_MODULE));
}

HistorySink* LazyHistory::load()
{
    if (history_ || failed_)
        return history_.get();
    QLibrary module(modulePath_);
    const auto create = reinterpret_cast<CreateHistory>(module.resolve("tastoroCreateHistory"));
    if (!create) {
        failed_ = true;
        if (onNotice)
            onNotice(tr("История испытаний не сохраняется: %1.").arg(module.errorString()));
        return nullptr;
    }
    history_.reset(create(&folder_));
    history_->onNotice = [this](const QString& text) {
        if (onNotice)
            onNotice(text);
    };
    return history_.get();
}

void LazyHistory::record(TrialRecord trial)
{
    waiting_.push_back(std::move(trial));
    // The module loads on the next turn of the event loop, after the
    // results have been painted.
    QTimer::singleShot(0, this, &LazyHistory::handOver);
}

void LazyHistory::handOver()
{
    if (waiting_.empty() || !load())
        return;
    for (TrialRecord& trial : waiting_)
        history_->record(std::move(trial));
    waiting_.clear();
}

void LazyHistory::openWindow(QWidget* owner)
{
    handOver();
    if (HistorySink* history = load())
        history->openWindow(owner);
}

void LazyHistory::showRhythm(const TrialRecord& trial, QWidget* owner)
{
    handOver();
    if (HistorySink* history = load())
        history->showRhythm(trial, owner);
}

}  // namespace tastoro
