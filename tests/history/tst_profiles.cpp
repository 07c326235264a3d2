// Keyboard profiles in the history file: their names and changes, the
// trials moved or deleted with them in one piece, and every figure of one
// profile made from that profile's trials alone, the comparison with the
// period before read at once as if each span were read alone, and each
// trial's local day on both sides of a change of the clocks.
#include "history_service.h"
#include "key_stats_job.h"
#include "profiles_table.h"
#include "schema.h"
#include "store_test_support.h"
#include "trial_store.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <set>

using namespace tastoro;
using namespace tastoro::testing;

namespace {

// A trial of `line` typed `minutesAgo` ago in the profile, at an even pace.
TrialRecord typedIn(qint64 profile, const std::u32string& line, int minutesAgo)
{
    // One interval fewer than characters, going round 160, 180 and 140 ms: "абв" gets 160 and 180.
    std::vector<std::int64_t> intervals;
    for (std::size_t i = 1; i < line.size(); ++i)
        intervals.push_back(140 + static_cast<std::int64_t>(i % 3) * 20);
    TrialRecord trial = trialOf(line, std::move(intervals));
    // UTC text with milliseconds, the same form as the bounds the tests put in KeptTrialsChoice.
    trial.finishedUtc
        = QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo).toString(Qt::ISODateWithMs).toStdString();
    trial.profileId = profile;
    return trial;
}

// Letters are taken from both sides of each pair, so one foreign letter in the figures shows up in
// the set.
std::set<char32_t> lettersOf(const KeyStats& stats)
{
    std::set<char32_t> letters;
    for (const PairFigures& pair : stats.pairs)
        letters.insert({pair.first, pair.second});
    return letters;
}

// Every figure of a comparison as text, NaN included, to compare whole.
QString figuresText(const KeyStatsResult& r, const std::vector<KeptTrial>& days)
{
    QString text;
    // Seventeen significant digits tell any two different doubles apart. As text a NaN equals a
    // NaN, which a comparison of the numbers would deny.
    const auto add = [&](double v) { text += QString::number(v, 'g', 17) + QLatin1Char(' '); };
    const auto addTiming = [&](const TimingFigures& t) {
        for (double v : {double(t.typed), double(t.clean), double(t.errors), double(t.pauses), t.medianMs,
                         t.unevennessPct, t.errorRate, double(t.tooLittleData)})
            add(v);
    };
    const auto addChange = [&](const PeriodChange& c) {
        for (double v : {double(c.kind), double(c.previousTyped), c.previousMedianMs, c.previousWeakness, c.changePct})
            add(v);
    };
    add(double(r.trials));
    add(double(r.previousTrials));
    add(double(r.hasPrevious));
    add(r.stats.typistMedianMs);
    // The keys go in the order they were computed, so a different order fails the comparison just
    // as a different figure does.
    for (const KeyFigures& k : r.stats.keys) {
        add(double(k.character));
        addTiming(k.timing);
        add(k.medianHoldMs);
        for (const Substitute& typed : k.substitutes)
            add(double(typed.typed)), add(double(typed.count));
    }
    for (const PairFigures& p : r.stats.pairs)
        add(double(p.first)), add(double(p.second)), addTiming(p.timing);
    for (const RankedPair& p : r.ranked)
        add(double(p.first)), add(double(p.second)), add(p.weakness);
    text += QStringLiteral("| changes ");
    for (const PeriodChange& c : r.pairChanges)
        addChange(c);
    for (const PeriodChange& c : r.keyChanges)
        addChange(c);
    text += QStringLiteral("| drill ");
    for (const DrillListPair& d : r.drillList)
        add(double(d.pair.first)), add(double(d.pair.second)), add(d.pair.weakness), addChange(d.change);
    text += QStringLiteral("| days ");
    // Daily figures are looked up by pair, so the trials in days supply the pairs to ask for:
    // "абв" asks for а-б and б-в. A pair met in several lines is written again each time, which
    // does no harm because both texts are built from the same trials.
    for (const KeptTrial& trial : days)
        for (std::size_t k = 1; k < trial.line.size(); ++k)
            for (const DayFigures& day : r.daily.pair(trial.line[k - 1], trial.line[k]))
                add(day.day), add(double(day.typed)), add(double(day.clean)), add(day.medianMs), add(day.drilled);
    for (const KeyFigures& k : r.stats.keys)
        for (const DayFigures& day : r.daily.key(k.character))
            add(day.day), add(double(day.typed)), add(day.medianMs);
    return text;
}

