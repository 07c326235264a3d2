// Qt's own texts (the line edits' menu, file dialogs, message-box buttons)
// in the user's language, from the translations Qt ships
// (Debian: qt6-translations-l10n). Without them those texts stay English.
#pragma once

#include <QLocale>

class QTranslator;

namespace tastoro {

// Installs Qt's translation for `locale` into the application; the
// translator is a child of the application. Returns it, or nullptr when
// there is none to load: an English or C locale, or the translations are
// not installed.
QTranslator* installQtTranslations(const QLocale& locale = QLocale::system());

}  // namespace tastoro
