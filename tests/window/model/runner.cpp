/*
 * Drives a real TForm1 and the Model with the same events and reports the first difference found.
 * apply turns exceptions into differences around applyUnguarded, which clears the model's
 * per-event results, sends the event to both sides, deals with an error box and only then compares
 * the typing box and the rest of the state. The form's clock and the model's times both come from
 * now_, so intervals can be compared exactly. ready() must be true before the first apply, since
 * filter_ is used without a null check.
 */
#include "runner.h"

#include "Unit1.h"
#include "edit2_key_filter.h"
#include "link_label.h"
#include "xp_button.h"
#include "xp_edit.h"
#include "xp_group_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <exception>

using namespace tastoro;

namespace window_model {

namespace {

// The English value labels in row order and their Russian twins.
const char* const englishLabels[6] = {"Label1", "Label2", "Label10", "Label3", "Label11", "Label18"};
const char* const russianLabels[6] = {"Label24", "Label23", "Label22", "Label21", "Label20", "Label19"};

}  // namespace

// The services capture this, so the Run must outlive the form. form_ is declared after now_,
// wallMs_ and urlsOpened_ and is therefore destroyed before them.
Run::Run()
{
    FormServices services;
    services.clock = [this] { return now_; };
    services.seedClock = [this] { return wallMs_; };
    // The same generator class as in modelPracticeLine, so an equal seed gives an equal sequence
    // of draws.
    services.draws = std::make_unique<SeededDraws>();
    services.openUrl = [this](const QUrl&) {
        ++urlsOpened_;
        return false;
    };
    // Text on the clipboard, so that a paste into the typing box would show.
    QGuiApplication::clipboard()->setText(QStringLiteral("XYZ"));
    form_ = std::make_unique<TForm1>(std::move(services));
    form_->show();
    // A window that does not become active makes ready() false, since the focus and selection
    // checks need an active window.
    ready_ = QTest::qWaitForWindowActive(form_.get());
    filter_ = form_->Edit2->findChild<Edit2KeyFilter*>();
    model_.separator = QLocale::system().decimalPoint().toStdString();
    // The step and start of the strip are measured from the font.
    model_.stripStep = form_->strip().geometry().step;
    model_.stripStart = form_->strip().geometry().start;
    model_.stripLeft = form_->Edit3->x();
    for (std::size_t i = 0; i < 6; ++i) {
        englishLabels_[i] = form_->findChild<QLabel*>(QLatin1String(englishLabels[i]));
        russianLabels_[i] = form_->findChild<QLabel*>(QLatin1String(russianLabels[i]));
        ready_ = ready_ && englishLabels_[i] && russianLabels_[i];
    }
}

// Defined here, where TForm1 is complete; with only the header's forward declaration, unique_ptr
// could not delete the form.
Run::~Run() = default;

std::optional<std::string> Run::apply(const Event& e)
{
    try {
        return applyUnguarded(e);
    } catch (const std::exception& error) {
        // The prefix gives exceptions a category of their own, so they can be shrunk like other
        // differences.
        return std::string("exception: ") + error.what();
    }
}

std::optional<std::string> Run::applyUnguarded(const Event& e)
{
    // Both describe one event only. A failure left over from the last event would make
    // handleErrorBox expect a box that is gone.
    model_.failure.clear();
    model_.completed = false;
    std::optional<std::string> problem;
    switch (e.kind) {
    case Kind::Press:
        problem = press(e);
        break;
    case Kind::Release:
        problem = release(e);
        break;
    case Kind::Commit:
        problem = commit(e);
        break;
    case Kind::Tick:
        now_ += e.amount;
        break;
    case Kind::Expire:
        // Both sides give up their held release within this event; otherwise compare could see one
        // trial ended and the other still active.
        model_.deliverPendingRelease();
        filter_->flushPendingRelease();
        break;
    case Kind::Wait:
        model_.deliverPendingRelease();
        waitForReleaseTimer();
        break;
    case Kind::Click:
        problem = click(e);
        break;
    case Kind::Focus:
        problem = focus(e);
        break;
    case Kind::Line:
        model_.setLine(e.text);
        form_->Edit1->setText(toQString(e.text));
        break;
    }
    if (problem)
        return problem;
    // Comes before the comparisons because an open error box takes the activation, and closing it
    // can still deliver a held release and change the selection.
    if (auto p = handleErrorBox())
        return p;
    // The typing box holds exactly the accepted characters, whatever the event.
    if (box()->text() != model_.box)
        return "box: Edit2 holds \"" + box()->text().toStdString() + "\", expected \"" + model_.box.toStdString()
               + "\"";
    if (auto p = compare())
        return p;
    // The count runs on while a release is held: if event 128 leaves one pending, the round waits
    // for the first later event that does not.
    if (++sinceEventsProcessed_ >= 128 && !model_.pending) {
        // Paints and deferred deletions; no held-back release can time out.
        sinceEventsProcessed_ = 0;
        QCoreApplication::processEvents();
    }
    return std::nullopt;
}

QLineEdit* Run::box() const
{
    return form_->Edit2;
}

void Run::waitForReleaseTimer()
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() <= Edit2KeyFilter::repeatWindowMs + 10) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    QCoreApplication::processEvents();
}

