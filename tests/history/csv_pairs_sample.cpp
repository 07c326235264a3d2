// Keeps a known history in a new file in the folder given as the first
// argument (journals with refusals, trials without one, a journal that does
// not fit its line, pauses over 3 s, spaces), exports it all to the CSV file
// given as the second, and prints as JSON the figures per pair that the
// pairs tab shows for the same trials. Used by check_csv_pairs.py.
#include "csv_export_file.h"
#include "kept_trials.h"
#include "key_figures.h"
#include "trial_store.h"
#include "weakness.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstdio>
#include <random>

using namespace tastoro;

namespace {

const std::u32string Lines[]
    = {U"the cat sat on the mat", U"ёж и уж: тот же ёж", U"a,b \"c\" a,b", U"then the theme thaws"};

TrialRecord trialNumber(int n, std::mt19937& random)
{
    TrialRecord r;
    r.line = Lines[static_cast<std::size_t>(n) % std::size(Lines)];
    r.finishedUtc = QStringLiteral("2026-12-%1T06:%2:00.000Z")
                        .arg(1 + n / 60, 2, 10, QLatin1Char('0'))
                        .arg(n % 60, 2, 10, QLatin1Char('0'))
                        .toStdString();
    std::uniform_int_distribution<int> interval(60, 400);
    std::uniform_int_distribution<int> percent(0, 99);
    for (std::size_t k = 1; k < r.line.size(); ++k)
        r.intervalsMs.push_back(percent(random) < 4 ? 3000 + percent(random) * 40 : interval(random));
    // Every fifth trial was kept before the journal.
    if (n % 5 == 4)
        return r;
    KeystrokeJournal journal;
    for (std::size_t k = 0; k < r.line.size(); ++k) {
        JournalKey key;
        key.source = TimeSource::EventStamp;
        if (percent(random) >= 10)
            key.holdMs = 40 + percent(random);
        journal.keys.push_back(key);
    }
    for (std::size_t k = 0; k < r.line.size(); ++k) {
        // Now and then one or two wrong keys before the right one.
        for (int wrong = percent(random) < 8 ? 1 + percent(random) % 2 : 0; wrong > 0; --wrong)
            journal.refusals.push_back({static_cast<std::int32_t>(k), r.line[k], U'q', 100 * static_cast<int>(k)});
    }
    // One journal whose refusal names a character its line does not have
    // there: the figures ignore it, and so must the file.
    if (n == 7)
        journal.refusals.push_back({1, U'Ж', U'q', 50});
    r.journal = std::move(journal);
    return r;
}

QJsonValue number(double value)
{
    return std::isnan(value) ? QJsonValue() : QJsonValue(value);
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: csv_pairs_sample FOLDER CSV\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    {
        TrialStore store(folder);
        std::mt19937 random(20261216);
        for (int n = 0; n < 120; ++n)
            store.enqueue(trialNumber(n, random));
        if (!store.retry())
            return 1;
    }
    const QString file = QDir(folder).filePath(TrialStore::fileName());
    TaskProgress progress;
    const ExportOutcome outcome = exportTrialsCsv(file, std::nullopt, QString::fromLocal8Bit(argv[2]), progress);
    if (outcome.result != ExportOutcome::Written)
        return 1;

    const std::optional<std::vector<KeptTrial>> trials = readKeptTrials(file, {});
    if (!trials)
        return 1;
    const KeyStats stats = computeKeyStats(*trials);
    QJsonArray pairs;
    for (const PairFigures& pair : stats.pairs) {
        pairs.append(QJsonObject{
            {QStringLiteral("first"), QString::fromUcs4(&pair.first, 1)},
            {QStringLiteral("second"), QString::fromUcs4(&pair.second, 1)},
            {QStringLiteral("typed"), static_cast<qint64>(pair.timing.typed)},
            {QStringLiteral("clean"), static_cast<qint64>(pair.timing.clean)},
            {QStringLiteral("errors"), static_cast<qint64>(pair.timing.errors)},
            {QStringLiteral("pauses"), static_cast<qint64>(pair.timing.pauses)},
            {QStringLiteral("checked"), static_cast<qint64>(pair.checked)},
            {QStringLiteral("median_ms"), number(pair.timing.medianMs)},
            {QStringLiteral("unevenness_pct"), number(pair.timing.unevennessPct)},
            {QStringLiteral("error_rate"), number(pair.timing.errorRate)},
            {QStringLiteral("too_little_data"), pair.timing.tooLittleData},
            {QStringLiteral("weakness"), number(weaknessScore(pair.timing, stats.typistMedianMs))},
        });
    }
    QJsonArray ranked;
    for (const RankedPair& pair : rankPairs(stats))
        ranked.append(QString::fromUcs4(&pair.first, 1) + QString::fromUcs4(&pair.second, 1));
    const QJsonObject figures{{QStringLiteral("typist_median_ms"), number(stats.typistMedianMs)},
                              {QStringLiteral("journals_ignored"), static_cast<qint64>(stats.journalsIgnored)},
                              {QStringLiteral("pairs"), pairs},
                              {QStringLiteral("ranked"), ranked}};
    const QByteArray json = QJsonDocument(figures).toJson(QJsonDocument::Compact);
    std::fwrite(json.constData(), 1, static_cast<std::size_t>(json.size()), stdout);
    return 0;
}
