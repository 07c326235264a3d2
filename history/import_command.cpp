/*
 * Runs one import on a worker thread while the calling thread polls a shared TaskProgress and
 * prints its counts. The outcome then picks the text, the stream and the exit status.
 */
#include "import_command.h"

#include "trial_store.h"

#include <QFileInfo>

#include <chrono>
#include <future>

namespace tastoro {

int runImportCommand(const QString& folder, const QString& source, const ImportProfiles& into, std::FILE* out,
                     std::FILE* err)
{
    // Checked before a store is opened on the folder; a directory counts as not found too.
    if (!QFileInfo(source).isFile()) {
        std::fprintf(err, "%s\n", qUtf8Printable(importRefusalText(QStringLiteral("файл %1 не найден").arg(source))));
        return ImportRefused;
    }
    // Declared before the future, whose destructor waits for the thread, so the references it
    // captured stay valid.
    TaskProgress progress;
    // The store and its connection live on the thread that imports; this one
    // tells how far it has got.
    std::future<ImportOutcome> running = std::async(std::launch::async, [&] {
        TrialStore store(folder);
        if (!store.ready())
            return ImportOutcome{ImportOutcome::Failed, 0, 0, 0, 0, store.status().detail};
        return importHistory(store.database(), source, into, progress);
    });
    // Below any real count, so even 0 is printed once the total is known; an import done within
    // the first 200 ms prints no progress.
    qint64 told = -1;
    while (running.wait_for(std::chrono::milliseconds(200)) != std::future_status::ready) {
        const qint64 done = progress.done;
        if (done != told && progress.total > 0) {
            std::fprintf(err, "%lld / %lld\n", static_cast<long long>(done), static_cast<long long>(progress.total));
            std::fflush(err);
            told = done;
        }
    }
    const ImportOutcome outcome = running.get();
    switch (outcome.result) {
    case ImportOutcome::Imported:
        std::fprintf(out, "%s\n", qUtf8Printable(importSummaryText(outcome)));
        return ImportDone;
    case ImportOutcome::Refused:
        std::fprintf(err, "%s\n", qUtf8Printable(importRefusalText(outcome.detail)));
        return ImportRefused;
    case ImportOutcome::Cancelled:
    case ImportOutcome::Failed:
        break;
    }
    std::fprintf(err, "%s\n", qUtf8Printable(importFailureText(outcome.detail)));
    return ImportFailed;
}

}  // namespace tastoro
