// The row of practice buttons under the keyboard and pairs tabs: a line for
// the weak pairs, a passage of one's own text, and choosing that text. The
// main window makes the lines; the row only says which was asked for.
#pragma once

#include "trial_history.h"

#include <QWidget>

namespace tastoro {

class PracticeButtons : public QWidget {
    Q_OBJECT
public:
    explicit PracticeButtons(QWidget* parent = nullptr);

signals:
    void requested(PracticeKind kind);
};

}  // namespace tastoro
