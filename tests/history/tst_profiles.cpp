// Keyboard profiles in the history file: their names and changes, the
// trials moved or deleted with them in one piece, and every figure of one
// profile made from that profile's trials alone.
#include "history_service.h"
#include "key_stats_job.h"
#include "profiles_table.h"
#include "schema.h"
#include "store_test_support.h"
#include "trial_store.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <set>

using namespace tastoro;
using namespace tastoro::testing;

namespace {

// A trial of `line` typed `minutesAgo` ago in the profile, at an even pace.
TrialRecord typedIn(qint64 profile, const std::u32string& line, int minutesAgo)
{
    std::vector<std::int64_t> intervals;
    for (std::size_t i = 1; i < line.size(); ++i)
        intervals.push_back(140 + static_cast<std::int64_t>(i % 3) * 20);
    TrialRecord trial = trialOf(line, std::move(intervals));
    trial.finishedUtc
        = QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo).toString(Qt::ISODateWithMs).toStdString();
    trial.profileId = profile;
    return trial;
}

std::set<char32_t> lettersOf(const KeyStats& stats)
{
    std::set<char32_t> letters;
    for (const PairFigures& pair : stats.pairs)
        letters.insert({pair.first, pair.second});
    return letters;
}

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
};

void ProfilesTest::namesAreTrimmedUniqueAndNeverEmpty()
{
    QTemporaryDir dir;
    TrialStore store(dir.path());
    QVERIFY(store.profiles());

    const ProfileResult laptop = store.addProfile(QStringLiteral("  ноутбук \t"));
    QCOMPARE(laptop.outcome, ProfileOutcome::Done);
    QCOMPARE(store.addProfile(QStringLiteral("ноутбук")).outcome, ProfileOutcome::NameTaken);
    QCOMPARE(store.addProfile(QStringLiteral("основной ")).outcome, ProfileOutcome::NameTaken);
    QCOMPARE(store.addProfile(QStringLiteral("   ")).outcome, ProfileOutcome::EmptyName);
    QCOMPARE(store.renameProfile(laptop.id, QStringLiteral(" ")).outcome, ProfileOutcome::EmptyName);
    QCOMPARE(store.renameProfile(laptop.id, QStringLiteral("основной")).outcome, ProfileOutcome::NameTaken);
    // Its own name again, or another case of it, is no clash.
    QCOMPARE(store.renameProfile(laptop.id, QStringLiteral("ноутбук ")).outcome, ProfileOutcome::Done);
    QCOMPARE(store.renameProfile(laptop.id, QStringLiteral(" Ноутбук дома ")).outcome, ProfileOutcome::Done);
    QCOMPARE(store.renameProfile(999, QStringLiteral("нет такого")).outcome, ProfileOutcome::NotFound);

    const std::optional<std::vector<Profile>> profiles = store.profiles();
    QVERIFY(profiles);
    const std::vector<Profile> expected{{FirstProfileId, QStringLiteral("основной"), 0},
                                        {laptop.id, QStringLiteral("Ноутбук дома"), 0}};
    QCOMPARE(*profiles, expected);
}

void ProfilesTest::findOrCreateFindsTheSameProfile()
{
    QTemporaryDir dir;
    TrialStore store(dir.path());
    QVERIFY(store.profiles());
    const ProfileResult made = findOrCreateProfile(store.database(), QStringLiteral("работа"));
    QCOMPARE(made.outcome, ProfileOutcome::Done);
    const ProfileResult found = findOrCreateProfile(store.database(), QStringLiteral(" работа "));
    QCOMPARE(found.outcome, ProfileOutcome::Done);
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
    for (int i = 0; i < 3; ++i) {
        QVERIFY(store.save(typedIn(FirstProfileId, U"абв", i)));
        QVERIFY(store.save(typedIn(laptop, U"где", i)));
        QVERIFY(store.save(typedIn(desk, U"ёжз", i)));
    }

    // Moving to itself or to no profile changes nothing.
    QCOMPARE(store.deleteProfile(laptop, laptop).outcome, ProfileOutcome::NotFound);
    QCOMPARE(store.deleteProfile(laptop, 999).outcome, ProfileOutcome::NotFound);
    QCOMPARE(store.summaries(laptop).size(), 3u);

    QCOMPARE(store.deleteProfile(laptop, FirstProfileId).outcome, ProfileOutcome::Done);
    QCOMPARE(store.summaries(FirstProfileId).size(), 6u);
    QCOMPARE(countWhere(store, QStringLiteral("line = 'где' AND profile_id = 1")), 3);
    QCOMPARE(countWhere(store, QStringLiteral("profile_id = %1").arg(laptop)), 0);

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
    QCOMPARE(store.deleteProfile(FirstProfileId, std::nullopt).outcome, ProfileOutcome::LastProfile);
    const qint64 other = store.addProfile(QStringLiteral("другой")).id;
    QCOMPARE(store.deleteProfile(other, std::nullopt).outcome, ProfileOutcome::Done);
    QCOMPARE(store.deleteProfile(FirstProfileId, std::nullopt).outcome, ProfileOutcome::LastProfile);
    QCOMPARE(store.summaries().size(), 1u);
}

