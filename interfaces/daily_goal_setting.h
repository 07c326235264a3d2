// The daily goal and today's running tally, as kept in the program's
// settings file; the main window writes them, the history window reads the
// goal. The tally lets the main window show today's minutes at start-up
// without loading the history.
#pragma once

#include <QSettings>
#include <QString>

#include <algorithm>
#include <cstdint>

namespace tastoro {

constexpr int DefaultDailyGoalMinutes = 15;
constexpr int MaxDailyGoalMinutes = 24 * 60;

inline QString dailyGoalKey()
{
    return QStringLiteral("dailyGoal/minutes");
}
inline QString tallyDayKey()
{
    return QStringLiteral("dailyGoal/tallyDay");
}
inline QString tallyMsKey()
{
    return QStringLiteral("dailyGoal/tallyMs");
}

// In minutes; 0: switched off. A value edited out of range is taken as the
// nearest one allowed, a text as the default.
inline int readDailyGoal(const QSettings& settings)
{
    bool ok = false;
    const int minutes = settings.value(dailyGoalKey(), DefaultDailyGoalMinutes).toInt(&ok);
    return ok ? std::clamp(minutes, 0, MaxDailyGoalMinutes) : DefaultDailyGoalMinutes;
}

// The program's own settings file: $XDG_CONFIG_HOME/tastoro/tastoro.conf.
inline int readSystemDailyGoal()
{
    const QSettings settings(QSettings::UserScope, QStringLiteral("tastoro"), QStringLiteral("tastoro"));
    return readDailyGoal(settings);
}

}  // namespace tastoro
