/*
 * Keeps one label for successive notes and hides it when a timer runs out. Both the timeout and
 * callers end a note through dismiss(), which also stops the timer.
 */
#include "box_note.h"

#include <QLabel>
#include <QTimer>
#include <QToolTip>

namespace tastoro {

BoxNote::BoxNote(QWidget& window, QWidget& box, const QString& name, int shownMs)
    : QObject(&window), box_(box), note_(new QLabel(&window)), timer_(new QTimer(this))
{
    note_->setObjectName(name);
    note_->setFocusPolicy(Qt::NoFocus);
    note_->setAttribute(Qt::WA_TransparentForMouseEvents);
    note_->setFrameStyle(QFrame::Box | QFrame::Plain);
    note_->setMargin(3);
    note_->setPalette(QToolTip::palette());
    note_->setFont(QToolTip::font());
    note_->setForegroundRole(QPalette::ToolTipText);
    note_->setBackgroundRole(QPalette::ToolTipBase);
    note_->setAutoFillBackground(true);
    note_->hide();
    timer_->setSingleShot(true);
    timer_->setInterval(shownMs);
    connect(timer_, &QTimer::timeout, this, &BoxNote::dismiss);
}

void BoxNote::show(const QString& text)
{
    note_->setText(text);
    // Over AT-SPI the accessible name is what is read, not the text.
    note_->setAccessibleName(text);
    note_->resize(note_->sizeHint());
    // Worked out at each show, so the note follows a box that has moved or changed height; the box
    // must lie inside the label's parent.
    note_->move(box_.mapTo(note_->parentWidget(), QPoint(0, box_.height() + 2)));
    note_->raise();
    note_->show();
    // Starting a running timer restarts it, so a replacement text gets its full time.
    timer_->start();
}

void BoxNote::dismiss()
{
    timer_->stop();
    note_->hide();
}

}  // namespace tastoro
