/*
 * Runs jobs on a TrialStore in a worker thread by queueing them as calls to context_, an object
 * moved to that thread, whose event loop takes them in turn.
 */
#include "store_thread.h"

#include <QMetaObject>

namespace tastoro {

StoreThread::StoreThread(QString folder, TrialStore::Options options)
    : context_(std::make_unique<QObject>()), store_(std::make_unique<TrialStore>(std::move(folder), std::move(options)))
{
    thread_.setObjectName(QStringLiteral("tastoro-history"));
    context_->moveToThread(&thread_);
    thread_.start();
}

StoreThread::~StoreThread()
{
    // The connection is closed in the thread that used it.
    runAndWait([this](TrialStore&) {
        store_.reset();
        context_.release()->deleteLater();
    });
    thread_.quit();
    thread_.wait();
}

void StoreThread::post(Job job)
{
    QMetaObject::invokeMethod(
        context_.get(), [this, job = std::move(job)] { job(*store_); }, Qt::QueuedConnection);
}

// job can be captured by reference because the caller blocks until it has run. Calling this from
// within a job would deadlock.
void StoreThread::runAndWait(Job job)
{
    QMetaObject::invokeMethod(
        context_.get(), [this, &job] { job(*store_); }, Qt::BlockingQueuedConnection);
}

}  // namespace tastoro