// The comparison as it was made before it was read at once: each span read
// on its own and counted.
KeyStatsResult eachSpanAlone(const QString& path, const KeptTrialsChoice& choice)
{
    // Only the profile and the two bounds are set, so each call reads one plain span. Empty text
    // stands for no bound on that side. value() throws if the read gave nothing, which ends the
    // test instead of comparing empty figures.
    const auto read = [&](const QString& since, const QString& before) {
        KeptTrialsChoice span;
        span.profileId = choice.profileId;
        span.finishedSinceUtc = since;
        span.finishedBeforeUtc = before;
        return readKeptTrials(path, span).value();
    };
    KeyStatsResult r;
    // The current period has no upper bound. The previous one ends at the very text this one
    // starts from, so a trial near that moment must land in one of them and not in both.
    std::vector<KeptTrial> current = read(choice.finishedSinceUtc, {});
    r.stats = computeKeyStats(current);
    r.ranked = rankPairs(r.stats);
    r.trials = current.size();
    r.compared = true;
    // Without a start there is no earlier period to compare with, as in the "all trials" row.
    r.hasPrevious = !choice.finishedSinceUtc.isEmpty();
    std::vector<KeptTrial> previous
        = r.hasPrevious ? read(choice.previousSinceUtc, choice.finishedSinceUtc) : std::vector<KeptTrial>{};
    r.previousTrials = previous.size();
    const KeyStats before = computeKeyStats(previous);
    // A null pointer says there is no earlier period at all, which is a different case from an
    // earlier period that happens to hold no trials.
    r.pairChanges = pairChanges(r.stats, r.hasPrevious ? &before : nullptr);
    r.keyChanges = keyChanges(r.stats, r.hasPrevious ? &before : nullptr);
    // The weak-pair lines' pairs: of the last 30 days, the period itself
    // when it is those.
    const bool ownMonth = choice.monthSinceUtc.isEmpty();
    const KeyStats last = ownMonth ? r.stats : computeKeyStats(read(choice.monthSinceUtc, {}));
    // The month's own earlier span is the 30 days before it. When the period is the month, both
    // sets of figures are already computed above and are used again.
    const KeyStats earlier
        = ownMonth ? before : computeKeyStats(read(choice.monthBeforeSinceUtc, choice.monthSinceUtc));
    // One change for each entry of last.pairs, at the same index.
    const std::vector<PeriodChange> lastChanges = pairChanges(last, &earlier);
    // The ranking has its own order, so each ranked pair is first found in last.pairs and its
    // position then picks the change. This relies on every ranked pair being among last.pairs. The
    // list stops at DrilledPairs entries, or sooner when fewer pairs are ranked.
    for (const RankedPair& p : rankPairs(last)) {
        if (r.drillList.size() == DrilledPairs)
            break;
        const auto at = std::find_if(last.pairs.begin(), last.pairs.end(),
                                     [&](const PairFigures& f) { return f.first == p.first && f.second == p.second; });
        r.drillList.push_back({p, lastChanges[static_cast<std::size_t>(at - last.pairs.begin())]});
    }
    // The daily figures cover both periods. The previous trials are joined on last, after the
    // statistics and the count of the current period were taken from current.
    current.insert(current.end(), previous.begin(), previous.end());
    r.daily = computeDailyFigures(current);
    return r;
}

