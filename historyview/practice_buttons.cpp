#include "practice_buttons.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace tastoro {

PracticeButtons::PracticeButtons(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PracticeButtons"));
    const struct {
        QString caption;
        const char* name;
        PracticeKind kind;
    } buttons[] = {
        {tr("Строка для слабых мест"), "WeakLineButton", PracticeKind::WeakPairs},
        {tr("Строка из своего текста"), "OwnTextButton", PracticeKind::OwnText},
        {tr("Выбрать свой текст…"), "ChooseTextButton", PracticeKind::ChooseText},
    };
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    for (const auto& wanted : buttons) {
        auto* button = new QPushButton(wanted.caption, this);
        button->setObjectName(QLatin1String(wanted.name));
        button->setAutoDefault(false);
        const PracticeKind kind = wanted.kind;
        connect(button, &QPushButton::clicked, this, [this, kind] { emit requested(kind); });
        row->addWidget(button);
    }
    row->addStretch();
}

}  // namespace tastoro
