// The import as a process of its own, for the test that kills it midway
// and for bench/import_timing.sh: import_driver FOLDER SOURCE,
// import_driver --copy FOLDER PATH, or import_driver --make FOLDER COUNT to
// write a history of COUNT trials of 60 characters (the first finished
// FIRST trials' time after New Year 2026, so two histories can differ).
#include "history_copy.h"
#include "import_command.h"
#include "trial_store.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QStringList>

using namespace tastoro;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if ((args.size() == 4 || args.size() == 5) && args[1] == QLatin1String("--make")) {
        const int first = args.size() == 5 ? args[4].toInt() : 0;
        TrialStore store(args[2]);
        const QDateTime start(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
        const std::u32string line = U"съешь же ещё этих мягких французских булок, да выпей чаю!!!!";
        for (int i = 0; i < args[3].toInt(); ++i) {
            TrialRecord record;
            record.finishedUtc = start.addMSecs(qint64(i + first) * 7919).toString(Qt::ISODateWithMs).toStdString();
            record.line = line;
            for (std::size_t k = 1; k < line.size(); ++k)
                record.intervalsMs.push_back(100 + static_cast<std::int64_t>((i + k * 7) % 90));
            store.enqueue(std::move(record));
        }
        return store.retry() ? 0 : 1;
    }
    if (args.size() == 4 && args[1] == QLatin1String("--copy")) {
        const CopyOutcome outcome = copyHistory(QDir(args[2]).filePath(TrialStore::fileName()), args[3]);
        if (!outcome.written)
            std::fprintf(stderr, "%s\n", qUtf8Printable(outcome.detail));
        return outcome.written ? 0 : 1;
    }
    if (args.size() != 3)
        return ImportUsage;
    return runImportCommand(args[1], args[2], QStringLiteral("основной"), stdout, stderr);
}
