// The row of practice buttons under the keyboard and pairs tabs: a line for
// the weak pairs, a passage of one's own text, choosing that text, and a
// drill of what is chosen on the tab. The main window makes the lines; the
// row only says which was asked for.
#pragma once

#include "trial_history.h"

#include <QWidget>

class QPushButton;

namespace tastoro {

class PracticeButtons : public QWidget {
    Q_OBJECT
public:
    explicit PracticeButtons(QWidget* parent = nullptr);

    // "Тренировать выбранное" can be pressed once the tab has something
    // chosen; `how` says how to choose it meanwhile.
    void setDrillReady(bool ready, const QString& how);

signals:
    void requested(PracticeKind kind);
    void drillWanted();

private:
    QPushButton* drill_;
};

}  // namespace tastoro
