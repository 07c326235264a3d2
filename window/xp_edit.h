#pragma once

#include <QLineEdit>

namespace tastoro {

// Single-line edit box with a flat two-ring frame and no length limit. It
// selects its whole text whenever it gets the focus other than by a click
// into it, so a key typed then replaces the line.
class TXPEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TXPEdit(QWidget* parent = nullptr);

    // Line height of the font plus the frame, as the box sizes itself.
    int fittedHeight() const;

    // Where the first character of the text starts, from the box's left edge.
    static constexpr int textInset = 4;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tastoro