QWidget* Run::widget(Target t) const
{
    TForm1& f = *form_;
    switch (t) {
    case Target::Edit1:
        return f.Edit1;
    case Target::Edit2:
        return f.Edit2;
    case Target::Edit3:
        return f.Edit3;
    case Target::Memo1:
        return f.Memo1;
    case Target::Memo2:
        return f.Memo2;
    case Target::Button1:
        return f.Button1;
    case Target::XPButton1:
        return f.XPButton1;
    case Target::Button2:
        return f.Button2;
    case Target::XPButton2:
        return f.XPButton2;
    case Target::Button3:
        return f.Button3;
    case Target::Button4:
        return f.Button4;
    case Target::Button5:
        return f.Button5;
    case Target::chbx1:
        return f.chbx1;
    case Target::Label25:
        return f.Label25;
    }
    return nullptr;
}

// Tab, Backtab and Delete count as no character even if the event carries text, so the model
// neither accepts nor refuses anything for them.
bool Run::producesCharacter(const Event& e)
{
    return e.key != Qt::Key_Tab && e.key != Qt::Key_Backtab && e.key != Qt::Key_Delete && !e.text.empty();
}

void Run::filterCharacters(const std::u32string& text, quint64 stamp)
{
    // Normalising the whole text first joins a letter with its combining mark, as и and U+0306
    // into й. The characters share one time and stamp, so those accepted after the first in an
    // event are 0 ms apart.
    for (char32_t c : nfc(text))
        model_.keyPress(c, now_, stamp);
}

void Run::sendKey(const Event& e)
{
    QKeyEvent event(e.kind == Kind::Press ? QEvent::KeyPress : QEvent::KeyRelease, e.key,
                    Qt::KeyboardModifiers(e.modifiers), e.scanCode, 0, 0, toQString(e.text), e.autoRepeat);
    event.setTimestamp(e.timestamp);
    // sendEvent returns only after the event has been handled, so the checks that follow see the
    // result and the event can live on the stack.
    QApplication::sendEvent(box(), &event);
}

std::optional<std::string> Run::press(const Event& e)
{
    if (model_.focus != FocusAt::Edit2) {
        ++model_.notForTheBox;  // the key goes to another control
        return std::nullopt;
    }
    // The held release must be settled first: it may finish the last trial, and only then can
    // keyDown start a new one. In the other order keyDown would find the old trial active and do
    // nothing.
    model_.filterPress(e.timestamp, e.scanCode);
    model_.keyDown();
    // Editing keys, paste and undo leave the box as it is.
    if (producesCharacter(e))
        filterCharacters(e.text, e.timestamp);
    else if (e.key == Qt::Key_Tab)
        model_.moveFocus(FocusAt::Other);  // to Memo2
    else if (e.key == Qt::Key_Backtab)
        model_.moveFocus(FocusAt::Edit1);
    sendKey(e);

    // The model knows Memo2 only as FocusAt::Other, so compare cannot tell it from other controls
    // and the check is made here.
    if (e.key == Qt::Key_Tab && QApplication::focusWidget() != form_->Memo2)
        return std::string("focus: Tab from the typing box went to ") + focusName();
    return std::nullopt;
}

std::optional<std::string> Run::release(const Event& e)
{
    if (model_.focus != FocusAt::Edit2) {
        ++model_.notForTheBox;
        return std::nullopt;
    }
    model_.filterRelease(e.autoRepeat, e.timestamp, e.scanCode);
    // Sent even for an auto-repeat release, which the model drops, so that the window has to
    // ignore it too.
    sendKey(e);
    return std::nullopt;
}

