// The history as a module the program loads on first use, so that neither
// Qt SQL nor Qt Charts is loaded at start-up.
#include "history_service.h"

extern "C" Q_DECL_EXPORT tastoro::HistorySink* tastoroCreateHistory(const QString* folder)
{
    return new tastoro::HistoryService(*folder);
}
