// Lets one window-wide shortcut through the window's text boxes. A line
// edit claims Ctrl+H as an editing key (backspace) before any shortcut is
// looked at; refusing that claim lets the window's shortcut fire instead,
// and the key press then never reaches the box or the trial.
#pragma once

#include <QKeySequence>
#include <QObject>

namespace tastoro {

class WindowShortcutFilter : public QObject {
    Q_OBJECT
public:
    WindowShortcutFilter(const QKeySequence& keys, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QKeySequence keys_;
};

}  // namespace tastoro
