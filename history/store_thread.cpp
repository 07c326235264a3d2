#include "store_thread.h"

#include <QMetaObject>

#include <sys/resource.h>
#include <unistd.h>

namespace tastoro {

void yieldToWindows()
{
    // On Linux a thread has a nice value of its own; Qt's thread priorities
    // do not change it.
    constexpr int Nice = 10;
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), Nice);
}

StoreThread::StoreThread(QString folder, TrialStore::Options options)
    : context_(std::make_unique<QObject>()),
      store_(std::make_unique<TrialStore>(std::move(folder), std::move(options)))
{
    thread_.setObjectName(QStringLiteral("tastoro-history"));
    context_->moveToThread(&thread_);
    thread_.start();
    post([](TrialStore&) { yieldToWindows(); });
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
    QMetaObject::invokeMethod(context_.get(), [this, job = std::move(job)] { job(*store_); }, Qt::QueuedConnection);
}

void StoreThread::runAndWait(Job job)
{
    QMetaObject::invokeMethod(context_.get(), [this, &job] { job(*store_); }, Qt::BlockingQueuedConnection);
}

}  // namespace tastoro
