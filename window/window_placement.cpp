#include "window_placement.h"

#include <algorithm>

namespace tastoro {

QPoint centredTopLeft(const QRect& available, const QSize& window)
{
    const QPoint centred = available.center() - QPoint(window.width() / 2, window.height() / 2);
    return {std::max(centred.x(), available.left()), std::max(centred.y(), available.top())};
}

bool windowsHaveScreenPositions(QStringView platformName)
{
    // Qt's Wayland platforms are "wayland" and variants such as "wayland-egl".
    return !platformName.startsWith(u"wayland");
}

}  // namespace tastoro
