// The typing box: a TXPEdit that holds exactly the characters the trial has
// accepted, in order. Text enters only through append(), always at the end,
// whatever the caret or the selection, and leaves only through clear(). The
// editing keys, undo, paste by any route, drops and input-method edits do
// nothing; the caret, the selection, copying and the focus behave as in any
// line edit.
#pragma once

#include "xp_edit.h"

namespace tastoro {

class TypingBox : public TXPEdit {
    Q_OBJECT
public:
    explicit TypingBox(QWidget* parent = nullptr);

    void append(const QString& accepted);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Committed text is appended by the key filter, which has run it through
    // the trial; only the text being composed is shown here.
    void inputMethodEvent(QInputMethodEvent* event) override;
};

}  // namespace tastoro
