// The rhythm coach from the window's side: its two actions, and what a
// keystroke, a finished or abandoned trial tell it. Until the coach is first
// switched on, all it costs is one settings value read just after start-up.
#include "Unit1.h"

#include "beat_tempo_dialog.h"
#include "box_note.h"
#include "rhythm_coach.h"
#include "xp_edit.h"
#include "xp_group_box.h"

#include <QAction>
#include <QDate>
#include <QSettings>
#include <QTimer>

#include <cmath>

namespace tastoro {

namespace {

QString onKey()
{
    return QStringLiteral("rhythmCoach/on");
}

}  // namespace

void TForm1::buildCoachActions()
{
    beatAction_->setCheckable(true);
    if (!services_.settings)
        return;
    // Whether it was left on is read once the window is up, so start-up
    // itself reads no settings for it.
    QTimer::singleShot(0, this, [this] {
        if (!beatAction_->isChecked() && services_.settings()->value(onKey(), false).toBool()) {
            beatAction_->setChecked(true);
            BeatActionToggle();
        }
    });
}

void TForm1::ensureCoach()
{
    if (coach_)
        return;
    const StripGeometry strip = measureStripGeometry();
    CoachPlace place{Edit1, Edit1->x() + TXPEdit::textInset, strip.step, {grbx1, grbx2}};
    coach_ = new RhythmCoach(this, std::move(place), services_.clock, services_.settings);
    if (services_.beatNote)
        services_.beatNote([this](const QString& note) { practiceNote_->show(note); });
}

void TForm1::coachSwitchRequested(bool on)
{
    if (beatAction_->isChecked() != on)
        beatAction_->trigger();
}

void TForm1::BeatActionToggle()
{
    const bool on = beatAction_->isChecked();
    if (services_.settings)
        services_.settings()->setValue(onKey(), on);
    if (services_.history)
        services_.history->setCoachOn(on);
    if (!on) {
        coachStop(true);
        coachSound();
        return;
    }
    ensureCoach();
    if (!coach_->tempoKnown()) {
        // The typist's own tempo, read beside the window the first time only.
        if (services_.history)
            services_.history->typistTempo(this, [this](TypistTempo tempo) {
                coach_->setTypistTempo(tempo.medianMs, tempo.cleanIntervals);
                coachSound();
            });
        else
            coach_->setTypistTempo(NAN, 0);
    }
    coachSound();
}

void TForm1::BeatTempoClick()
{
    ensureCoach();
    auto* dialog = new BeatTempoDialog(this, coach_->beatMs(), coach_->adaptive(), coach_->volumePct());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        coach_->setTempo(dialog->beatMs(), dialog->adaptive(), dialog->volumePct());
        coachSound();
    });
    dialog->open();
}

void TForm1::coachSound()
{
    if (!services_.beatSound || !coach_)
        return;
    const bool on = beatAction_->isChecked();
    services_.beatSound(on ? std::optional<int>(coach_->beatMs()) : std::nullopt, coach_->volumePct() / 100.0);
}

void TForm1::coachTrialEnded(TrialRecord& record)
{
    if (!coach_)
        return;
    if (!beatAction_->isChecked()) {
        coach_->hideFigures();
        return;
    }
    record.beatMs = coach_->beatMs();
    const std::int64_t day = services_.today ? services_.today() : QDate::currentDate().toJulianDay();
    const QString note = coach_->finished(record.intervalsMs, day);
    if (!note.isEmpty()) {
        practiceNote_->show(note);
        coachSound();
    }
}

void TForm1::coachStop(bool hideFigures)
{
    if (!coach_)
        return;
    coach_->stop();
    if (hideFigures)
        coach_->hideFigures();
}

}  // namespace tastoro
