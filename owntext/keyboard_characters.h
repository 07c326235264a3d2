// Typographic characters as the keyboard types them. A book is set with
// dashes, guillemets, curly quotes, ellipses and no-break spaces that no key
// of the Russian or US layout gives, so a passage holding one could never be
// typed to its end; and it carries invisible characters (soft hyphens,
// zero-width spaces and joiners, byte order marks) that are no characters to
// type at all. Letters of any alphabet stay as they are.
#pragma once

#include <QString>

namespace tastoro::owntext {

// Nothing to see and nothing to type: format characters (soft hyphen,
// zero-width space and joiners, word joiner, byte order mark, direction
// marks), variation selectors and the invisible fillers.
bool isInvisible(char32_t c);

// `text` with each typographic character replaced by what the keyboard
// types for it (— – ‐ ‑ − to "-", « » „ “ ” to '"', ‘ ’ ‚ ′ to "'", … to
// "...", every space to " ", full-width forms to ASCII, ligatures to their
// letters) and invisible characters dropped.
QString keyboardForm(const QString& text);

}  // namespace tastoro::owntext
