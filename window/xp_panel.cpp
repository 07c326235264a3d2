/*
 * Outlines a widget in a border colour that can be changed while it is shown.
 */
#include "xp_panel.h"

#include <QPainter>

namespace tastoro {

TXPPanel::TXPPanel(QWidget* parent) : QWidget(parent)
{}

void TXPPanel::setBorderColor(const QColor& color)
{
    borderColor_ = color;
    // Without this the old colour would stay until something else caused a repaint.
    update();
}

void TXPPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(borderColor_, 1));
    painter.setBrush(Qt::NoBrush);
    // Corners rounded by an ellipse of 10 pixels.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
}

}  // namespace tastoro
