#pragma once

#include <QGroupBox>

namespace tastoro {

// Group box with a rounded frame that starts half a text line below the top
// and the caption set into the frame's top line, 10 pixels from the left.
class TXPGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit TXPGroupBox(const QString& title, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tastoro
