/*
 * Puts pasted and dropped text through typeableLine before it reaches the line. The paste keys,
 * the middle button and the context menu's Paste meet in pasteTypeable(), which inserts the
 * converted text itself. A drop is instead repacked with converted text and handed to the base
 * edit, which places it. Other events go to TXPEdit unchanged.
 */
#include "reference_line_edit.h"

#include "typeable_text.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

namespace tastoro {

ReferenceLineEdit::ReferenceLineEdit(QWidget* parent) : TXPEdit(parent)
{}

void ReferenceLineEdit::pasteTypeable(QClipboard::Mode mode)
{
    // insert() writes even into a read-only edit, so the refusal has to be made here.
    if (isReadOnly())
        return;
    const QString text = typeableLine(QGuiApplication::clipboard()->text(mode));
    // As the line edit's own paste: nothing to paste still replaces a selection.
    if (!text.isEmpty() || hasSelectedText())
        insert(text);
}

void ReferenceLineEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
        pasteTypeable(QClipboard::Clipboard);
        event->accept();
        return;
    }
    TXPEdit::keyPressEvent(event);
}

void ReferenceLineEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        // With the selection gone, the text goes in at the caret instead of replacing what was
        // selected.
        deselect();
        pasteTypeable(QClipboard::Selection);
        event->accept();
        return;
    }
    TXPEdit::mouseReleaseEvent(event);
}

void ReferenceLineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    // Looked up in QLineEdit's own translation context, so it matches the menu in whatever
    // language is installed.
    const QString paste = QLineEdit::tr("&Paste");
    for (QAction* action : menu->actions()) {
        if (action->text().startsWith(paste)) {
            // Qt's own slot has to go first, or one click would paste twice, once unconverted.
            // Labels are compared by their start because Qt may append the shortcut to them.
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, [this] { pasteTypeable(QClipboard::Clipboard); });
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void ReferenceLineEdit::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasText()) {
        TXPEdit::dropEvent(event);
        return;
    }
    QMimeData typeable;
    typeable.setText(typeableLine(event->mimeData()->text()));
    // The incoming mime data is const, hence a second event around the converted text; its action
    // and acceptance are copied back below so that the drag's source learns the outcome.
    QDropEvent drop(event->position(), event->possibleActions(), &typeable, event->buttons(), event->modifiers(),
                    event->type());
    drop.setDropAction(event->dropAction());
    TXPEdit::dropEvent(&drop);
    event->setDropAction(drop.dropAction());
    event->setAccepted(drop.isAccepted());
}

}  // namespace tastoro
