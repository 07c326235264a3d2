// Where a window opens, for the main window and the history window alike:
// no larger than the screen's available area leaves room for, centred in
// it, but with its top-left corner, and so its title bar, never outside that
// area, even when the window is larger than the screen. On Wayland the
// compositor decides where windows go instead.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringView>

#include <algorithm>

namespace tastoro {

inline QPoint centredTopLeft(const QRect& available, const QSize& window)
{
    const QPoint centred = available.center() - QPoint(window.width() / 2, window.height() / 2);
    return {std::max(centred.x(), available.left()), std::max(centred.y(), available.top())};
}

// The client size a window of `preferred` size opens at when its frame
// (title bar and borders) takes `frame`: as preferred where it fits, else
// the available area less the frame, but never below `minimum`.
inline QSize fittedSize(const QSize& preferred, const QRect& available, const QMargins& frame,
                        const QSize& minimum = {})
{
    const QSize room(available.width() - frame.left() - frame.right(),
                     available.height() - frame.top() - frame.bottom());
    return preferred.boundedTo(room).expandedTo(minimum);
}

// Whether windows on this Qt platform have screen positions that the program
// can set and read. A Wayland client's have none: the compositor places its
// windows, and a popup goes where the program asks relative to its parent
// window. Qt's Wayland platforms are "wayland" and variants such as
// "wayland-egl".
inline bool windowsHaveScreenPositions(QStringView platformName)
{
    return !platformName.startsWith(u"wayland");
}

}  // namespace tastoro
