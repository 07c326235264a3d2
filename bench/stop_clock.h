// Where the start-up probes stop the clock. By default in the event loop's
// first pass after show(): the window has been asked to map, and nothing has
// painted yet. With --painted, once the window has painted for the first
// time: Qt paints all of a window's widgets in one pass and flushes them
// together, so a call queued from the first paint event runs after all of
// them.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstring>

namespace tastoro::bench {

inline void quitOnceStarted(QWidget& window, int argc, char* argv[])
{
    const bool painted = argc > 1 && std::strcmp(argv[1], "--painted") == 0;
    if (!painted) {
        QTimer::singleShot(0, qApp, &QApplication::quit);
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
                QTimer::singleShot(0, qApp, &QApplication::quit);
            }
            return false;
        }
    };
    qApp->installEventFilter(new FirstPaint(&window));
}

}  // namespace tastoro::bench
