// The import for scripts (`tastoro --import FILE [--profile NAME |
// --source-profiles]`): no window, the counts on standard output, how far it
// has got on standard error, and an exit status a script can test.
#pragma once

#include "history_import.h"

#include <QString>

#include <cstdio>

namespace tastoro {

enum ImportExit { ImportDone = 0, ImportFailed = 1, ImportRefused = 2, ImportUsage = 64 };

// Imports `source` into the history in `folder`; returns an ImportExit.
int runImportCommand(const QString& folder, const QString& source, const ImportProfiles& into, std::FILE* out,
                     std::FILE* err);

}  // namespace tastoro
