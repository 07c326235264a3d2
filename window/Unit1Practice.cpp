// The form's practice lines besides the random one: a line of words for the
// weak pairs and the passages of one's own text, asked for from the interval
// table's menu, Ctrl+L and the history window's buttons. The lines are made
// by PracticeLines; here they reach the yellow box as the practice button's
// line does.
#include "Unit1.h"

#include "box_note.h"
#include "practice_lines.h"
#include "word_line.h"

#include <QAction>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>

namespace tastoro {

namespace {

constexpr int PracticeNoteMs = 6000;

}  // namespace

void TForm1::connectPractice()
{
    PracticeLines::Sources sources;
    sources.dictionaryFolder = services_.dictionaryFolder;
    sources.dataFolder = services_.dataFolder;
    sources.draws = std::move(services_.wordDraws);
    sources.seedClock = services_.seedClock;
    practiceLines_ = new PracticeLines(std::move(sources), this);
    practiceNote_ = new BoxNote(*this, *Edit2, QStringLiteral("PracticeNote"), PracticeNoteMs);
    connect(practiceLines_, &PracticeLines::lineReady, this, &TForm1::PracticeLineShow);
    connect(practiceLines_, &PracticeLines::noteReady, practiceNote_, &BoxNote::show);
    // Whatever puts another line in the box supersedes a line still being
    // made, and the note about the old one.
    connect(Edit1, &QLineEdit::textChanged, practiceLines_, &PracticeLines::dropPending);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { ++weakPairsAsked_; });
    connect(Edit1, &QLineEdit::textChanged, practiceNote_, &BoxNote::dismiss);

    weakLineAction_ = new QAction(tr("Строка для слабых мест"), this);
    weakLineAction_->setObjectName(QStringLiteral("WeakLineAction"));
    weakLineAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    weakLineAction_->setShortcutContext(Qt::WindowShortcut);
    addAction(weakLineAction_);
    connect(weakLineAction_, &QAction::triggered, this, &TForm1::WeakLineItemClick);
}

void TForm1::addPracticeItems(QMenu* menu, QAction* before)
{
    const struct {
        QString caption;
        const char* name;
        void (TForm1::*handler)();
    } items[] = {
        {weakLineAction_->text() + QLatin1Char('\t') + weakLineAction_->shortcut().toString(QKeySequence::NativeText),
         "WeakLineItem", &TForm1::WeakLineItemClick},
        {tr("Строка из своего текста"), "OwnTextItem", &TForm1::OwnTextItemClick},
        {tr("Выбрать свой текст…"), "ChooseTextItem", &TForm1::ChooseTextItemClick},
    };
    for (const auto& wanted : items) {
        auto* item = new QAction(wanted.caption, menu);
        item->setObjectName(QLatin1String(wanted.name));
        connect(item, &QAction::triggered, this, wanted.handler);
        menu->insertAction(before, item);
    }
}

// The pairs are read and counted beside the window, a second or more over a
// long history; the line comes when they do, unless another line or another
// request has come first.
void TForm1::WeakLineItemClick()
{
    const int asked = ++weakPairsAsked_;
    if (!services_.history) {
        practiceLines_->requestWeakLine({});
        return;
    }
    services_.history->weakestPairs(wordlines::MaxWeakPairs, this,
                                    [this, asked](std::vector<std::u32string> pairs) {
                                        if (asked == weakPairsAsked_)
                                            practiceLines_->requestWeakLine(std::move(pairs));
                                    });
}

void TForm1::OwnTextItemClick()
{
    if (!practiceLines_->nextPassage())
        ChooseTextItemClick();
}

void TForm1::ChooseTextItemClick()
{
    const QString path = services_.chooseTextFile ? services_.chooseTextFile(this) : QString();
    if (path.isEmpty())
        return;
    const owntext::TextError error = practiceLines_->chooseOwnText(path);
    if (error == owntext::TextError::None) {
        practiceLines_->nextPassage();
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Warning, QGuiApplication::applicationDisplayName(),
                                owntext::errorMessage(error), QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("ownTextErrorBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void TForm1::HistoryPracticeRequest(PracticeKind kind)
{
    // Asked for from the history window: the line is typed here.
    raise();
    activateWindow();
    switch (kind) {
    case PracticeKind::WeakPairs:
        WeakLineItemClick();
        break;
    case PracticeKind::OwnText:
        OwnTextItemClick();
        break;
    case PracticeKind::ChooseText:
        ChooseTextItemClick();
        break;
    }
}

void TForm1::PracticeLineShow(const QString& line, const QString& note)
{
    showNewLine(line);
    if (!note.isEmpty())
        practiceNote_->show(note);
}

}  // namespace tastoro
