// The reference line: a TXPEdit into which text is pasted or dropped only in
// a form that can be typed back (see typeableLine), by every route a line
// edit offers: the paste keys, the context menu, the middle button, a drop.
#pragma once

#include "xp_edit.h"

#include <QClipboard>

namespace tastoro {

class ReferenceLineEdit : public TXPEdit {
    Q_OBJECT
public:
    explicit ReferenceLineEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void pasteTypeable(QClipboard::Mode mode);
};

}  // namespace tastoro
