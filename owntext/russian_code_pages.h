// Russian text in a one-byte code page: Windows-1251 or KOI8-R. The same
// bytes often make Russian letters in both (KOI8-R's capitals are
// Windows-1251's lowercase letters and the other way round), but only in the
// right code page do the letters come up as often as in Russian prose; so
// each is scored on how often its letters come up, and the better one wins.
#pragma once

#include "text_decoding.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>

namespace tastoro::owntext {

// The bytes read in whichever code page gives mostly Russian letters, with
// few odd signs among what is not ASCII, and the Russian letters as frequent
// as in Russian text; none when neither does. Latin-1 reads as a scattering
// of Russian letters among Latin ones, and UTF-8 with damaged bytes, whose
// other bytes still make well-formed sequences, is neither.
std::optional<std::pair<QString, TextEncoding>> decodeRussianCodePage(const QByteArray& bytes);

}  // namespace tastoro::owntext
