// Where the start-up probes stop the clock. By default in the event loop's
// first pass after show(): the window has been asked to map, and nothing has
// painted yet. With --painted, once the window has painted for the first
// time: Qt paints all of a window's widgets in one pass and flushes them
// together, so a call queued from the first paint event runs after all of
// them. The moment is printed as "stopped NANOSECONDS" on the wall clock
// (the one `date +%s%N` reads), so that the benchmark does not count the
// window's destruction and the process's exit as start-up.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace tastoro::bench {

inline void stopClockAndQuit()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::printf("stopped %lld\n", static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec);
    std::fflush(stdout);
    QApplication::quit();
}

inline void quitOnceStarted(QWidget& window, int argc, char* argv[])
{
    const bool painted = argc > 1 && std::strcmp(argv[1], "--painted") == 0;
    if (!painted) {
        QTimer::singleShot(0, qApp, &stopClockAndQuit);
        return;
    }
    struct FirstPaint : QObject {
        QWidget* window;
        explicit FirstPaint(QWidget* shown) : QObject(shown), window(shown) {}
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && watched->isWidgetType()
                && static_cast<QWidget*>(watched)->window() == window) {
                qApp->removeEventFilter(this);
                QTimer::singleShot(0, qApp, &stopClockAndQuit);
            }
            return false;
        }
    };
    qApp->installEventFilter(new FirstPaint(&window));
}

}  // namespace tastoro::bench
