#include "edit2_key_filter.h"

#include "typeable_text.h"
#include "typing_box.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

namespace tastoro {

namespace {

// Keys whose text is not a character of the trial: Tab and Shift+Tab move
// the focus, Delete edits the box.
bool producesCharacter(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return false;
    default:
        return !event->text().isEmpty();
    }
}

// The moment the key was struck, as the input system counts it. Qt reports 0
// when the event has no time stamp (synthesised events, the offscreen
// platform). X11 server time is a 32-bit counter in a wider field; the trial
// takes differences modulo 2^32.
std::optional<std::uint32_t> keyEventTime(const QKeyEvent* event)
{
    if (event->timestamp() == 0)
        return std::nullopt;
    return static_cast<std::uint32_t>(event->timestamp());
}

}  // namespace

Edit2KeyFilter::Edit2KeyFilter(TypingBox& box, CharacterCheck check)
    : QObject(&box), box_(box), check_(std::move(check))
{
    releaseTimer_.setSingleShot(true);
    releaseTimer_.setInterval(repeatWindowMs);
    connect(&releaseTimer_, &QTimer::timeout, this, &Edit2KeyFilter::flushPendingRelease);
    box_.installEventFilter(this);
}

bool Edit2KeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &box_)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return keyPress(static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease:
        keyRelease(static_cast<QKeyEvent*>(event));
        return false;
    case QEvent::InputMethod:
        return inputMethod(static_cast<QInputMethodEvent*>(event));
    case QEvent::FocusOut:
        flushPendingRelease();
        return false;
    default:
        return false;
    }
}

bool Edit2KeyFilter::keyPress(QKeyEvent* event)
{
    if (releasePending_) {
        const bool repeat = pending_.timestamp != 0 && event->timestamp() == pending_.timestamp
                            && event->nativeScanCode() == pending_.scanCode;
        if (repeat) {
            releasePending_ = false;
            releaseTimer_.stop();
        } else {
            flushPendingRelease();
        }
    }

    emit keyDown();
    if (!producesCharacter(event))
        return false;
    // A refused character never reaches the box; accepted ones go to its end.
    box_.append(filterCharacters(event->text(), keyEventTime(event), event->nativeScanCode()));
    return true;
}

void Edit2KeyFilter::keyRelease(QKeyEvent* event)
{
    if (event->isAutoRepeat())
        return;
    flushPendingRelease();
    if (event->timestamp() == 0) {
        // Without a timestamp no repeat can be recognised: deliver at once.
        emit keyUp(event->nativeScanCode(), std::nullopt);
        return;
    }
    pending_ = {event->timestamp(), event->nativeScanCode()};
    releasePending_ = true;
    releaseTimer_.start();
}

void Edit2KeyFilter::flushPendingRelease()
{
    if (!releasePending_)
        return;
    releasePending_ = false;
    releaseTimer_.stop();
    emit keyUp(pending_.scanCode, static_cast<std::uint32_t>(pending_.timestamp));
}

bool Edit2KeyFilter::inputMethod(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    if (commit.isEmpty())
        return false;
    // A composed character arrives without a key press of its own, and
    // without a time stamp: the processing clock times it. The box itself
    // takes only what is still being composed from the event.
    emit keyDown();
    box_.append(filterCharacters(commit, std::nullopt, 0));
    return false;
}

QString Edit2KeyFilter::filterCharacters(const QString& text, std::optional<std::uint32_t> eventTime,
                                         std::uint32_t physicalKey)
{
    QString accepted;
    for (const char32_t typed : comparableCharacters(text))
        if (check_(typed, eventTime, physicalKey))
            accepted += QString::fromUcs4(&typed, 1);
    return accepted;
}

}  // namespace tastoro
