// Opens the history window from the main window, as Ctrl+H does, on
// whatever screen and scale the platform gives, and prints where it opened
// and whether each of its controls can be brought into view:
//   available x y w h
//   window x y w h          (the frame, in the screen's logical pixels)
//   control NAME w h SEENW SEENH   (its size, and how much of it shows once
//                                  scrolled to)
#include "Unit1.h"
#include "history_window.h"
#include "windowed_history.h"

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace tastoro;

namespace {

void print(const char* what, const QRect& r)
{
    std::printf("%s %d %d %d %d\n", what, r.x(), r.y(), r.width(), r.height());
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    auto history = std::make_shared<WindowedHistory>(dir.path());
    FormServices services = FormServices::system();
    services.history = history;
    TForm1 form(std::move(services));
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    HistoryWindow* window = history->showWindow(&form);
    if (!QTest::qWaitForWindowExposed(window))
        return 1;
    QTest::qWait(50);

    print("available", window->screen()->availableGeometry());
    print("window", window->frameGeometry());
    auto* scroll = window->findChild<QScrollArea*>(QStringLiteral("HistoryScroll"));
    for (const char* name : {"TrialsTable", "HistoryTabs", "ExportSelectedButton", "ExportAllButton",
                             "DeleteSelectedButton", "DeleteAllButton", "CloseButton", "HistoryStatus"}) {
        auto* control = window->findChild<QWidget*>(QLatin1String(name));
        if (!control)
            return 2;
        if (scroll->isAncestorOf(control))
            scroll->ensureWidgetVisible(control, 0, 0);
        QApplication::processEvents();
        const QRect inWindow(control->mapTo(window, QPoint(0, 0)), control->size());
        const QWidget* viewport = scroll->viewport();
        const QRect shown = scroll->isAncestorOf(control)
                                ? QRect(viewport->mapTo(window, QPoint(0, 0)), viewport->size())
                                : window->rect();
        const QRect seen = inWindow & shown & window->rect();
        std::printf("control %s %d %d %d %d\n", name, control->width(), control->height(), seen.width(), seen.height());
    }
    return 0;
}
