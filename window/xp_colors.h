// The colours of the window and of the XP-styled control kinds, under the
// names the layout uses.
#pragma once

#include <QColor>

namespace tastoro::colors {

inline const QColor clGreen{0, 128, 0};
inline const QColor clNavy{0, 0, 128};
inline const QColor clYellow{255, 255, 0};
inline const QColor clSilver{192, 192, 192};
inline const QColor clWhite{255, 255, 255};
inline const QColor clXPBlue{0, 83, 208};
// Desktop colours of the classic Windows scheme: scroll-bar track, desktop.
inline const QColor clScrollBar{200, 200, 200};
inline const QColor clBackground{0, 78, 152};

inline const QColor groupFrame{215, 216, 184};
inline const QColor editOuterRing{127, 159, 191};
inline const QColor buttonBorder{0, 60, 115};
inline const QColor buttonGradientEnd{239, 235, 231};
inline const QColor buttonHoverRing{248, 179, 48};
inline const QColor buttonFocusRing{105, 130, 238};

}  // namespace tastoro::colors