// A history from before profiles: its trials are the first profile's, listed
// and counted there, and a new profile starts empty.
void ProfilesTest::migratedTrialsAreTheFirstProfiles()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(TrialStore::fileName());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("v3"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlError error;
        QVERIFY2(createVersion3(db, error), qPrintable(error.text()));
        QSqlQuery insert(db);
        for (int i = 0; i < 4; ++i)
            QVERIFY(insert.exec(QStringLiteral("INSERT INTO trials (finished_utc, line, intervals_ms)"
                                               " VALUES ('2026-12-0%1T08:00:00.000Z', 'xyz', '250 375')")
                                    .arg(i + 1)));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("v3"));

    TrialStore store(dir.path());
    const std::optional<std::vector<Profile>> profiles = store.profiles();
    QVERIFY(profiles);
    QCOMPARE(profiles->size(), 1u);
    QCOMPARE(profiles->front(), (Profile{FirstProfileId, QStringLiteral("основной"), 4}));
    QCOMPARE(store.summaries(FirstProfileId).size(), 4u);
    const qint64 laptop = store.addProfile(QStringLiteral("ноутбук")).id;
    QVERIFY(store.summaries(laptop).empty());
    for (const TrialSummary& row : store.summaries())
        QCOMPARE(row.profileId, FirstProfileId);
}

// Two profiles typed on different letters: the list, the figures per key and
// pair, the weakest pairs and the steps of one are of its letters alone;
// all profiles show both.
void ProfilesTest::figuresOfOneProfileUseItsTrialsOnly()
{
    QTemporaryDir dir;
    qint64 laptop = 0;
    {
        TrialStore store(dir.path());
        laptop = store.addProfile(QStringLiteral("ноутбук")).id;
        for (int i = 0; i < 4; ++i) {
            QVERIFY(store.save(typedIn(FirstProfileId, U"абабабабабаб", 10 + i)));
            QVERIFY(store.save(typedIn(laptop, U"вгвгвгвгвгвгвг", 20 + i)));
        }
        QVERIFY(store.save(typedIn(laptop, U"вгвг", 40 * 24 * 60)));  // older than a month
    }
    const QString path = dir.filePath(TrialStore::fileName());

    KeptTrialsChoice first;
    first.profileId = FirstProfileId;
    const std::shared_ptr<const KeyStatsResult> firstStats = readKeyStats(path, first);
    QVERIFY(firstStats);
    QCOMPARE(firstStats->trials, 4u);
    QCOMPARE(lettersOf(firstStats->stats), (std::set<char32_t>{U'а', U'б'}));

    KeptTrialsChoice laptopMonth;
    laptopMonth.profileId = laptop;
    laptopMonth.finishedSinceUtc = QDateTime::currentDateTimeUtc().addDays(-30).toString(Qt::ISODateWithMs);
    const std::shared_ptr<const KeyStatsResult> laptopStats = readKeyStats(path, laptopMonth);
    QVERIFY(laptopStats);
    QCOMPARE(laptopStats->trials, 4u);
    QCOMPARE(lettersOf(laptopStats->stats), (std::set<char32_t>{U'в', U'г'}));

    const std::shared_ptr<const KeyStatsResult> all = readKeyStats(path, {});
    QVERIFY(all);
    QCOMPARE(all->trials, 9u);
    QCOMPARE(lettersOf(all->stats), (std::set<char32_t>{U'а', U'б', U'в', U'г'}));

    HistoryService service(dir.path());
    QObject context;
    std::optional<std::vector<TrialSummary>> listed;
    service.readSummaries(
        &context, [&](std::vector<TrialSummary> rows) { listed = std::move(rows); }, laptop);
    QTRY_VERIFY(listed);
    QCOMPARE(listed->size(), 5u);
    for (const TrialSummary& row : *listed)
        QCOMPARE(row.profileId, laptop);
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

QTEST_GUILESS_MAIN(ProfilesTest)
#include "tst_profiles.moc"
