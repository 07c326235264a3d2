#include "history_notice.h"

#include <QScreen>

namespace tastoro {

HistoryNotice::HistoryNotice(QWidget* owner)
    : QLabel(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("HistoryNotice"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setMargin(6);
    setWordWrap(true);
    hideTimer_.setSingleShot(true);
    connect(&hideTimer_, &QTimer::timeout, this, &QWidget::hide);
}

HistoryNotice* HistoryNotice::showOver(QWidget* owner, const QString& text)
{
    auto* notice = owner->findChild<HistoryNotice*>(QStringLiteral("HistoryNotice"), Qt::FindDirectChildrenOnly);
    if (!notice)
        notice = new HistoryNotice(owner);
    notice->setText(text);
    notice->setFixedWidth(std::min(owner->width() - 16, 520));
    notice->adjustSize();
    // Just below the window where the screen has room, so no control is
    // covered; otherwise over the window's bottom edge.
    const QRect frame = owner->frameGeometry();
    QPoint place(frame.left() + 8, frame.bottom() + 4);
    const QScreen* screen = owner->screen();
    if (screen && place.y() + notice->height() > screen->availableGeometry().bottom())
        place = owner->mapToGlobal(QPoint(8, owner->height() - notice->height() - 8));
    notice->move(place);
    notice->show();
    notice->raise();
    notice->hideTimer_.start(shownMs);
    return notice;
}

void HistoryNotice::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    hide();
}

}  // namespace tastoro
