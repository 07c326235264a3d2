// Practice choices kept across runs in Tastoro's settings file, which the
// main window and the history window share.
#pragma once

#include <QSettings>
#include <QString>

namespace tastoro {

inline QSettings practiceSettings()
{
    return QSettings(QSettings::UserScope, QStringLiteral("tastoro"), QStringLiteral("tastoro"));
}

// The weak-pair line "как в тексте": capitals, commas, full stops and the
// digits of one's weak spots, rather than lowercase words alone.
inline QString asInTextKey()
{
    return QStringLiteral("practice/weakLineAsInText");
}

}  // namespace tastoro