std::optional<std::string> Run::commit(const Event& e)
{
    if (model_.focus != FocusAt::Edit2) {
        ++model_.notForTheBox;
        return std::nullopt;
    }
    // A replacement of text before the caret leaves the box as it is.
    if (!e.text.empty()) {
        // There is no filterPress here, so committed text leaves a held release held. The stamp 0
        // makes the intervals before and after this text come from the clock.
        model_.keyDown();
        filterCharacters(e.text, 0);
    }
    QInputMethodEvent event;
    // The range starts amount characters before the caret and is amount long: 2 gives start -2 and
    // length 2, and 0 is a plain insertion.
    event.setCommitString(toQString(e.text), static_cast<int>(-e.amount), static_cast<int>(e.amount));
    QApplication::sendEvent(box(), &event);
    return std::nullopt;
}

std::optional<std::string> Run::click(const Event& e)
{
    if (!model_.reachable(e.target))
        return std::nullopt;
    const Model::ClickEffect effect = model_.click(e.target, static_cast<std::uint64_t>(e.amount));
    if (!effect.known)
        return "generator: no click on " + std::string(targetNames[static_cast<int>(e.target)]);

    // Set before the mouse click, so that a seed read while the form handles the click equals the
    // one the model used.
    wallMs_ = static_cast<std::uint64_t>(e.amount);
    QWidget* w = widget(e.target);
    // A check box toggles only on its indicator or text.
    const QPoint at = e.target == Target::chbx1 ? QPoint(6, w->height() / 2) : QPoint();
    // A null point makes QTest click the centre of the widget.
    QTest::mouseClick(w, Qt::LeftButton, {}, at);

    // Label25 leaves the focus where it was, so Edit1 may then hold the focus without a selection.
    if (e.target != Target::Label25 && model_.focus == FocusAt::Edit1 && !selectedWhole(form_->Edit1))
        return std::string("selection: Edit1 got the focus from ") + targetNames[static_cast<int>(e.target)]
               + " without its text selected";
    if (effect.selectsTypingBox && !selectedWhole(box()))
        return std::string("selection: Edit2 got the focus from ") + targetNames[static_cast<int>(e.target)]
               + " without its text selected";
    return std::nullopt;
}

std::optional<std::string> Run::focus(const Event& e)
{
    if (!model_.reachable(e.target))
        return std::nullopt;
    const FocusAt to = e.target == Target::Edit2   ? FocusAt::Edit2
                       : e.target == Target::Edit1 ? FocusAt::Edit1
                                                   : FocusAt::Other;
    // Taken before moveFocus overwrites the old focus: the selection is checked only when the
    // focus really arrives in Edit2.
    const bool focusIn = to == FocusAt::Edit2 && model_.focus != FocusAt::Edit2;
    model_.moveFocus(to);
    widget(e.target)->setFocus(e.reason);
    if (focusIn && e.reason != Qt::MouseFocusReason && !selectedWhole(box()))
        return std::string("selection: Edit2 got the focus without its text selected");
    return std::nullopt;
}

bool Run::selectedWhole(const QLineEdit* edit)
{
    return edit->text().isEmpty() || edit->selectedText() == edit->text();
}

std::string Run::focusName() const
{
    const QWidget* w = QApplication::focusWidget();
    return w ? w->objectName().toStdString() : std::string("nothing");
}

std::optional<std::string> Run::handleErrorBox()
{
    auto* errorBox = form_->findChild<QMessageBox*>(QStringLiteral("errorBox"), Qt::FindDirectChildrenOnly);
    if (model_.failure.empty()) {
        if (errorBox)
            return "error box: shown with \"" + errorBox->text().toStdString() + "\", none expected";
        return std::nullopt;
    }
    if (!errorBox)
        return "error box: none shown, expected \"" + model_.failure + "\"";
    if (errorBox->text().toStdString() != model_.failure || errorBox->icon() != QMessageBox::Critical)
        return "error box: says \"" + errorBox->text().toStdString() + "\", expected \"" + model_.failure + "\"";

    const QString boxBefore = box()->text();
    const bool typingBoxFocused = model_.focus == FocusAt::Edit2;
    QCoreApplication::processEvents();
    delete errorBox;
    // Activation comes from the window system and may take several rounds; after 20 attempts the
    // failure is reported as a difference.
    for (int i = 0; i < 20 && !form_->isActiveWindow(); ++i) {
        form_->activateWindow();
        QCoreApplication::processEvents();
    }
    if (!form_->isActiveWindow())
        return std::string("window: not active again after the error box");
    if (typingBoxFocused) {
        // Emptied first, so that anything in it afterwards comes from this delivery. A release can
        // be held here when filterRelease delivered an earlier one, which failed, and then kept
        // the new one.
        model_.failure.clear();
        model_.deliverPendingRelease();
        if (!model_.failure.empty())
            return std::string("model: a second completion behind the error box");
        if (!selectedWhole(box()))
            return std::string("selection: Edit2 back in an active window without its text selected");
    }
    if (box()->text() != boxBefore)
        return std::string("box: changed while the error box was closed");
    return std::nullopt;
}

