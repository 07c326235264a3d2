/*
 * Draws the frame first and then the caption over it, on a patch of window colour that interrupts
 * the frame's top line.
 */
#include "xp_group_box.h"

#include "xp_colors.h"

#include <QPainter>

namespace tastoro {

TXPGroupBox::TXPGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
}

void TXPGroupBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics = fontMetrics();
    // Puts the line through the middle of the caption: a text height of 16 gives 8.
    const int frameTop = metrics.height() / 2;

    painter.setPen(QPen(colors::groupFrame, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, frameTop + 0.5, -0.5, -0.5), 5, 5);

    const QString caption = title();
    // With no caption the top line stays unbroken.
    if (caption.isEmpty())
        return;
    // The 4 extra pixels leave 2 on either side of the centred text.
    const QRect captionRect(10, 0, metrics.horizontalAdvance(caption) + 4, metrics.height());
    painter.fillRect(captionRect, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(captionRect, Qt::AlignCenter, caption);
}

}  // namespace tastoro
