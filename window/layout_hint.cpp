#include "layout_hint.h"

#include "typing_trial.h"

#include <QLabel>
#include <QTimer>
#include <QToolTip>

namespace tastoro {

namespace {

char32_t expectedCharacter(const TypingTrial& trial)
{
    if (trial.Active == 0 || trial.NextPos < 1 || trial.NextPos > trial.RefLength)
        return 0;
    return trial.RefText[static_cast<std::size_t>(trial.NextPos - 1)];
}

}  // namespace

LayoutHint::LayoutHint(QWidget& window, QWidget& typingBox) : QObject(&window), typingBox_(typingBox), timer_(new QTimer(this))
{
    note_ = new QLabel(&window);
    note_->setObjectName(QStringLiteral("LayoutHint"));
    note_->setFocusPolicy(Qt::NoFocus);
    note_->setAttribute(Qt::WA_TransparentForMouseEvents);
    note_->setFrameStyle(QFrame::Box | QFrame::Plain);
    note_->setMargin(3);
    note_->setPalette(QToolTip::palette());
    note_->setFont(QToolTip::font());
    note_->setForegroundRole(QPalette::ToolTipText);
    note_->setBackgroundRole(QPalette::ToolTipBase);
    note_->setAutoFillBackground(true);
    note_->hide();
    timer_->setSingleShot(true);
    timer_->setInterval(shownMs);
    connect(timer_, &QTimer::timeout, this, &LayoutHint::dismiss);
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
    timer_->stop();
    note_->hide();
}

void LayoutHint::show(KeyHint hint)
{
    const QString text = hint == KeyHint::Layout ? QStringLiteral("Переключите раскладку клавиатуры")
                                                 : QStringLiteral("Не включён ли Caps Lock?");
    note_->setText(text);
    // Over AT-SPI the accessible name is what is read, not the text.
    note_->setAccessibleName(text);
    note_->resize(note_->sizeHint());
    note_->move(typingBox_.mapTo(note_->parentWidget(), QPoint(0, typingBox_.height() + 2)));
    note_->raise();
    note_->show();
    timer_->start();
}

}  // namespace tastoro
