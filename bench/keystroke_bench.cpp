// Cost of one keystroke through the real typing box: key press and release
// events sent to Edit2, through the key filter, the trial and the line edit;
// with the rhythm coach off (as it starts) and on (its mark and its beat,
// the sound through the real module where a sound server answers).
#include "Unit1.h"
#include "qt_bench_main.h"

#include <QApplication>
#include <QKeyEvent>
#include <QAction>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>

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
void typeStrokes(benchmark::State& state, bool repaint, bool coach = false)
{
    const int length = static_cast<int>(state.range(0));
    tastoro::FormServices services = tastoro::FormServices::system();
    services.history = nullptr;  // the completions here are not worth keeping
    // The coach's choices kept apart from the user's own.
    QTemporaryDir settingsDir;
    const QString settingsPath = settingsDir.filePath(QStringLiteral("tastoro.conf"));
    services.settings = [settingsPath] { return std::make_unique<QSettings>(settingsPath, QSettings::IniFormat); };
    tastoro::TForm1 form(std::move(services));
    form.show();
    if (coach) {
        form.findChild<QAction*>(QStringLiteral("BeatAction"))->trigger();
        if (!form.coach()) {
            state.SkipWithError("the coach did not start");
            return;
        }
    }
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

void BM_KeystrokeWithCoach(benchmark::State& state)
{
    typeStrokes(state, false, true);
}
void BM_KeystrokeWithCoachAndRepaint(benchmark::State& state)
{
    typeStrokes(state, true, true);
}

BENCHMARK(BM_KeystrokeThroughTypingBox)
    ->Arg(60)
    ->Arg(1'000)
    ->Arg(strokes + 1)
    ->Iterations(strokes)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeWithRepaint)->Arg(60)->Arg(strokes + 1)->Iterations(strokes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeWithCoach)->Arg(60)->Arg(1'000)->Iterations(strokes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeWithCoachAndRepaint)->Arg(60)->Iterations(strokes)->Unit(benchmark::kMicrosecond);

}  // namespace

TASTORO_QT_BENCHMARK_MAIN()
