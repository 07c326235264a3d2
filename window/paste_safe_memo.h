// A multi-line text box that survives a paste with nothing to paste.
//
// On X11, Qt 6.4's QPlainTextEdit is handed clipboard data that lists no
// formats when no program owns the clipboard or the primary selection (a
// fresh session), and inserting it crashes inside the toolkit. Such data
// has nothing to insert, so it is simply left out.
#pragma once

#include <QPlainTextEdit>

namespace tastoro {

class PasteSafeMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit PasteSafeMemo(QWidget* parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace tastoro
