/*
 * Edits three tempo settings in widgets that also serve as the only store for them. The
 * constructor copies the caller's values in, and the accessors read the widgets live, so edits
 * show through them even after Cancel. The caller therefore has to look at the dialog's result
 * before using the values.
 */
#include "beat_tempo_dialog.h"

#include "beat_tempo.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>

#include <cmath>

namespace tastoro {

BeatTempoDialog::BeatTempoDialog(QWidget* parent, int beatMs, bool adaptive, int volumePct) : QDialog(parent)
{
    setObjectName(QStringLiteral("beatTempoDialog"));
    setWindowTitle(tr("Темп ритм-тренера"));
    auto* form = new QFormLayout(this);

    adaptive_ = new QCheckBox(tr("Подстраивать темп после каждого испытания"), this);
    adaptive_->setObjectName(QStringLiteral("beatAdaptive"));
    adaptive_->setChecked(adaptive);
    form->addRow(adaptive_);

    beat_ = new QSpinBox(this);
    beat_->setObjectName(QStringLiteral("beatMs"));
    // Values typed beyond the range are brought into it, never refused.
    beat_->setRange(rhythm::MinBeatMs, rhythm::MaxBeatMs);
    beat_->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    beat_->setSuffix(tr(" мс"));
    // Needs the range set first: a new spin box ends at 99 and would cut a larger tempo down to
    // that.
    beat_->setValue(beatMs);
    beat_->setAccessibleName(tr("Темп, миллисекунд на знак"));
    cpm_ = new QLabel(this);
    cpm_->setObjectName(QStringLiteral("beatCpm"));
    form->addRow(tr("Темп (мс на знак):"), beat_);
    form->addRow(tr("Знаков в минуту:"), cpm_);

    volume_ = new QSpinBox(this);
    volume_->setObjectName(QStringLiteral("beatVolume"));
    // The default maximum of 99 would turn a full volume of 100 into 99.
    volume_->setRange(0, 100);
    volume_->setSuffix(QStringLiteral(" %"));
    volume_->setValue(volumePct);
    volume_->setAccessibleName(tr("Громкость щелчков"));
    form->addRow(tr("Громкость:"), volume_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(beat_, &QSpinBox::valueChanged, this, &BeatTempoDialog::showCpm);
    // The signal was connected after the initial value was set, so the label has to be filled once
    // by hand.
    showCpm();
}

int BeatTempoDialog::beatMs() const
{
    return beat_->value();
}

bool BeatTempoDialog::adaptive() const
{
    return adaptive_->isChecked();
}

int BeatTempoDialog::volumePct() const
{
    return volume_->value();
}

void BeatTempoDialog::showCpm()
{
    // Rounds to the nearest whole number, so a rate of 249.5 is shown as 250.
    cpm_->setText(QString::number(std::lround(rhythm::beatCpm(beat_->value()))));
}

}  // namespace tastoro
