#pragma once

#include <QColor>
#include <QWidget>

namespace tastoro {

// Flat panel with a rounded one-pixel border; the background is its parent's.
class TXPPanel : public QWidget {
    Q_OBJECT
public:
    explicit TXPPanel(QWidget* parent = nullptr);

    void setBorderColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor borderColor_{Qt::black};
};

}  // namespace tastoro
