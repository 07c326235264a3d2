#pragma once

#include <QPushButton>

namespace tastoro {

// Push button with a gradient face, a rounded dark-blue border, an orange
// ring while the pointer is over it and a blue ring with a dotted focus
// rectangle while it has the focus. Enter clicks it while it has the focus.
class TXPButton : public QPushButton {
    Q_OBJECT
public:
    explicit TXPButton(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tastoro
