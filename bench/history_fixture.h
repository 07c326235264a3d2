// A large trial history for the benchmarks, and the probe that measures how
// long the main window stops answering.
#pragma once

#include "replay.h"
#include "trial_store.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <functional>
#include <map>

namespace tastoro::bench {

// The number of trials the history benchmarks keep: 100,000, or
// TASTORO_BENCH_TRIALS.
inline int historySize()
{
    const int asked = qEnvironmentVariableIntValue("TASTORO_BENCH_TRIALS");
    return asked > 0 ? asked : 100'000;
}

inline TrialRecord trialOf(int length, int seed)
{
    TrialRecord r;
    r.finishedUtc = QDateTime(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC)
                        .addSecs(seed * 97LL)
                        .toString(Qt::ISODateWithMs)
                        .toStdString();
    for (int i = 0; i < length; ++i) {
        r.line += static_cast<char32_t>(U'а' + (i + seed) % 32);
        if (i > 0)
            r.intervalsMs.push_back(90 + (i * 7919 + seed % 101 * 31) % 240);
    }
    return r;
}

// A journal as real typing leaves it: holds, an overlap now and then, and a
// refusal every twentieth character.
inline KeystrokeJournal journalOf(const TrialRecord& trial)
{
    KeystrokeJournal j;
    for (std::size_t i = 0; i < trial.line.size(); ++i)
        j.keys.push_back(
            {i ? TimeSource::EventStamp : TimeSource::Clock, 60 + static_cast<std::int64_t>(i % 50), i % 7 == 0});
    for (std::size_t i = 20; i < trial.line.size(); i += 20)
        j.refusals.push_back({static_cast<std::int32_t>(i), trial.line[i], U'x', static_cast<std::int64_t>(i) * 150});
    return j;
}

// `trials` trials of 60 characters in `folder`, written in transactions of
// a few thousand. The figures of each of the 101 patterns are computed once.
// `shape`, when given, changes each trial before it is kept.
inline bool buildHistory(const QString& folder, int trials, const std::function<void(TrialRecord&, int)>& shape = {})
{
    TrialStore store(folder);
    std::map<int, TrialFigures> figures;
    for (int i = 0; i < trials; ++i) {
        TrialRecord r = trialOf(60, i);
        auto known = figures.find(i % 101);
        if (known == figures.end())
            known = figures.emplace(i % 101, *replayFigures(r.line, r.intervalsMs)).first;
        r.figures = known->second;
        if (shape)
            shape(r, i);
        store.enqueue(std::move(r));
        if ((i + 1) % 5000 == 0 && !store.retry())
            return false;
    }
    return store.retry();
}

// Resident and peak memory of this process, in megabytes; the peak can be
// started again.
inline double memoryMb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

inline void restartPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// The longest time the event loop of the window's thread went without
// turning while `until` was false: a timer that should fire every
// millisecond measures the gaps between its firings.
// `endedAtMs`, when given, is set to when the longest stall ended.
inline double longestStallMs(const std::function<bool()>& until, int timeoutMs = 60'000, double* endedAtMs = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 longest = 0;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (now - last > longest && endedAtMs)
            *endedAtMs = static_cast<double>(now) / 1e6;
        longest = std::max(longest, now - last);
        last = now;
    });
    beat.start(1);
    while (!until() && clock.elapsed() < timeoutMs)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    // Whatever the end of the work left queued.
    const qint64 settle = clock.elapsed() + 200;
    while (clock.elapsed() < settle)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const qint64 now = clock.nsecsElapsed();
    longest = std::max(longest, now - last);
    return static_cast<double>(longest) / 1e6;
}

}  // namespace tastoro::bench
