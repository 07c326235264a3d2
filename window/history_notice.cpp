#include "history_notice.h"

#include "window_placement.h"

#include <QGuiApplication>
#include <QScreen>

namespace tastoro {

namespace {

// Where the note goes, in the owner's own coordinates. Qt places a note
// relative to its window from these, which is all a Wayland client can do:
// it neither knows nor sets where its windows are on the screen, so the
// compositor puts the note by the window and keeps it on the screen. A
// place computed from the window's supposed screen position would count
// that position twice. Where windows do have screen positions (X11): just
// below the frame where the screen has room, so no control is covered;
// otherwise over the window's bottom edge.
QPoint noticeOffset(const QWidget& owner, int noticeHeight)
{
    const QRect frame = owner.frameGeometry();
    const QRect inner = owner.geometry();
    const QPoint below(frame.left() - inner.left() + 8, frame.bottom() - inner.top() + 4);
    if (!windowsHaveScreenPositions(QGuiApplication::platformName()))
        return below;
    const QScreen* screen = owner.screen();
    if (screen && inner.top() + below.y() + noticeHeight > screen->availableGeometry().bottom())
        return {8, owner.height() - noticeHeight - 8};
    return below;
}

}  // namespace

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
    notice->move(owner->mapToGlobal(noticeOffset(*owner, notice->height())));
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
