// A pair's or key's change against the period before, as the history window
// writes and colours it: "▲ 12 %" in green when it got faster, "▼ 8 %" in
// red when it got slower, whatever the column is sorted by.
#pragma once

#include "period_change.h"

#include <QColor>
#include <QString>

namespace tastoro {

QString changeText(const PeriodChange& change);
// Was and is, and what the sign means; `medianMs` is the median now.
QString changeToolTip(const PeriodChange& change, double medianMs);
// Invalid when there is no change to colour.
QColor changeColour(const PeriodChange& change);
// A key's fill: green for faster, red for slower, the deeper the larger the
// change, full at 30 %.
QColor changeFill(double changePct);
// What the change column and the keyboard's colouring by change mean.
QString changeExplained();

}  // namespace tastoro
