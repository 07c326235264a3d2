// The history as a plug-in the program loads on first use, so that neither
// Qt SQL nor Qt Charts is loaded at start-up.
#include "import_command.h"
#include "windowed_history.h"

#include <QObject>

namespace tastoro {

class HistoryModule : public QObject, public TrialHistoryFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TASTORO_TRIAL_HISTORY_IID)
    Q_INTERFACES(tastoro::TrialHistoryFactory)
public:
    TrialHistory* createHistory(const QString& folder) override { return new WindowedHistory(folder); }
};

}  // namespace tastoro

#include "history_module.moc"

// `tastoro --import`, which loads this module without a window: the import
// for scripts (import_command.h).
extern "C" Q_DECL_EXPORT int tastoro_import_command(const QString* folder, const QString* source,
                                                    const QString* profile)
{
    return tastoro::runImportCommand(*folder, *source, *profile, stdout, stderr);
}

// `tastoro --import FILE --source-profiles`: each trial into the profile of
// its name in the file, those missing here made.
extern "C" Q_DECL_EXPORT int tastoro_import_by_source_profiles(const QString* folder, const QString* source)
{
    return tastoro::runImportCommand(*folder, *source, tastoro::ImportProfiles::bySourceProfiles(), stdout, stderr);
}
