// Completion through the real window: the key-up that ends a trial of n
// characters, with both panels and the interval table filled and the window
// repainted, so the figures are on screen when the clock stops.
#include "Unit1.h"
#include "qt_bench_main.h"
#include "xp_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <benchmark/benchmark.h>

namespace {

using namespace tastoro;

void BM_CompletionShown(benchmark::State& state)
{
    const int length = static_cast<int>(state.range(0));
    ClockMs now = 0;
    FormServices services = FormServices::system();
    services.clock = [&now] { return now += 90 + (now * 7) % 120; };
    services.history = nullptr;  // saving is timed in history_bench
    TForm1 form(std::move(services));
    form.show();
    QApplication::processEvents();

    QString line;
    for (int i = 0; i < length; ++i)
        line += QChar(u'а' + i % 32);
    form.Edit1->setText(line);
    const QList<uint> chars = line.toUcs4();

    for (auto _ : state) {
        state.PauseTiming();
        // The handlers directly: typing the text into the box would time
        // the line edit, which the keystroke benchmark covers.
        form.Edit2KeyDown();
        for (uint c : chars) {
            char32_t key = c;
            form.Edit2KeyPress(key);
        }
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("а"));
        state.ResumeTiming();
        QApplication::sendEvent(form.Edit2, &release);
        form.repaint();
    }
    state.SetComplexityN(length);
}
BENCHMARK(BM_CompletionShown)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

TASTORO_QT_BENCHMARK_MAIN()
