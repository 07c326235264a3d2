// The keyboard profile the window keeps its trials in.
//
// Start-up never opens the history: the current profile's id and name are
// kept in the settings file beside each other, so the button can show the
// name at once. The history (and its file) is loaded only when the profile
// dialog opens, or as before, when the first trial is kept.
//
// After each kept trial the window compares the keyboard's timing step of
// the last trials with the profile's usual one (step_hint.h); on a clear
// change a note suggests another profile, and nothing is switched.
#include "Unit1.h"

#include "box_note.h"
#include "profile_dialog.h"
#include "step_hint.h"
#include "xp_group_box.h"

#include <QAction>
#include <QFontMetrics>
#include <QPushButton>
#include <QSettings>

namespace tastoro {

namespace {

constexpr int ProfileNoteMs = 15000;

QString idKey()
{
    return QStringLiteral("profile/id");
}

QString nameKey()
{
    return QStringLiteral("profile/name");
}

QString firstProfileName()
{
    return QStringLiteral("основной");
}

}  // namespace

void TForm1::loadProfile()
{
    profileName_ = firstProfileName();
    profileNote_ = new BoxNote(*this, *Edit2, QStringLiteral("ProfileNote"), ProfileNoteMs);
    if (services_.settings) {
        const std::unique_ptr<QSettings> settings = services_.settings();
        bool ok = false;
        const qint64 id = settings->value(idKey()).toLongLong(&ok);
        const QString name = settings->value(nameKey()).toString();
        if (ok && id > 0 && !name.isEmpty()) {
            profileId_ = id;
            profileName_ = name;
        }
    }
    if (services_.history)
        services_.history->setCurrentProfile(profileId_);
}

void TForm1::showProfile()
{
    if (!profileAction_)
        return;
    // The action's text is the button's accessible name: it says the profile.
    profileAction_->setText(tr("Профиль клавиатуры: %1…").arg(profileName_));
    profileAction_->setEnabled(services_.history != nullptr);
    if (auto* button = grbxTraining->findChild<QPushButton*>(QStringLiteral("TrainingProfileButton"))) {
        const int room = button->width() - 12;
        button->setText(tr("Профиль:") + QLatin1Char('\n')
                        + QFontMetrics(button->font()).elidedText(profileName_, Qt::ElideRight, room));
    }
}

void TForm1::setCurrentProfile(std::int64_t id, const QString& name)
{
    profileId_ = id;
    profileName_ = name;
    stepTold_.reset();
    if (services_.settings) {
        const std::unique_ptr<QSettings> settings = services_.settings();
        settings->setValue(idKey(), static_cast<qlonglong>(id));
        settings->setValue(nameKey(), name);
    }
    if (services_.history)
        services_.history->setCurrentProfile(id);
    showProfile();
}

void TForm1::ProfileActionClick()
{
    if (!services_.history)
        return;
    profileNote_->dismiss();
    auto* dialog = new ProfileDialog(*services_.history, profileId_, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &ProfileDialog::currentChanged, this, &TForm1::setCurrentProfile);
    dialog->open();
}

void TForm1::checkKeyboardStep()
{
    const std::int64_t profile = profileId_;
    services_.history->recentSteps(profile, StepHintDays, this, [this, profile](std::vector<std::int64_t> steps) {
        if (profile != profileId_)
            return;
        const std::optional<StepChange> change = stepChange(steps);
        if (!change) {
            stepTold_.reset();
            return;
        }
        const std::pair told{change->usualMs, change->recentMs};
        if (stepTold_ == told)
            return;
        stepTold_ = told;
        const QString usual
            = change->usualMs > 1
                  ? tr("а обычный в профиле «%1» — %2 мс").arg(profileName_, QString::number(change->usualMs))
                  : tr("а в профиле «%1» шага обычно нет").arg(profileName_);
        profileNote_->show(tr("Похоже, сейчас в ходу другая клавиатура: шаг времени последних испытаний %1 мс, %2. "
                              "Ctrl+P — сменить профиль")
                               .arg(QString::number(change->recentMs), usual));
    });
}

}  // namespace tastoro