// Counts rows in the table itself, past the store's own lists. A query that fails gives -1, so it
// can't be taken for an expected count of 0.
qint64 countWhere(TrialStore& store, const QString& condition)
{
    QSqlQuery query(store.database());
    if (!query.exec(QStringLiteral("SELECT count(*) FROM trials WHERE ") + condition) || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

}  // namespace

class ProfilesTest : public QObject {
    Q_OBJECT
private slots:
    void namesAreTrimmedUniqueAndNeverEmpty();
    void findOrCreateFindsTheSameProfile();
    void deletingMovesOrDeletesTheTrialsInOnePiece();
    void theLastProfileStays();
    void migratedTrialsAreTheFirstProfiles();
    void figuresOfOneProfileUseItsTrialsOnly();
    void comparisonReadAtOnceIsEachSpanReadAlone_data();
    void comparisonReadAtOnceIsEachSpanReadAlone();
    void trialsFallOnTheirLocalDays_data();
    void trialsFallOnTheirLocalDays();
};

void ProfilesTest::namesAreTrimmedUniqueAndNeverEmpty()
{
    QTemporaryDir dir;
    TrialStore store(dir.path());
    QVERIFY(store.profiles());

    // Spaces and tabs at both ends are dropped before the name is kept or compared, so the plain
    // name two lines down is already taken.
    const ProfileResult laptop = store.addProfile(QStringLiteral("  ноутбук \t"));
    QCOMPARE(laptop.outcome, ProfileOutcome::Done);
    QCOMPARE(store.addProfile(QStringLiteral("ноутбук")).outcome, ProfileOutcome::NameTaken);
    // A new history already has a first profile of this name, though nothing here added it.
    QCOMPARE(store.addProfile(QStringLiteral("основной ")).outcome, ProfileOutcome::NameTaken);
    QCOMPARE(store.addProfile(QStringLiteral("   ")).outcome, ProfileOutcome::EmptyName);
    QCOMPARE(store.renameProfile(laptop.id, QStringLiteral(" ")).outcome, ProfileOutcome::EmptyName);
    QCOMPARE(store.renameProfile(laptop.id, QStringLiteral("основной")).outcome, ProfileOutcome::NameTaken);
    // Its own name again, or another case of it, is no clash.
    QCOMPARE(store.renameProfile(laptop.id, QStringLiteral("ноутбук ")).outcome, ProfileOutcome::Done);
    QCOMPARE(store.renameProfile(laptop.id, QStringLiteral(" Ноутбук дома ")).outcome, ProfileOutcome::Done);
    // An id that no profile has, with a name that would otherwise be accepted, so the id alone is
    // the reason for the refusal.
    QCOMPARE(store.renameProfile(999, QStringLiteral("нет такого")).outcome, ProfileOutcome::NotFound);

    const std::optional<std::vector<Profile>> profiles = store.profiles();
    QVERIFY(profiles);
    // The name is kept trimmed but in the case it was typed. The refused calls left neither a
    // third profile nor a changed name.
    const std::vector<Profile> expected{{FirstProfileId, QStringLiteral("основной"), 0},
                                        {laptop.id, QStringLiteral("Ноутбук дома"), 0}};
    QCOMPARE(*profiles, expected);
}

void ProfilesTest::findOrCreateFindsTheSameProfile()
{
    QTemporaryDir dir;
    TrialStore store(dir.path());
    // The calls below work on the store's connection directly, so the store is used once first to
    // have the history ready.
    QVERIFY(store.profiles());
    const ProfileResult made = findOrCreateProfile(store.database(), QStringLiteral("работа"));
    QCOMPARE(made.outcome, ProfileOutcome::Done);
    const ProfileResult found = findOrCreateProfile(store.database(), QStringLiteral(" работа "));
    QCOMPARE(found.outcome, ProfileOutcome::Done);
    // The trimmed name leads to the profile made before, and the outcome is Done whether it was
    // found or made.
    QCOMPARE(found.id, made.id);
    QCOMPARE(findOrCreateProfile(store.database(), QStringLiteral("основной")).id, FirstProfileId);
    QCOMPARE(findOrCreateProfile(store.database(), QString()).outcome, ProfileOutcome::EmptyName);
}

void ProfilesTest::deletingMovesOrDeletesTheTrialsInOnePiece()
{
    QTemporaryDir dir;
    TrialStore store(dir.path());
    const qint64 laptop = store.addProfile(QStringLiteral("ноутбук")).id;
    const qint64 desk = store.addProfile(QStringLiteral("стол")).id;
    // Three trials for each of three profiles, nine in all. Each profile has a line of its own, so
    // its trials can still be told apart by their text after a move.
    for (int i = 0; i < 3; ++i) {
        QVERIFY(store.save(typedIn(FirstProfileId, U"абв", i)));
        QVERIFY(store.save(typedIn(laptop, U"где", i)));
        QVERIFY(store.save(typedIn(desk, U"ёжз", i)));
    }

    // Moving to itself or to no profile changes nothing.
    QCOMPARE(store.deleteProfile(laptop, laptop).outcome, ProfileOutcome::NotFound);
    QCOMPARE(store.deleteProfile(laptop, 999).outcome, ProfileOutcome::NotFound);
    // Both refusals must come before any trial is touched: all three are still with their profile.
    QCOMPARE(store.summaries(laptop).size(), 3u);

    QCOMPARE(store.deleteProfile(laptop, FirstProfileId).outcome, ProfileOutcome::Done);
    // The first profile's own three and the three moved to it.
    QCOMPARE(store.summaries(FirstProfileId).size(), 6u);
    // Asked by line and by the literal number 1, the first profile's id, so this doesn't rest on
    // the store's own filter.
    QCOMPARE(countWhere(store, QStringLiteral("line = 'где' AND profile_id = 1")), 3);
    QCOMPARE(countWhere(store, QStringLiteral("profile_id = %1").arg(laptop)), 0);

    // Without a profile to move to, the trials go with their profile: nine less three leaves six.
    QCOMPARE(store.deleteProfile(desk, std::nullopt).outcome, ProfileOutcome::Done);
    QCOMPARE(store.summaries().size(), 6u);
    QCOMPARE(countWhere(store, QStringLiteral("line = 'ёжз'")), 0);

    const std::optional<std::vector<Profile>> left = store.profiles();
    QVERIFY(left);
    QCOMPARE(left->size(), 1u);
    QCOMPARE(left->front().trials, 6);

    // A move that fails halfway leaves both the trials and the profile.
    const qint64 spare = store.addProfile(QStringLiteral("запасной")).id;
    QVERIFY(store.save(typedIn(spare, U"ий", 0)));
    // The trigger refuses the deletion of the profile's row while a move of its trials is still
    // allowed. If the move were committed by itself, the spare profile would be left with no
    // trials. Both steps have to be undone together.
    QSqlQuery trigger(store.database());
    QVERIFY(trigger.exec(QStringLiteral("CREATE TRIGGER no_profile_delete BEFORE DELETE ON profiles"
                                        " BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    QCOMPARE(store.deleteProfile(spare, FirstProfileId).outcome, ProfileOutcome::Failed);
    QCOMPARE(store.summaries(spare).size(), 1u);
    QCOMPARE(store.profiles()->size(), 2u);
}

void ProfilesTest::theLastProfileStays()
{
    QTemporaryDir dir;
    TrialStore store(dir.path());
    QVERIFY(store.save(typedIn(FirstProfileId, U"абв", 0)));
    // Refused although the call agrees to lose the trials: a history must keep at least one
    // profile to put trials in.
    QCOMPARE(store.deleteProfile(FirstProfileId, std::nullopt).outcome, ProfileOutcome::LastProfile);
    const qint64 other = store.addProfile(QStringLiteral("другой")).id;
    QCOMPARE(store.deleteProfile(other, std::nullopt).outcome, ProfileOutcome::Done);
    // With the other profile gone the first is the last again, so the refusal goes by how many are
    // left at the time of the call.
    QCOMPARE(store.deleteProfile(FirstProfileId, std::nullopt).outcome, ProfileOutcome::LastProfile);
    QCOMPARE(store.summaries().size(), 1u);
}

// A history from before profiles: its trials are the first profile's, listed
// and counted there, and a new profile starts empty.
void ProfilesTest::migratedTrialsAreTheFirstProfiles()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(TrialStore::fileName());
    QStringList inserts;
    // The rows name no profile, as their table has no such column yet. The number fills the last
    // digit of the day, so the four end on the 1st to the 4th of the month.
    for (int i = 0; i < 4; ++i)
        inserts << QStringLiteral("INSERT INTO trials (finished_utc, line, intervals_ms)"
                                  " VALUES ('2026-12-0%1T08:00:00.000Z', 'xyz', '250 375')")
                       .arg(i + 1);
    QCOMPARE(makeEarlierHistory(path, 3, inserts), QString());

    // Opened through the store, which brings the file up to the present form before it answers.
    TrialStore store(dir.path());
    const std::optional<std::vector<Profile>> profiles = store.profiles();
    QVERIFY(profiles);
    QCOMPARE(profiles->size(), 1u);
    QCOMPARE(profiles->front(), (Profile{FirstProfileId, QStringLiteral("основной"), 4}));
    QCOMPARE(store.summaries(FirstProfileId).size(), 4u);
    const qint64 laptop = store.addProfile(QStringLiteral("ноутбук")).id;
    QVERIFY(store.summaries(laptop).empty());
    // Called without a profile, summaries lists the trials of all of them, so a row given to some
    // other profile would be seen here.
    for (const TrialSummary& row : store.summaries())
        QCOMPARE(row.profileId, FirstProfileId);
}

// Two profiles typed on different letters: the list, the figures per key and
// pair, the weakest pairs and the steps of one are of its letters alone;
// all profiles show both.
void ProfilesTest::figuresOfOneProfileUseItsTrialsOnly()
{
    QTemporaryDir dir;
    // Declared outside the block because the id is needed after the store is closed. The readers
    // below open the file themselves.
    qint64 laptop = 0;
    {
        TrialStore store(dir.path());
        laptop = store.addProfile(QStringLiteral("ноутбук")).id;
        for (int i = 0; i < 4; ++i) {
            QVERIFY(store.save(typedIn(FirstProfileId, U"абабабабабаб", 10 + i)));
            QVERIFY(store.save(typedIn(laptop, U"вгвгвгвгвгвгвг", 20 + i)));
        }
        // 57,600 minutes are 40 days: outside the month asked for below, but still in the
        // profile's full list.
        QVERIFY(store.save(typedIn(laptop, U"вгвг", 40 * 24 * 60)));  // older than a month
    }
    const QString path = dir.filePath(TrialStore::fileName());

    KeptTrialsChoice first;
    first.profileId = FirstProfileId;
    const std::shared_ptr<const KeyStatsResult> firstStats = readKeyStats(path, first);
    QVERIFY(firstStats);
    // The profile is the only limit here, so its four trials count and the laptop's five don't.
    QCOMPARE(firstStats->trials, 4u);
    QCOMPARE(lettersOf(firstStats->stats), (std::set<char32_t>{U'а', U'б'}));

    KeptTrialsChoice laptopMonth;
    laptopMonth.profileId = laptop;
    laptopMonth.finishedSinceUtc = QDateTime::currentDateTimeUtc().addDays(-30).toString(Qt::ISODateWithMs);
    const std::shared_ptr<const KeyStatsResult> laptopStats = readKeyStats(path, laptopMonth);
    QVERIFY(laptopStats);
    // Four of the laptop's five: the profile and the start of the period apply together.
    QCOMPARE(laptopStats->trials, 4u);
    QCOMPARE(lettersOf(laptopStats->stats), (std::set<char32_t>{U'в', U'г'}));

    const std::shared_ptr<const KeyStatsResult> all = readKeyStats(path, {});
    QVERIFY(all);
    // A choice with nothing set takes in both profiles, 4 + 5 trials.
    QCOMPARE(all->trials, 9u);
    QCOMPARE(lettersOf(all->stats), (std::set<char32_t>{U'а', U'б', U'в', U'г'}));

    HistoryService service(dir.path());
    QObject context;
    // The service answers later, through the event loop, so QTRY_VERIFY waits for it. The optional
    // tells an answer with no rows from no answer yet.
    std::optional<std::vector<TrialSummary>> listed;
    service.readSummaries(
        &context, [&](std::vector<TrialSummary> rows) { listed = std::move(rows); }, laptop);
    QTRY_VERIFY(listed);
    // The list has no period, so the trial of 40 days ago is in it.
    QCOMPARE(listed->size(), 5u);
    for (const TrialSummary& row : *listed)
        QCOMPARE(row.profileId, laptop);
    // Emptied first, or the next wait would pass at once on the earlier answer.
    listed.reset();
    service.readSummaries(&context, [&](std::vector<TrialSummary> rows) { listed = std::move(rows); });
    QTRY_VERIFY(listed);
    QCOMPARE(listed->size(), 9u);

    for (const auto& [profile, letters] : {std::pair{FirstProfileId, std::set<char32_t>{U'а', U'б'}},
                                           std::pair{laptop, std::set<char32_t>{U'в', U'г'}}}) {
        std::optional<std::vector<std::u32string>> pairs;
        service.weakestPairs(
            &context, 5, [&](std::vector<std::u32string> got) { pairs = std::move(got); }, profile);
        QTRY_VERIFY(pairs);
        // An empty answer would pass the letter check below without checking anything.
        QVERIFY(!pairs->empty());
        for (const std::u32string& pair : *pairs)
            for (char32_t c : pair)
                QVERIFY2(letters.count(c), "a pair of another profile's letters");
    }

    std::optional<std::vector<std::int64_t>> steps;
    service.recentSteps(&context, laptop, 30, [&](std::vector<std::int64_t> got) { steps = std::move(got); });
    QTRY_VERIFY(steps);
    QCOMPARE(steps->size(), 4u);  // the month's trials of the profile only
}

void ProfilesTest::comparisonReadAtOnceIsEachSpanReadAlone_data()
{
    QTest::addColumn<int>("days");
    // The number is the length of the period in days. 0 stands for a choice with no start, which
    // has no earlier period either.
    QTest::newRow("last 7 days") << 7;
    QTest::newRow("last 30 days") << 30;
    QTest::newRow("all trials") << 0;
}

// Trials of two profiles over 70 days, drilled or not, with refusals and a
// pause now and then, some finished at a bound to the millisecond or one
// before it: read at once and placed by span, the figures are those of each
// span read on its own.
void ProfilesTest::comparisonReadAtOnceIsEachSpanReadAlone()
{
    QFETCH(int, days);
    // Read once. The bounds and the trials' ends are all counted from this moment, so a trial
    // meant for a bound falls on it to the millisecond.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto daysAgo = [&](int d) { return now.addDays(-d).toString(Qt::ISODateWithMs); };
    KeptTrialsChoice choice;
    choice.profileId = FirstProfileId;
    choice.compare = true;
    // For 7 days the period starts 7 days ago and the previous one 14 days ago.
    if (days > 0) {
        choice.finishedSinceUtc = daysAgo(days);
        choice.previousSinceUtc = daysAgo(2 * days);
    }
    // The drill list looks at the last 30 days and the 30 before. When that is the period itself
    // the month's bounds stay empty, which eachSpanAlone takes as the sign to use the period's own
    // figures.
    if (days != 30) {
        choice.monthSinceUtc = daysAgo(30);
        choice.monthBeforeSinceUtc = daysAgo(60);
    }

    QTemporaryDir dir;
    {
        TrialStore store(dir.path());
        const qint64 laptop = store.addProfile(QStringLiteral("ноутбук")).id;
        // A fixed seed gives the same lines and paces on every run, so a failure can be repeated.
        std::uint32_t seed = 7;
        // A linear congruential generator, relying on unsigned arithmetic wrapping round. The low
        // eight bits are dropped because they repeat soonest in such a generator. below must not
        // be 0.
        const auto next = [&seed](std::uint32_t below) {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) % below;
        };
        const std::u32string letters = U"абвгдеж ";
        std::vector<QDateTime> ends;
        // Twelve trials around the four bounds in use: on the bound, a millisecond before it and a
        // millisecond after it.
        for (int d : {7, 14, 30, 60})
            for (qint64 ms : {0, -1, 1})
                ends.push_back(now.addDays(-d).addMSecs(ms));
        // Four hundred more at whole minutes within 70 days, less one second, so the newest still
        // ends before now.
        for (int i = 0; i < 400; ++i)
            ends.push_back(now.addSecs(-static_cast<qint64>(next(70 * 24 * 60)) * 60 - 1));
        for (std::size_t i = 0; i < ends.size(); ++i) {
            std::u32string line;
            std::vector<std::int64_t> intervals;
            KeystrokeJournal journal;
            const std::size_t length = 4 + next(12);
            for (std::size_t k = 0; k < length; ++k) {
                // The space is the last of the eight letters, so drawing from seven at either end
                // keeps a line from starting or ending with it.
                line += letters[next(k == 0 || k + 1 == length ? 7 : 8)];
                // About one interval in forty is 3500 ms, the pause. The others are from 80 to 379
                // ms. The first character has no interval, but it does get a key in the journal
                // below.
                if (k > 0)
                    intervals.push_back(next(40) == 0 ? 3500 : 80 + next(300));
                journal.keys.push_back({TimeSource::EventStamp, 50 + next(90), false});
            }
            // About one trial in three has a refusal at some character of the line. The letter
            // typed instead, я, is not among letters, so it can't be the right one.
            if (next(3) == 0) {
                const auto at = static_cast<std::int32_t>(next(static_cast<std::uint32_t>(length)));
                journal.refusals.push_back({at, line[static_cast<std::size_t>(at)], U'я', 100});
            }
            TrialRecord trial = trialOf(line, std::move(intervals));
            trial.finishedUtc = ends[i].toString(Qt::ISODateWithMs).toStdString();
            trial.journal = journal;
            // Every fifth trial goes to the other profile, spread over the same 70 days, so a read
            // that ignored the profile would change the figures.
            trial.profileId = i % 5 == 4 ? laptop : FirstProfileId;
            trial.lineSource = next(4) == 0 ? LineSource::Drill : LineSource::Random;
            // Only queued here. retry() below writes all 412, which is far quicker than saving
            // them one by one.
            store.enqueue(std::move(trial));
        }
        QVERIFY(store.retry());  // one transaction
    }
    const QString path = dir.filePath(TrialStore::fileName());
    const std::shared_ptr<const KeyStatsResult> atOnce = readKeyStats(path, choice);
    QVERIFY(atOnce);
    const KeyStatsResult alone = eachSpanAlone(path, choice);
    // Two empty results would be equal too, so both periods and the drill list must hold something
    // before the texts are compared. "All trials" has no previous period to ask for.
    QVERIFY(alone.trials > 0 && (days == 0 || alone.previousTrials > 0));
    QVERIFY(!alone.drillList.empty());
    // No bounds: every line of the profile supplies pairs to look up, also those typed outside the
    // compared periods, for which both results must answer alike.
    KeptTrialsChoice everything;
    everything.profileId = FirstProfileId;
    const std::vector<KeptTrial> all = readKeptTrials(path, everything).value();
    QCOMPARE(figuresText(*atOnce, all), figuresText(alone, all));
}

void ProfilesTest::trialsFallOnTheirLocalDays_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QStringList>("ends");
    // How many different local days the row's ends fall on. Berlin in spring is an hour ahead of
    // UTC until 01:00 UTC on the 29th, then two. Local midnights are at 23:00 UTC on the 28th and
    // 22:00 UTC on the 29th, so the ends fall on the 28th, 29th and 30th.
    QTest::addColumn<int>("days");
    // Each side of local midnight and of the clocks' change, the change
    // inside six hours of UTC or at their edge, and a zone a quarter hour off.
    QTest::newRow("Berlin, spring") << QByteArray("Europe/Berlin")
                                    << QStringList{"2026-03-28T22:59:59.999Z", "2026-03-28T23:00:00.000Z",
                                                   "2026-03-29T00:59:59.999Z", "2026-03-29T01:00:00.000Z",
                                                   "2026-03-29T21:59:59.999Z", "2026-03-29T22:00:00.000Z"}
                                    << 3;
    // Two hours ahead until 01:00 UTC on the 25th, then one. The 25th runs from 22:00 UTC to 23:00
    // UTC the next day, 25 hours, so a fixed offset would misplace one of its ends.
    QTest::newRow("Berlin, autumn") << QByteArray("Europe/Berlin")
                                    << QStringList{"2026-10-24T21:59:59.999Z", "2026-10-24T22:00:00.000Z",
                                                   "2026-10-25T00:59:59.999Z", "2026-10-25T01:00:00.000Z",
                                                   "2026-10-25T22:59:59.999Z", "2026-10-25T23:00:00.000Z"}
                                    << 3;
    // Five hours behind UTC, then four from 07:00 UTC on the 8th. The 8th starts at 05:00 UTC and
    // the 9th at 04:00 UTC, which makes three days with the 7th.
    QTest::newRow("New York, spring, at six UTC")
        << QByteArray("America/New_York")
        << QStringList{"2026-03-08T04:59:59.999Z", "2026-03-08T05:00:00.000Z", "2026-03-08T06:59:59.999Z",
                       "2026-03-08T07:00:00.000Z", "2026-03-09T03:59:59.999Z", "2026-03-09T04:00:00.000Z"}
        << 3;
    // The clocks go back at local midnight: the hour after it is the
    // previous day's again.
    QTest::newRow("Beirut, autumn, at midnight") << QByteArray("Asia/Beirut")
                                                 << QStringList{"2026-10-24T20:59:59.999Z", "2026-10-24T21:30:00.000Z",
                                                                "2026-10-24T21:59:59.999Z", "2026-10-24T22:00:00.000Z"}
                                                 << 2;
    // Five hours and three quarters ahead: 18:15 UTC is local midnight, so the two ends, a
    // millisecond apart, are on different days.
    QTest::newRow("Kathmandu") << QByteArray("Asia/Kathmandu")
                               << QStringList{"2026-06-01T18:14:59.999Z", "2026-06-01T18:15:00.000Z"} << 2;
}

// The day each trial is put on is the local date of its end, as Qt gives
// it, one moment at a time.
void ProfilesTest::trialsFallOnTheirLocalDays()
{
    QFETCH(QByteArray, zone);
    QFETCH(QStringList, ends);
    QFETCH(int, days);
    // qgetenv gives an empty value both for an unset variable and for an empty one, so whether it
    // was set is kept apart.
    const QByteArray zoneBefore = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", zone);
    // A failed check returns from the function at once. The guard still puts the zone back then,
    // so later tests in this process don't run in the wrong one.
    const auto restore = qScopeGuard([&] {
        if (hadZone)
            qputenv("TZ", zoneBefore);
        else
            qunsetenv("TZ");
    });
    QTemporaryDir dir;
    {
        TrialStore store(dir.path());
        for (const QString& end : ends) {
            // Two characters and one interval, the least that makes a pair. Only the end differs
            // between the trials.
            TrialRecord trial = trialOf(U"аб", {150});
            trial.finishedUtc = end.toStdString();
            store.enqueue(std::move(trial));
        }
        QVERIFY(store.retry());
    }
    const std::vector<KeptTrial> kept = readKeptTrials(dir.filePath(TrialStore::fileName()), {}).value();
    QCOMPARE(kept.size(), static_cast<std::size_t>(ends.size()));
    std::set<std::int32_t> met;
    for (const KeptTrial& trial : kept) {
        // The expected date is converted for each moment by itself, so it can't share a mistake
        // with a reader that works out offsets for whole stretches of time.
        const QDate local = QDateTime::fromMSecsSinceEpoch(trial.finishedMs, Qt::UTC).toLocalTime().date();
        // Days are counted from 1 January 1970, which is day 0; the day after it is 1.
        QCOMPARE(trial.day, static_cast<std::int32_t>(local.toJulianDay() - QDate(1970, 1, 1).toJulianDay()));
        met.insert(trial.day);
    }
    QCOMPARE(met.size(), static_cast<std::size_t>(days));  // midnight really passed
}

QTEST_GUILESS_MAIN(ProfilesTest)
#include "tst_profiles.moc"
