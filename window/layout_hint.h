// The note by the typing box that says why keys are refused when the cause
// is likely the keyboard: the other layout, or Caps Lock. It lies over the
// window like a tooltip, so it moves no control and never takes the focus;
// refusal itself is left to the trial.
#pragma once

#include "refusal_streak.h"

#include <QObject>

class QWidget;

namespace tastoro {

class BoxNote;
struct TypingTrial;

class LayoutHint : public QObject {
    Q_OBJECT
public:
    static constexpr int shownMs = 4000;

    LayoutHint(QWidget& window, QWidget& typingBox);

    // A character the trial refused; shows the note after enough of them.
    void refused(const TypingTrial& trial, char32_t typed);
    // A character accepted, or the trial ended or was cleared.
    void dismiss();

private:
    void show(KeyHint hint);

    BoxNote* note_;
    RefusalStreak streak_;
};

}  // namespace tastoro
