#include "xp_edit.h"

#include "xp_colors.h"

#include <QFocusEvent>
#include <QPainter>

#include <climits>

namespace tastoro {

namespace {
constexpr int frameWidth = 2;
}

TXPEdit::TXPEdit(QWidget* parent) : QLineEdit(parent)
{
    setFrame(false);
    // The frame is drawn over the text margins; the line edit adds its own
    // fixed 2-pixel margin inside them, so text starts at textInset.
    setTextMargins(frameWidth, frameWidth, frameWidth, frameWidth);
    setMaxLength(INT_MAX);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, colors::clWhite);
    setPalette(pal);
    setAutoFillBackground(true);
}

int TXPEdit::fittedHeight() const
{
    return fontMetrics().height() + 8;
}

void TXPEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason)
        selectAll();
}

void TXPEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    const QRect r = rect();
    painter.setPen(colors::editOuterRing);
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Base));
    painter.drawRect(r.adjusted(1, 1, -2, -2));
}

}  // namespace tastoro
