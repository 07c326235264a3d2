/*
 * Paints a push button entirely by itself, without calling the base class: face and border first,
 * then the hover or focus ring, the dotted rectangle and last the text, so later layers lie on
 * top.
 */
#include "xp_button.h"

#include "xp_colors.h"

#include <QLinearGradient>
#include <QPainter>

namespace tastoro {

TXPButton::TXPButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    // Makes Qt repaint the button when the pointer enters or leaves, which the hover ring depends
    // on.
    setAttribute(Qt::WA_Hover);
    // Outside a dialog a push button ignores Enter unless it is auto-default.
    setAutoDefault(true);
}

void TXPButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, the one-pixel pen fills whole pixels instead of blurring across two.
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);

    QLinearGradient face(0, 0, 0, height());
    face.setColorAt(0, colors::clWhite);
    face.setColorAt(1, colors::buttonGradientEnd);
    if (isDown())
        face.setStops({{0, colors::buttonGradientEnd}, {1, colors::clWhite}});
    painter.setBrush(face);
    painter.setPen(QPen(colors::buttonBorder, 1));
    painter.drawRoundedRect(outer, 3, 3);

    const bool hovered = underMouse() && isEnabled();
    if (hovered || hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        // Hover wins when the button also has the focus.
        painter.setPen(QPen(hovered ? colors::buttonHoverRing : colors::buttonFocusRing, 2));
        painter.drawRoundedRect(outer.adjusted(1.5, 1.5, -1.5, -1.5), 2, 2);
    }
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
        // Without antialiasing the outline reaches one pixel past the rectangle's width and
        // height, so -5 leaves the same 4 pixels as the left and top.
        painter.drawRect(rect().adjusted(4, 4, -5, -5));
    }

    painter.setPen(isEnabled() ? palette().color(QPalette::ButtonText)
                               : palette().color(QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace tastoro
