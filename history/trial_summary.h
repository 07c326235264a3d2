// One row of the history's list: a kept trial's figures as numbers, read
// from their own columns for sorting and charting, without replaying it.
#pragma once

#include "trial_history.h"

#include <QDateTime>
#include <QString>

namespace tastoro {

struct TrialSummary : TrialFigures {
    qint64 id = 0;
    QDateTime finished;  // UTC
    QString lineStart;
    int stepMs = 0;  // the keyboard's timing step; 0 when not known
};

}  // namespace tastoro
