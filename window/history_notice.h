// A quiet note under a window (or over its bottom edge when the screen has
// no room below), in the style of a tooltip: it takes no focus, moves no
// control, survives typing, and goes away after a while or when clicked. Used to say that history is not being saved.
#pragma once

#include <QLabel>
#include <QTimer>

namespace tastoro {

class HistoryNotice : public QLabel {
    Q_OBJECT
public:
    static constexpr int shownMs = 15000;

    // Shows `text` over the bottom left of `owner`, replacing an earlier note.
    static HistoryNotice* showOver(QWidget* owner, const QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    explicit HistoryNotice(QWidget* owner);
    QTimer hideTimer_;
};

}  // namespace tastoro
