/*
 * Feeds each refused character, with the one the trial expected, to a streak counter, and shows a
 * note when the counter names a likely cause. dismiss() clears both the streak and the note, so
 * counting starts afresh.
 */
#include "layout_hint.h"

#include "box_note.h"
#include "typing_trial.h"

#include <QWidget>

namespace tastoro {

namespace {

char32_t expectedCharacter(const TypingTrial& trial)
{
    // NextPos counts from 1: with RefLength 5, position 5 reads RefText[4], while 6 is past the
    // end and gives 0.
    if (!trial.Active || trial.NextPos < 1 || trial.NextPos > trial.RefLength)
        return 0;
    return trial.RefText[static_cast<std::size_t>(trial.NextPos - 1)];
}

}  // namespace

LayoutHint::LayoutHint(QWidget& window, QWidget& typingBox)
    : QObject(&window), note_(new BoxNote(window, typingBox, QStringLiteral("LayoutHint"), shownMs))
{
    note_->setParent(this);
}

void LayoutHint::refused(const TypingTrial& trial, char32_t typed)
{
    const KeyHint hint = streak_.refused(expectedCharacter(trial), typed);
    if (hint != KeyHint::None)
        show(hint);
}

void LayoutHint::dismiss()
{
    streak_.reset();
    note_->dismiss();
}

void LayoutHint::show(KeyHint hint)
{
    note_->show(hint == KeyHint::Layout ? QStringLiteral("Переключите раскладку клавиатуры")
                                        : QStringLiteral("Не включён ли Caps Lock?"));
}

}  // namespace tastoro
