// Where the window opens: centred in the screen's available area, but with
// its top-left corner, and so its title bar, never outside that area, even
// when the window is larger than the screen.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace tastoro {

QPoint centredTopLeft(const QRect& available, const QSize& window);

}  // namespace tastoro