std::optional<std::string> Run::compare() const
{
    const TForm1& f = *form_;
    const Model& m = model_;
    const TypingTrial& t = f.trial();
    if (bool(t.Active) != m.active)
        return "trial: Active is " + std::to_string(int(t.Active)) + ", expected " + std::to_string(int(m.active));
    if (t.NextPos != m.nextPos)
        return "trial: NextPos is " + std::to_string(t.NextPos) + ", expected " + std::to_string(m.nextPos);
    if (t.RefText != m.ref)
        return "trial: RefText is " + quoted(t.RefText) + ", expected " + quoted(m.ref);
    if (t.RefLength != m.n())
        return "trial: RefLength is " + std::to_string(t.RefLength);
    // keyDown does not reset the model's lastTime, so before the first accepted character it
    // belongs to an earlier trial and is not compared.
    if (m.nextPos > 1 && t.LastTime != m.lastTime)
        return "trial: LastTime is " + std::to_string(t.LastTime) + ", expected " + std::to_string(m.lastTime);
    // The window may hold more entries than the model; only the model's are compared, and those
    // for exact equality.
    if (t.Intervals.size() < m.intervals.size())
        return "trial: only " + std::to_string(t.Intervals.size()) + " intervals";
    for (std::size_t i = 0; i < m.intervals.size(); ++i)
        if (t.Intervals[i] != m.intervals[i])
            return "trial: interval " + std::to_string(i + 1) + " is " + std::to_string(t.Intervals[i]) + ", expected "
                   + std::to_string(m.intervals[i]);

    if (toU32(f.Edit1->text()) != m.line)
        return "line: Edit1 holds " + quoted(toU32(f.Edit1->text())) + ", expected " + quoted(m.line);
    if (f.Edit3->x() != m.stripLeft)
        return "strip: at " + std::to_string(f.Edit3->x()) + ", expected " + std::to_string(m.stripLeft);
    // Equal flags mean a mismatch here. isHidden reports only explicit hiding, so the result does
    // not depend on the window itself being visible.
    if (f.Edit3->isHidden() == m.ticked || f.chbx1->isChecked() != m.ticked)
        return std::string("strip: shown ") + (f.Edit3->isHidden() ? "no" : "yes") + ", ticked "
               + (f.chbx1->isChecked() ? "yes" : "no") + ", expected " + (m.ticked ? "both" : "neither");
    if (f.grbx2->isHidden() == m.russian || f.grbx1->isHidden())
        return std::string("panel: ") + (f.grbx2->isHidden() ? "English" : "Russian") + " shown, expected "
               + (m.russian ? "Russian" : "English");

    for (int i = 0; i < 6; ++i) {
        const QString expected = QString::fromStdString(m.labels[static_cast<std::size_t>(i)]);
        const QLabel* english = englishLabels_[static_cast<std::size_t>(i)];
        const QLabel* russian = russianLabels_[static_cast<std::size_t>(i)];
        if (english->text() != expected)
            return std::string("labels: ") + englishLabels[i] + " reads \"" + english->text().toStdString()
                   + "\", expected \"" + expected.toStdString() + "\"";
        if (russian->text() != expected)
            return std::string("labels: ") + russianLabels[i] + " reads \"" + russian->text().toStdString()
                   + "\", expected \"" + expected.toStdString() + "\"";
    }
    if (f.Memo1->toPlainText() != m.memo)
        return "table: Memo1 holds \"" + f.Memo1->toPlainText().toStdString() + "\", expected \"" + m.memo.toStdString()
               + "\"";

    const QWidget* focused = QApplication::focusWidget();
    // Edit2 must match both ways, and Edit1 must have the focus when it is expected. For Other it
    // is enough that Edit2 is not focused, so a real focus on Edit1 passes.
    if ((focused == f.Edit2) != (m.focus == FocusAt::Edit2) || (m.focus == FocusAt::Edit1 && focused != f.Edit1))
        return "focus: on " + focusName() + ", expected "
               + (m.focus == FocusAt::Edit2   ? "Edit2"
                  : m.focus == FocusAt::Edit1 ? "Edit1"
                                              : "another control");
    if (urlsOpened_ != m.urlsOpened)
        return "link: " + std::to_string(urlsOpened_) + " pages opened, expected " + std::to_string(m.urlsOpened);
    return std::nullopt;
}

}  // namespace window_model
