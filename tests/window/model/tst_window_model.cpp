// Model-based random test of the main window. Long seeded streams of key,
// input-method, mouse, focus, reference-line and clock events drive a real
// TForm1; after every event the window is compared with a small reference
// model of the trial, written from the behaviour the program promises rather
// than from the engine. A failing stream is shrunk to a short one and printed.
//
// The parts: event.h (what a stream is made of), model.h (the reference
// model and its rules), generator.h (the random streams), runner.h (replays
// a stream on the window and the model and compares them), shrinker.h.
//
// TASTORO_MODEL_SEED            seeds to run, comma-separated (default 20240601)
// TASTORO_MODEL_EVENTS          events per seed (default 20000)
// TASTORO_MODEL_SHRINK_SECONDS  time allowed for shrinking a failure (default 120)
#include "event.h"
#include "generator.h"
#include "model.h"
#include "runner.h"
#include "shrinker.h"

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace window_model;

namespace {

std::vector<std::uint64_t> seedsFromEnvironment()
{
    const QByteArray value = qgetenv("TASTORO_MODEL_SEED");
    std::vector<std::uint64_t> seeds;
    for (const QByteArray& part : value.split(',')) {
        bool ok = false;
        const std::uint64_t seed = part.trimmed().toULongLong(&ok);
        if (ok)
            seeds.push_back(seed);
    }
    if (seeds.empty())
        seeds.push_back(20240601);
    return seeds;
}

qint64 numberFromEnvironment(const char* name, qint64 fallback)
{
    bool ok = false;
    const qint64 value = qEnvironmentVariable(name).toLongLong(&ok);
    return ok && value >= 0 ? value : fallback;
}

QtMessageHandler testlibHandler = nullptr;

// The offscreen platform warns each time the error box is shown.
void withoutSizeHintWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("propagateSizeHints")))
        return;
    testlibHandler(type, context, message);
}

}  // namespace

class WindowModelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testlibHandler = qInstallMessageHandler(withoutSizeHintWarnings); }
    void cleanupTestCase() { qInstallMessageHandler(testlibHandler); }

    // Closing the window takes the focus from the typing box while the
    // window is being destroyed; a release still held back then must not
    // reach its handlers (a sanitizer build reports it if it does).
    void windowGoesWithAReleaseHeldBack()
    {
        auto run = std::make_unique<Run>();
        QVERIFY(run->ready());
        Event focus = eventOf(Kind::Focus);
        focus.target = Target::Edit2;
        Event release = eventOf(Kind::Release);
        release.key = Qt::Key_A;
        release.text = std::u32string(1, U'a');  // a literal trips GCC 12's -Wrestrict with the sanitizers
        release.timestamp = 1234;
        release.scanCode = 38;
        QCOMPARE(run->apply(focus), std::nullopt);
        QCOMPARE(run->apply(release), std::nullopt);
        QVERIFY(run->model().pending);
        run.reset();
    }

    void randomStreamsFollowTheModel()
    {
        const qint64 count = numberFromEnvironment("TASTORO_MODEL_EVENTS", 20000);
        const qint64 shrinkMs = 1000 * numberFromEnvironment("TASTORO_MODEL_SHRINK_SECONDS", 120);
        for (const std::uint64_t seed : seedsFromEnvironment()) {
            Generator generator(seed);
            std::vector<Event> events;
            events.reserve(static_cast<std::size_t>(count) + 256);
            Run run;
            QVERIFY(run.ready());
            QElapsedTimer clock;
            clock.start();
            std::optional<Failure> failure;
            while (!failure && static_cast<qint64>(events.size()) < count) {
                for (Event& e : generator.next(run.model())) {
                    events.push_back(std::move(e));
                    if (std::optional<std::string> what = run.apply(events.back())) {
                        failure = Failure{events.size() - 1, *what};
                        break;
                    }
                }
            }
            const qint64 ms = std::max<qint64>(clock.elapsed(), 1);
            const Model& m = run.model();
            qInfo(
                "seed %llu: %zu events in %lld ms (%lld events/s); %d trials completed (total time 0: %d, mean 0: %d); "
                "%d characters accepted, %d refused; %d repeats, %d held-back releases; "
                "%d key events for other controls; %lld real-time waits",
                static_cast<unsigned long long>(seed), events.size(), ms,
                static_cast<long long>(events.size()) * 1000 / ms, m.completions, m.zeroTotals, m.zeroMeans, m.accepted,
                m.refused, m.repeats, m.heldBackReleases, m.notForTheBox,
                static_cast<long long>(
                    std::count_if(events.begin(), events.end(), [](const Event& e) { return e.kind == Kind::Wait; })));
            if (!failure)
                continue;

            qWarning("seed %llu: after event #%zu (%s): %s", static_cast<unsigned long long>(seed), failure->index,
                     describe(events[failure->index]).c_str(), failure->what.c_str());
            events.resize(failure->index + 1);
            const std::vector<Event> shortest = shrink(events, category(failure->what), shrinkMs);
            const std::optional<Failure> last = replay(shortest);
            QFAIL(qPrintable(QStringLiteral("seed %1, event #%2: %3\nshortest failing stream (%4 events): %5\n%6")
                                 .arg(seed)
                                 .arg(failure->index)
                                 .arg(QString::fromStdString(failure->what))
                                 .arg(shortest.size())
                                 .arg(QString::fromStdString(last ? last->what : std::string("(no longer fails)")))
                                 .arg(QString::fromStdString(listing(shortest)))));
        }
    }
};

QTEST_MAIN(WindowModelTest)
#include "tst_window_model.moc"
