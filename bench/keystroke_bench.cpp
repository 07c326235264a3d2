// Cost of one keystroke through the real typing box: key press and release
// events sent to Edit2, through the key filter, the trial and the line edit.
#include "Unit1.h"
#include "qt_bench_main.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <benchmark/benchmark.h>

namespace {

void sendStroke(QWidget* box, Qt::Key key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(box, &press);
    QApplication::sendEvent(box, &release);
}

constexpr int strokes = 10'000;

// Strokes into trials over a line of state.range(0) characters; every stroke
// is accepted, and the completion at the end of each line is not timed.
void typeStrokes(benchmark::State& state, bool repaint)
{
    const int length = static_cast<int>(state.range(0));
    tastoro::FormServices services = tastoro::FormServices::system();
    services.history = nullptr;  // the completions here are not worth keeping
    tastoro::TForm1 form(std::move(services));
    form.show();
    auto* box = form.findChild<QLineEdit*>(QStringLiteral("Edit2"));
    form.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QString(length, QLatin1Char('a')));
    int typed = 0;
    for (auto _ : state) {
        if (typed == length - 1) {
            state.PauseTiming();
            sendStroke(box, Qt::Key_A, QStringLiteral("a"));
            QApplication::processEvents();
            typed = 0;
            state.ResumeTiming();
        }
        sendStroke(box, Qt::Key_A, QStringLiteral("a"));
        ++typed;
        if (repaint)
            box->repaint();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_KeystrokeThroughTypingBox(benchmark::State& state)
{
    typeStrokes(state, false);
}
void BM_KeystrokeWithRepaint(benchmark::State& state)
{
    typeStrokes(state, true);
}

BENCHMARK(BM_KeystrokeThroughTypingBox)
    ->Arg(60)
    ->Arg(1'000)
    ->Arg(strokes + 1)
    ->Iterations(strokes)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeWithRepaint)->Arg(60)->Arg(strokes + 1)->Iterations(strokes)->Unit(benchmark::kMicrosecond);

}  // namespace

TASTORO_QT_BENCHMARK_MAIN()
