// `tastoro --import FILE [--profile NAME]`: merges another history into
// this user's without opening a window (the history module does the work).
#pragma once

namespace tastoro {

bool importRequested(int argc, char* argv[]);
// The program's exit status: 0 when imported, 2 when the file was refused,
// 1 when the history could not be written, 64 for a wrong command line.
int runImportOption(int argc, char* argv[]);

}  // namespace tastoro
