// How far a long piece of work beside the window has got, and the request
// to stop it: written by the work's thread, read and set by the window's.
#pragma once

#include <QtGlobal>

#include <atomic>

namespace tastoro {

struct TaskProgress {
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
    std::atomic<bool> cancelled{false};
};

}  // namespace tastoro
