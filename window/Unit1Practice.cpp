// The form's practice lines besides the random one: a line of words for the
// weak pairs and the passages of one's own text, asked for from the training
// panel, the interval table's menu, their shortcuts and the history window's
// buttons. The lines are made by PracticeLines; here they reach the yellow
// box as the practice button's line does.
#include "Unit1.h"

#include "box_note.h"
#include "practice_lines.h"
#include "word_line.h"

#include <QAbstractButton>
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
    connect(practiceLines_, &PracticeLines::ownTextRefused, this, &TForm1::OwnTextRefused);
    // Whatever puts another line in the box supersedes a line still being
    // made, and the note about the old one.
    connect(Edit1, &QLineEdit::textChanged, practiceLines_, &PracticeLines::dropPending);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { ++weakPairsAsked_; });
    connect(Edit1, &QLineEdit::textChanged, practiceNote_, &BoxNote::dismiss);
}

void TForm1::addPracticeItems(QMenu* menu, QAction* before)
{
    // The window's own actions (training_actions.cpp), each with its shortcut.
    const std::pair<QAction*, const char*> items[] = {
        {weakLineAction_, "WeakLineItem"},
        {ownTextAction_, "OwnTextItem"},
        {chooseTextAction_, "ChooseTextItem"},
        {forgetTextAction_, "ForgetTextItem"},
    };
    for (const auto& [action, name] : items) {
        auto* item
            = new QAction(action->text() + QLatin1Char('\t') + action->shortcut().toString(QKeySequence::NativeText),
                          menu);
        item->setObjectName(QLatin1String(name));
        connect(item, &QAction::triggered, action, &QAction::trigger);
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
    services_.history->weakestPairs(wordlines::MaxWeakPairs, this, [this, asked](std::vector<std::u32string> pairs) {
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
    practiceLines_->chooseOwnText(path);
}

void TForm1::OwnTextRefused(owntext::TextError error)
{
    auto* box = new QMessageBox(QMessageBox::Warning, QGuiApplication::applicationDisplayName(),
                                owntext::errorMessage(error), QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("ownTextErrorBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void TForm1::ForgetTextItemClick()
{
    if (!practiceLines_->hasOwnText()) {
        practiceNote_->show(tr("Свой текст не выбран"));
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Question, QGuiApplication::applicationDisplayName(),
                                tr("Забыть свой текст? Его копия и место в нём будут удалены, "
                                   "и «Строка из своего текста» снова попросит выбрать файл."),
                                QMessageBox::Yes | QMessageBox::No, this);
    box->setObjectName(QStringLiteral("forgetTextQuestion"));
    box->setDefaultButton(QMessageBox::No);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::buttonClicked, this, [this, box](QAbstractButton* button) {
        if (box->standardButton(button) != QMessageBox::Yes)
            return;
        practiceNote_->show(practiceLines_->forgetOwnText() ? tr("Свой текст забыт")
                                                            : tr("Не удалось удалить файлы своего текста"));
    });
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

void TForm1::PracticeLineShow(const QString& line, const QString& note, const QString& source)
{
    showNewLine(line, source.toLatin1().constData());
    if (!note.isEmpty())
        practiceNote_->show(note);
}

}  // namespace tastoro
