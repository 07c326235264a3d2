// Where each language's list of common words comes from, as Debian installs
// it. English: `american-english-small` (package wamerican-small), the
// smallest of Debian's English word lists, which are cut by how common a word
// is. Russian: no Debian dictionary of Russian says how common a word is, so
// the common words are counted in the running Russian text of the fortunes-ru
// package, and kept when the hunspell dictionary lists them too.
//
// Both are looked for beside the dictionary folder (/usr/share/hunspell
// gives /usr/share/dict and /usr/share/games/fortunes/ru), so a folder of
// fixture dictionaries comes with its own common words or none.
#pragma once

#include "script_letters.h"

#include <QString>

#include <string>
#include <vector>

namespace tastoro {

QString commonWordsPackage(wordlines::Script script);

// The common words for the script, most common first where that is known;
// none when their package is not installed. Read from the disk: not for the
// window's thread.
std::vector<std::u32string> readCommonWords(const QString& dictionaryFolder, wordlines::Script script,
                                            const std::vector<std::u32string>& dictionary);

}  // namespace tastoro
