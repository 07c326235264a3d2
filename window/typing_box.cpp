/*
 * Shows accepted characters while shutting out the line edit's own ways of changing text. append()
 * is the one way in here; the event handlers swallow editing keys, middle clicks and drops,
 * disable the menu's editing items and strip committed text from input-method events. What
 * remains, such as moving the caret, selecting and copying, is left to TXPEdit.
 */
#include "typing_box.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>

namespace tastoro {

namespace {

bool editsText(const QKeyEvent* event)
{
    static constexpr QKeySequence::StandardKey edits[] = {
        QKeySequence::Paste,
        QKeySequence::Cut,
        QKeySequence::Undo,
        QKeySequence::Redo,
        QKeySequence::Delete,
        QKeySequence::Backspace,
        QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteEndOfLine,
        QKeySequence::DeleteCompleteLine,
    };
    for (QKeySequence::StandardKey edit : edits)
        if (event->matches(edit))
            return true;
    // Catches these two keys with modifiers that match none of the standard sequences above.
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    default:
        break;
    }
    // A character is typed through append() alone.
    const QString text = event->text();
    // Arrows carry no text and Ctrl+C carries a control character, so neither counts as typing and
    // both reach the base edit.
    return !text.isEmpty() && text.at(0).isPrint();
}

}  // namespace

TypingBox::TypingBox(QWidget* parent) : TXPEdit(parent)
{
    setAcceptDrops(false);
}

void TypingBox::append(const QString& accepted)
{
    if (accepted.isEmpty())
        return;
    // Moves the caret to the end and drops the selection; otherwise insert() would replace
    // selected characters or write into the middle.
    end(false);
    insert(accepted);
}

void TypingBox::keyPressEvent(QKeyEvent* event)
{
    if (editsText(event)) {
        // Accepted though nothing is done, so that the key does not travel on to the parent
        // widget.
        event->accept();
        return;
    }
    TXPEdit::keyPressEvent(event);
}

void TypingBox::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button would paste the primary selection.
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    TXPEdit::mouseReleaseEvent(event);
}

void TypingBox::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    const QString copy = QLineEdit::tr("&Copy");
    const QString selectAll = QLineEdit::tr("Select All");
    for (QAction* action : menu->actions()) {
        const QString text = action->text();
        // Copy and Select All keep the state Qt gave them, so Copy stays grey without a selection.
        // Labels are compared by their start because a shortcut may follow.
        if (!action->isSeparator() && !text.startsWith(copy) && !text.startsWith(selectAll))
            action->setEnabled(false);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TypingBox::dropEvent(QDropEvent* event)
{
    // Drops are not accepted at all; this covers one delivered regardless.
    event->ignore();
}

void TypingBox::inputMethodEvent(QInputMethodEvent* event)
{
    // The new event has an empty commit string and no replacement range, so the base edit displays
    // the composition without changing the text.
    QInputMethodEvent composing(event->preeditString(), event->attributes());
    TXPEdit::inputMethodEvent(&composing);
    event->setAccepted(composing.isAccepted());
}

}  // namespace tastoro
