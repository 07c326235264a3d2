// Where the window opens: centred in the screen's available area, but with
// its top-left corner, and so its title bar, never outside that area, even
// when the window is larger than the screen. On Wayland the compositor
// decides that instead.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringView>

namespace tastoro {

QPoint centredTopLeft(const QRect& available, const QSize& window);

// Whether windows on this Qt platform have screen positions that the program
// can set and read. A Wayland client's have none: the compositor places its
// windows, and a popup goes where the program asks relative to its parent
// window.
bool windowsHaveScreenPositions(QStringView platformName);

}  // namespace tastoro
