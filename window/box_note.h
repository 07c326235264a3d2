// A short note just below a box of the window, in the colours of a tooltip.
// It lies over the window, so it moves no control and never takes the focus,
// and goes by itself after a while.
#pragma once

#include <QObject>

class QLabel;
class QTimer;
class QWidget;

namespace tastoro {

class BoxNote : public QObject {
    Q_OBJECT
public:
    // The note's label is a child of `window` named `name`.
    BoxNote(QWidget& window, QWidget& box, const QString& name, int shownMs);

    void show(const QString& text);
    void dismiss();

private:
    QWidget& box_;
    QLabel* note_;
    QTimer* timer_;
};

}  // namespace tastoro
