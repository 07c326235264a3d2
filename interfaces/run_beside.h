// Work beside the window. Everything long that does not go through the
// store's own connection (an export, the figures per key and pair, the
// weakest pairs, a dictionary, a text file) runs on Qt's global thread pool;
// its result comes back on the program's main thread and is handed to
// `done` only while `context` still exists. Cancelling is the work's own
// business: it polls a flag it shares with whoever may cancel it.
//
// The store keeps a thread of its own (store_thread.h) because its one
// connection must stay on one thread; nothing else starts a thread.
#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <memory>
#include <type_traits>
#include <utility>

namespace tastoro {

namespace beside_detail {

// A long export must not hold up a dictionary being read, so the pool has
// room for a few jobs even on a machine with one or two processors.
inline QThreadPool& pool()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    constexpr int AtLeast = 4;
    if (pool->maxThreadCount() < AtLeast)
        pool->setMaxThreadCount(std::max(AtLeast, QThread::idealThreadCount()));
    return *pool;
}

}  // namespace beside_detail

// `done` goes to the main thread with the result and is dropped there, not
// on the pool's thread, since what it holds may belong to the main thread;
// only a program already ending drops it where the work ran.
template <typename Work, typename Done>
void runBeside(QObject* context, Work work, Done done)
{
    using Result = std::invoke_result_t<Work&>;
    // Shared pointers, so that neither needs to be copyable.
    auto task = std::make_shared<Work>(std::move(work));
    auto reply = std::make_shared<Done>(std::move(done));
    QPointer<QObject> guard(context);
    beside_detail::pool().start([task = std::move(task), reply = std::move(reply), guard]() mutable {
        if constexpr (std::is_void_v<Result>) {
            (*task)();
            task.reset();
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    app,
                    [reply = std::move(reply), guard] {
                    if (guard)
                        (*reply)();
                    },
                    Qt::QueuedConnection);
        } else {
            auto result = std::make_shared<Result>((*task)());
            task.reset();
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    app,
                    [reply = std::move(reply), guard, result] {
                    if (guard)
                        (*reply)(std::move(*result));
                    },
                    Qt::QueuedConnection);
        }
    });
}

}  // namespace tastoro
