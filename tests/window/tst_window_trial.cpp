// The typing box driven with real key events: acceptance, refusal, the end of
// a trial on both panels and in the table, held and overlapping keys,
// composed characters, lines in other normal forms, what the box holds
// whatever else is done to it, a new line mid-trial, and both failure
// displays.
#include "form_fixture.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

using namespace tastoro;
using namespace tastoro::testing;

namespace {

// English value label, its Russian twin.
const std::pair<const char*, const char*> valuePairs[] = {
    {"Label1", "Label24"}, {"Label2", "Label23"},  {"Label10", "Label22"},
    {"Label3", "Label21"}, {"Label11", "Label20"}, {"Label18", "Label19"},
};

// Expected figures in the tests are written with a point. Under a system locale with a decimal
// comma "0.25" becomes "0,25", so the same tables hold on either kind of machine. Every point in
// the text is replaced, so it must contain none that is not a decimal point.
QString withSeparator(QString text)
{
    return text.replace(QLatin1Char('.'), QLocale::system().decimalPoint());
}

// A key event as X11 delivers it, with a server timestamp and a scan code.
void sendKey(QWidget* box, QEvent::Type type, Qt::Key key, const QString& text, quint64 timestamp, quint32 scanCode)
{
    // The event is not marked as an auto-repeat, so only the timestamp and scan code can tell a
    // repeat from a real key-up.
    QKeyEvent event(type, key, Qt::NoModifier, scanCode, 0, 0, text);
    event.setTimestamp(timestamp);
    QApplication::sendEvent(box, &event);
}

// What may be done to the typing box between two accepted characters.
enum class Meddle {
    Home,
    EndLeftDelete,
    LeftBackspace,
    SelectAllThenDelete,
    SelectAllByKey,
    Cut,
    // The "AsOnX11" variants send the same shortcut with its control character as the event text,
    // where the plain ones send no text at all.
    CutAsOnX11,
    ShiftDelete,
    Undo,
    DeleteWordBefore,
    DeleteWordAfter,
    DeleteToEndOfLine,
    ShiftInsert,
    CtrlV,
    CtrlVAsOnX11,
    ContextMenuPaste,
    ContextMenuDelete,
    Drop,
    InputMethodReplaces,
    // The one action that types the "c" itself, through the input method.
    InputMethodCommitsAtTheStart,
    TabThenShiftTab,
    StripButton,
    CheckBox,
    WindowActivatedAgain,
};

// Unlike QTest::keyClick, this derives no text from the key: without a `text` argument the event
// carries none. Callers pass the control character explicitly where the key is meant to bring one.
void keyClick(QWidget* box, Qt::Key key, Qt::KeyboardModifiers mods = {}, const QString& text = QString())
{
    QTest::sendKeyEvent(QTest::Press, box, key, text, mods);
    QTest::sendKeyEvent(QTest::Release, box, key, text, mods);
}

// Opens the box's context menu and triggers the item whose caption starts
// with `caption`, as a click would if it were enabled; returns whether it was.
bool triggerContextMenuItem(QWidget* box, const QString& caption)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), box->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(box, &event);
    // The menu opens as a popup without blocking, so it is already the active popup when sendEvent
    // returns.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // No menu, no item with that caption and a disabled item all give the same false.
    if (!menu)
        return false;
    bool enabled = false;
    for (QAction* action : menu->actions()) {
        // Only the start is compared because the menu may append a tab and the shortcut to the
        // caption. The "&" of the mnemonic is part of the text and must be given.
        if (action->text().startsWith(caption)) {
            // The state is read before the trigger, since the action itself may change what is
            // enabled.
            enabled = action->isEnabled();
            if (enabled)
                action->trigger();
        }
    }
    // An open popup would be taken for the new menu by the next call.
    menu->close();
    return enabled;
}

// Does one thing to the box that holds "ab", then types the next expected character, "c". A failed
// QVERIFY in here returns from this helper only, so the caller has to ask
// QTest::currentTestFailed() before going on.
void meddle(FormHarness& h, Meddle what)
{
    QLineEdit* box = h.edit("Edit2");
    switch (what) {
    case Meddle::Home:
        keyClick(box, Qt::Key_Home);
        break;
    case Meddle::EndLeftDelete:
        // In an ordinary line edit this puts the cursor between "a" and "b", and Delete would
        // remove the "b".
        keyClick(box, Qt::Key_End);
        keyClick(box, Qt::Key_Left);
        keyClick(box, Qt::Key_Delete);
        break;
    case Meddle::LeftBackspace:
        keyClick(box, Qt::Key_Left);
        keyClick(box, Qt::Key_Backspace, {}, QStringLiteral("\b"));
        break;
    case Meddle::SelectAllThenDelete:
        // Selected by a direct call, so that the key that follows has a selection to act on
        // whether or not the box lets the keyboard select.
        box->selectAll();
        keyClick(box, Qt::Key_Delete);
        break;
    case Meddle::SelectAllByKey:
        // If the selection stayed in effect, the "c" typed next would replace "ab".
        keyClick(box, Qt::Key_A, Qt::ControlModifier);
        break;
    case Meddle::Cut:
        box->selectAll();
        keyClick(box, Qt::Key_X, Qt::ControlModifier);
        break;
    case Meddle::CutAsOnX11:
        box->selectAll();
        // Ctrl with a letter yields that letter's place in the alphabet: X is the 24th, 0x18, and
        // V further down the 22nd, 0x16.
        keyClick(box, Qt::Key_X, Qt::ControlModifier, QStringLiteral("\x18"));
        break;
    case Meddle::ShiftDelete:
        box->selectAll();
        keyClick(box, Qt::Key_Delete, Qt::ShiftModifier);
        break;
    case Meddle::Undo:
        keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        break;
    case Meddle::DeleteWordBefore:
        keyClick(box, Qt::Key_Backspace, Qt::ControlModifier);
        break;
    case Meddle::DeleteWordAfter:
        // Ctrl+Delete works on what follows the cursor, which stands after "ab" until Home moves
        // it.
        keyClick(box, Qt::Key_Home);
        keyClick(box, Qt::Key_Delete, Qt::ControlModifier);
        break;
    case Meddle::DeleteToEndOfLine:
        keyClick(box, Qt::Key_Home);
        keyClick(box, Qt::Key_K, Qt::ControlModifier);
        break;
    case Meddle::ShiftInsert:
        keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case Meddle::CtrlV:
        keyClick(box, Qt::Key_V, Qt::ControlModifier);
        break;
    case Meddle::CtrlVAsOnX11:
        keyClick(box, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
        break;
    case Meddle::ContextMenuPaste:
        // The test put text on the clipboard beforehand, so an empty clipboard cannot be the
        // reason why Paste is disabled.
        QVERIFY(!triggerContextMenuItem(box, QStringLiteral("&Paste")));
        break;
    case Meddle::ContextMenuDelete:
        // Without a selection Delete and Cut would be disabled in any line edit and the checks
        // would prove nothing.
        box->selectAll();
        QVERIFY(!triggerContextMenuItem(box, QStringLiteral("Delete")));
        QVERIFY(!triggerContextMenuItem(box, QStringLiteral("Cu&t")));
        QVERIFY(!triggerContextMenuItem(box, QStringLiteral("&Undo")));
        // Copy changes nothing in the box and stays allowed. Finding it enabled also shows that
        // the menu did open, which the three refusals above cannot show.
        QVERIFY(triggerContextMenuItem(box, QStringLiteral("&Copy")));
        QCOMPARE(QGuiApplication::clipboard()->text(), box->text());
        // Copy has overwritten the clipboard with the box's text, so the foreign text is put back.
        QGuiApplication::clipboard()->setText(QStringLiteral("XYZ"));
        break;
    case Meddle::Drop: {
        QMimeData data;
        data.setText(QStringLiteral("XYZ"));
        // Both move and copy are offered, so the refusal does not hang on the kind of drop. The
        // events only point to `data`, which must outlive them.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(box, &enter);
        QVERIFY(!enter.isAccepted());
        // Sent although the enter event was refused, so the drop handler is tested in its own
        // right.
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(box, &drop);
        QVERIFY(!drop.isAccepted());
        break;
    }
    case Meddle::InputMethodReplaces: {
        QInputMethodEvent replace;
        // The range is relative to the cursor: start 2 before it, length 2. After "ab" it covers
        // both characters, and the empty commit string would erase them.
        replace.setCommitString(QString(), -2, 2);
        QApplication::sendEvent(box, &replace);
        break;
    }
    case Meddle::InputMethodCommitsAtTheStart: {
        // Inserted at the cursor, the "c" would give "cab" instead of "abc".
        keyClick(box, Qt::Key_Home);
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("c"));
        QApplication::sendEvent(box, &commit);
        return;  // "c" is typed already
    }
    case Meddle::TabThenShiftTab:
        keyClick(box, Qt::Key_Tab, {}, QStringLiteral("\t"));
        QVERIFY(!box->hasFocus());
        // Sent to whichever widget Tab led to, since the box no longer has the focus.
        keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(box->hasFocus());
        break;
    // Clicked, the button or check box takes the focus, then gives it back.
    case Meddle::StripButton:
        QTest::mouseClick(h.child<QWidget>("Button4"), Qt::LeftButton);
        break;
    case Meddle::CheckBox:
        // A check box reacts only on its indicator and caption, so the click goes near the left
        // edge rather than to the widget's centre.
        QTest::mouseClick(h.child<QWidget>("chbx1"), Qt::LeftButton, {}, QPoint(6, 8));
        QVERIFY(h.child<QCheckBox>("chbx1")->isChecked());
        break;
    case Meddle::WindowActivatedAgain: {
        // A second top-level window takes the activation away. It is closed again before the form
        // is reactivated, and the focus must then return to the box without a click.
        QWidget other;
        other.show();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        other.close();
        h.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(h.form.get()));
        QVERIFY(box->hasFocus());
        break;
    }
    }
    // Shared by all the cases that break out of the switch. A case that has already typed the "c"
    // must return instead, or the character would be sent twice.
    h.type(QStringLiteral("c"));
}

}  // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// test of the same name. Each test builds its own FormHarness, so no form state passes between
// them; the system clipboard is shared, and tests that depend on its content set it first.
class WindowTrialTest : public QObject {
    Q_OBJECT

private slots:
    // Three characters in 0.25 + 0.375 = 0.625 s give 3 / 0.625 * 60 = 288 a minute. The mean
    // interval is 0.625 / 2 = 0.3125, both intervals lie 0.0625 from it, and 0.0625 / 0.3125 is 20
    // percent. These intervals are exact in binary, so no rounding blurs the expected text.
    void wholeTrialFillsBothPanelsAndTable()
    {
        FormHarness h;
        h.startTrialOn(QStringLiteral("xyz"));
        h.typeWithIntervals(QStringLiteral("xyz"), {250, 375});

        const char* expected[][2] = {
            {"Label1", "288.000"}, {"Label2", "3"},       {"Label10", "0.625"},
            {"Label3", "0.3125"},  {"Label11", "0.0625"}, {"Label18", "20.000"},
        };
        for (const auto& [name, text] : expected)
            QCOMPARE(h.label(name), withSeparator(QString::fromLatin1(text)));
        for (const auto& [english, russian] : valuePairs)
            QCOMPARE(h.label(russian), h.label(english));
        // Each interval takes two lines: the character it starts from, then its length and the
        // mean minus that length, as in 0.3125 - 0.375 = -0.0625. The last character starts no
        // interval, so "z" does not appear.
        QCOMPARE(h.child<QPlainTextEdit>("Memo1")->toPlainText(),
                 withSeparator(QStringLiteral("x\n0.25  0.0625\ny\n0.375  -0.0625")));
        QCOMPARE(h.edit("Edit2")->text(), QString());
        QVERIFY(!h.form->trial().Active);
    }

    void refusedCharactersNeverReachTheBox_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<int>("key");
        QTest::newRow("wrong letter") << QStringLiteral("q") << int(Qt::Key_Q);
        // The check tells upper from lower case.
        QTest::newRow("capital of the expected letter") << QStringLiteral("B") << int(Qt::Key_B);
        QTest::newRow("backspace") << QStringLiteral("\b") << int(Qt::Key_Backspace);
        QTest::newRow("enter") << QStringLiteral("\r") << int(Qt::Key_Return);
        QTest::newRow("escape") << QStringLiteral("\x1b") << int(Qt::Key_Escape);
        QTest::newRow("ctrl+v as on X11") << QStringLiteral("\x16") << int(Qt::Key_V);
        QTest::newRow("space") << QStringLiteral(" ") << int(Qt::Key_Space);
    }

    void refusedCharactersNeverReachTheBox()
    {
        QFETCH(QString, character);
        QFETCH(int, key);
        FormHarness h;
        h.startTrialOn(QStringLiteral("abc"));
        h.type(QStringLiteral("a"));
        const ClockMs before = h.form->trial().LastTime;

        h.now += 400;
        h.stroke(character, Qt::Key(key));
        QCOMPARE(h.edit("Edit2")->text(), QStringLiteral("a"));
        // NextPos counts from 1, so 2 means that "b" is still awaited.
        QCOMPARE(h.form->trial().NextPos, 2);
        // The time of the last accepted character must stay put, or the time lost on the mistake
        // would drop out of the interval.
        QCOMPARE(h.form->trial().LastTime, before);

        // The failed attempt counts in the next interval: 100 ms after "a",
        // 400 before the refused key, 100 after it.
        h.now += 100;
        h.type(QStringLiteral("bc"));
        QCOMPARE(h.form->trial().Intervals.front(), 0.6);
    }

    void keysWithoutCharacterStartATrialButAreNotChecked()
    {
        FormHarness h;
        h.startTrialOn(QStringLiteral("ab"));
        // The arrow key carries no text: it makes the trial active, but NextPos stays at 1 because
        // there is nothing to compare.
        QTest::keyClick(h.edit("Edit2"), Qt::Key_Left);
        QVERIFY(h.form->trial().Active);
        QCOMPARE(h.form->trial().NextPos, 1);
        h.type(QStringLiteral("ab"));
        QCOMPARE(h.label("Label2"), QStringLiteral("2"));
    }

    void cyrillicAndNonBmpCharactersAreTyped()
    {
        FormHarness h;
        // The emoji lies outside the 16-bit range and takes two QChars. The string has size 4, yet
        // the form must count 3 characters.
        const QString line = QStringLiteral("жё") + QString::fromUcs4(U"\U0001F600");
        h.startTrialOn(line);
        h.type(line);
        QCOMPARE(h.label("Label2"), QStringLiteral("3"));
        const QStringList table = h.child<QPlainTextEdit>("Memo1")->toPlainText().split(QLatin1Char('\n'));
        // Three characters make two intervals of two lines each. The emoji comes last and so has
        // no entry.
        QCOMPARE(table.size(), 4);
        QCOMPARE(table[0], QStringLiteral("ж"));
        QCOMPARE(table[2], QStringLiteral("ё"));
    }

    // A long table is stored in blocks of many lines; it must still read,
    // copy and scroll line by line.
    void longTableReadsAndCopiesLineByLine()
    {
        FormHarness h;
        QString line;
        for (int i = 0; i < 300; ++i)
            line += QChar(u'a' + i % 26);
        // 300 characters give 299 intervals and so 598 table lines. With every interval at 250 ms
        // the mean is 0.25 too, and each deviation is exactly 0.
        h.startTrialOn(line);
        h.type(line, 250);
        auto* memo = h.child<QPlainTextEdit>("Memo1");
        const QStringList table = memo->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(table.size(), 598);
        for (int k = 0; k < 299; ++k) {
            QCOMPARE(table[2 * k], QString(line[k]));
            QCOMPARE(table[2 * k + 1], withSeparator(QStringLiteral("0.25  0")));
        }

        memo->selectAll();
        memo->copy();
        // Inside a block the lines are parted by U+2028. The copied text must have ordinary
        // newlines there, just as toPlainText() gives them.
        QCOMPARE(QGuiApplication::clipboard()->text(), memo->toPlainText());

        // One scroll step moves one line, not one block.
        memo->moveCursor(QTextCursor::Start);
        QCOMPARE(memo->cursorForPosition(QPoint(2, 2)).positionInBlock(), 0);
        memo->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        // The cursor at the viewport's top corner tells which line is shown first. Still in block
        // 0 and preceded by "a" and one separator, it stands on the second line of the table.
        const QTextCursor top = memo->cursorForPosition(QPoint(2, 2));
        QCOMPARE(top.blockNumber(), 0);
        QCOMPARE(top.block().text().left(top.positionInBlock()), QStringLiteral("a\u2028"));
    }

    void secondTrialReplacesTheFirst()
    {
        FormHarness h;
        h.startTrialOn(QStringLiteral("xyz"));
        h.typeWithIntervals(QStringLiteral("xyz"), {250, 375});
        h.edit("Edit1")->setText(QStringLiteral("ab"));
        h.edit("Edit2")->setFocus();
        h.typeWithIntervals(QStringLiteral("ab"), {500});
        QCOMPARE(h.label("Label2"), QStringLiteral("2"));
        QCOMPARE(h.label("Label23"), QStringLiteral("2"));
        // A single interval is its own mean, so the deviation is 0. Nothing of the longer first
        // table may remain.
        QCOMPARE(h.child<QPlainTextEdit>("Memo1")->toPlainText(), withSeparator(QStringLiteral("a\n0.5  0")));
    }

    // The line begins and ends with "z" on purpose: a repeat mistaken for a new key-down after
    // completion would start another trial and be accepted as its first character. The checks on
    // Active and on the empty box would then fail.
    void heldLastKeyCompletesOnceAtItsRealRelease()
    {
        FormHarness h;
        h.startTrialOn(QStringLiteral("zaz"));
        h.type(QStringLiteral("za"));
        QLineEdit* box = h.edit("Edit2");
        const quint32 scan = 52;
        quint64 t = 5000;

        sendKey(box, QEvent::KeyPress, Qt::Key_Z, QStringLiteral("z"), t, scan);
        // X11 repeats: release + press with one timestamp, rarely marked as such.
        for (int i = 0; i < 20; ++i) {
            // Release and press share one timestamp in each round, which marks them as a repeat.
            // After 20 rounds t is 5000 + 20 * 40 = 5800.
            t += 40;
            sendKey(box, QEvent::KeyRelease, Qt::Key_Z, QStringLiteral("z"), t, scan);
            sendKey(box, QEvent::KeyPress, Qt::Key_Z, QStringLiteral("z"), t, scan);
            // Lets the event loop run between repeats, so that a release put off until later would
            // get its chance to end the trial too early.
            QTest::qWait(1);
        }
        QCOMPARE(h.label("Label2"), QString());
        QVERIFY(h.form->trial().Active);

        // No press comes with this timestamp, 300 ms after the last repeat, so this is the real
        // key-up.
        sendKey(box, QEvent::KeyRelease, Qt::Key_Z, QStringLiteral("z"), t + 300, scan);
        h.flushRelease();
        QCOMPARE(h.label("Label2"), QStringLiteral("3"));
        // Leaves time for a second completion or a new trial to show itself before the state is
        // checked.
        QTest::qWait(50);
        QVERIFY(!h.form->trial().Active);
        QCOMPARE(h.form->trial().NextPos, 3);
        QCOMPARE(box->text(), QString());
    }

    void firstKeyUpAfterTheLastCharacterEndsTheTrial()
    {
        FormHarness h;
        h.startTrialOn(QStringLiteral("xyz"));
        h.type(QStringLiteral("xy"));
        QLineEdit* box = h.edit("Edit2");
        QTest::sendKeyEvent(QTest::Press, box, Qt::Key_Z, QStringLiteral("z"), {});
        // With the line already complete, a further key pressed before "z" is up adds nothing to
        // the box.
        QTest::sendKeyEvent(QTest::Press, box, Qt::Key_Q, QStringLiteral("q"), {});
        QCOMPARE(box->text(), QStringLiteral("xyz"));
        QCOMPARE(h.label("Label2"), QString());
        // The first release shows the figures. The release of the overlapping key afterwards must
        // neither clear them nor start a trial.
        QTest::sendKeyEvent(QTest::Release, box, Qt::Key_Z, QStringLiteral("z"), {});
        QCOMPARE(h.label("Label2"), QStringLiteral("3"));
        QTest::sendKeyEvent(QTest::Release, box, Qt::Key_Q, QStringLiteral("q"), {});
        QCOMPARE(h.label("Label2"), QStringLiteral("3"));
        QVERIFY(!h.form->trial().Active);
    }

    void keyUpBeforeCompletionChangesNothing()
    {
        FormHarness h;
        h.startTrialOn(QStringLiteral("abc"));
        h.type(QStringLiteral("ab"));
        // Releasing a key ends a trial only when the whole line has been accepted; here "c" is
        // still missing.
        QTest::sendKeyEvent(QTest::Release, h.edit("Edit2"), Qt::Key_B, QStringLiteral("b"), {});
        QVERIFY(h.form->trial().Active);
        QCOMPARE(h.form->trial().NextPos, 3);
        QCOMPARE(h.label("Label2"), QString());
    }

    void composedCharactersGoThroughTheCheck()
    {
        FormHarness h;
        h.startTrialOn(QStringLiteral("éa"));
        QLineEdit* box = h.edit("Edit2");
        // The commits arrive without any key event, as from a dead key or an input method, and
        // must pass the same comparison as typed text.
        QInputMethodEvent wrong;
        wrong.setCommitString(QStringLiteral("è"));
        QApplication::sendEvent(box, &wrong);
        QCOMPARE(box->text(), QString());

        QInputMethodEvent right;
        right.setCommitString(QStringLiteral("é"));
        QApplication::sendEvent(box, &right);
        QCOMPARE(box->text(), QStringLiteral("é"));
        QCOMPARE(h.form->trial().NextPos, 2);
    }

    void mousePasteChangesTheBoxButNotTheTrial()
    {
        FormHarness h;
        h.startTrialOn(QStringLiteral("abc"));
        h.type(QStringLiteral("a"));
        h.edit("Edit2")->insert(QStringLiteral("zzz"));  // put there by the program, not typed
        // Progress is kept apart from the box's content: the foreign "zzz" moves nothing, and "bc"
        // still completes the line with 3 characters.
        QCOMPARE(h.form->trial().NextPos, 2);
        h.type(QStringLiteral("bc"));
        QCOMPARE(h.label("Label2"), QStringLiteral("3"));
    }

    void theBoxHoldsExactlyTheAcceptedCharacters_data()
    {
        QTest::addColumn<int>("what");
        const std::pair<const char*, Meddle> rows[] = {
            {"Home, then the next character", Meddle::Home},
            {"End, Left, Delete", Meddle::EndLeftDelete},
            {"Left, Backspace", Meddle::LeftBackspace},
            {"all selected, Delete", Meddle::SelectAllThenDelete},
            {"Ctrl+A, then the next character", Meddle::SelectAllByKey},
            {"Ctrl+X", Meddle::Cut},
            {"Ctrl+X as on X11", Meddle::CutAsOnX11},
            {"Shift+Delete", Meddle::ShiftDelete},
            {"Ctrl+Z", Meddle::Undo},
            {"Ctrl+Backspace", Meddle::DeleteWordBefore},
            {"Home, Ctrl+Delete", Meddle::DeleteWordAfter},
            {"Home, Ctrl+K", Meddle::DeleteToEndOfLine},
            {"Shift+Insert", Meddle::ShiftInsert},
            {"Ctrl+V", Meddle::CtrlV},
            {"Ctrl+V as on X11", Meddle::CtrlVAsOnX11},
            {"context menu, Paste", Meddle::ContextMenuPaste},
            {"context menu, Delete, Cut, Undo, Copy", Meddle::ContextMenuDelete},
            {"text dropped", Meddle::Drop},
            {"input method replaces text", Meddle::InputMethodReplaces},
            {"input method commits at the start", Meddle::InputMethodCommitsAtTheStart},
            {"Tab, Shift+Tab, then the next character", Meddle::TabThenShiftTab},
            {"strip button, then the next character", Meddle::StripButton},
            {"check box, then the next character", Meddle::CheckBox},
            {"window activated again, then the next character", Meddle::WindowActivatedAgain},
        };
        for (const auto& [tag, what] : rows)
            QTest::newRow(tag) << int(what);
    }

    // Line "abcdef", "ab" typed, something done to the box, then "c": the
    // box holds "abc" and the line completes.
    void theBoxHoldsExactlyTheAcceptedCharacters()
    {
        QFETCH(int, what);
        FormHarness h;
        // Recognisable text that does not occur in the line, so any paste that got through would
        // show in the box.
        QGuiApplication::clipboard()->setText(QStringLiteral("XYZ"));
        h.startTrialOn(QStringLiteral("abcdef"));
        // Some of the actions check where the focus goes, so the box must really have it before
        // they start.
        QVERIFY(QTest::qWaitFor([&] { return h.edit("Edit2")->hasFocus(); }));
        h.type(QStringLiteral("ab"));
        meddle(h, Meddle(what));
        // A check that failed inside meddle() has only left that function; without this the test
        // would go on with a half-done action.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(h.edit("Edit2")->text(), QStringLiteral("abc"));
        QCOMPARE(h.form->trial().NextPos, 4);
        h.type(QStringLiteral("de"));
        QCOMPARE(h.edit("Edit2")->text(), QStringLiteral("abcde"));
        h.type(QStringLiteral("f"));
        QCOMPARE(h.label("Label2"), QStringLiteral("6"));
        // Completing the line empties the box, which is why its content is compared one character
        // earlier, at "abcde".
        QCOMPARE(h.edit("Edit2")->text(), QString());
    }

    void aRefusedCharacterBetweenAcceptedOnesIsLeftOut()
    {
        FormHarness h;
        h.startTrialOn(QStringLiteral("abcd"));
        h.type(QStringLiteral("a"));
        QLineEdit* box = h.edit("Edit2");
        keyClick(box, Qt::Key_Home);
        // The text is checked character by character: "b" and "c" are accepted and the "x" between
        // them is dropped. Home must not make them land before the "a".
        h.stroke(QStringLiteral("bxc"), Qt::Key_unknown);  // a key that types three characters
        QCOMPARE(box->text(), QStringLiteral("abc"));
        box->selectAll();
        QInputMethodEvent commit(QStringLiteral("composing"), {});
        // "d" completes the line and "y" lies beyond its end. Neither the selection nor the
        // preedit text "composing" may affect what the box holds.
        commit.setCommitString(QStringLiteral("dy"));
        QApplication::sendEvent(box, &commit);
        QCOMPARE(box->text(), QStringLiteral("abcd"));
        // One past the last of the 4 characters: the line is complete, but no key-up has ended the
        // trial yet.
        QCOMPARE(h.form->trial().NextPos, 5);
    }

    void linesTypeBackInNormalFormC_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("strokes");  // the text of each key, in order
        QTest::addColumn<int>("characters");
        QTest::addColumn<QString>("firstTableLine");
        // "e" and a combining accent merge into one character, so the six code points of the line
        // count as 4.
        QTest::newRow("decomposed line, precomposed keys")
            << QStringLiteral("e\u0301te\u0301x") << QStringList{"é", "t", "é", "x"} << 4 << QStringLiteral("é");
        QTest::newRow("precomposed line, a key that types it decomposed")
            << QStringLiteral("étéx") << QStringList{"e\u0301", "t", "e\u0301", "x"} << 4 << QStringLiteral("é");
        // U+212B has the single-character equivalent U+00C5, so the letter on the keyboard matches
        // it.
        QTest::newRow("a sign with a canonical equivalent")
            << QStringLiteral("\u212Bx") << QStringList{"Å", "x"} << 2 << QStringLiteral("Å");
        // Normal form C does not merge a joined emoji. Woman, joiner and laptop stay three
        // characters, which one key delivers together, and with the "a" that makes 4.
        QTest::newRow("emoji joined by a zero-width joiner")
            << QStringLiteral("a👩\u200D💻") << QStringList{"a", "👩\u200D💻"} << 4 << QStringLiteral("a");
        QTest::newRow("right-to-left") << QStringLiteral("שלום") << QStringList{"ש", "ל", "ו", "ם"} << 4
                                       << QStringLiteral("ש");
    }

    void linesTypeBackInNormalFormC()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, strokes);
        QFETCH(int, characters);
        QFETCH(QString, firstTableLine);
        FormHarness h;
        h.startTrialOn(line);
        for (const QString& text : strokes) {
            h.stroke(text, text.size() == 1 ? FormHarness::keyFor(text) : Qt::Key_unknown);
            // The clock must move between keys: a trial with a total time of 0 ends in the error
            // display instead of figures.
            h.now += 100;
        }
        QCOMPARE(h.label("Label2"), QString::number(characters));
        const QStringList table = h.child<QPlainTextEdit>("Memo1")->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(table.size(), 2 * (characters - 1));
        QCOMPARE(table.front(), firstTableLine);
    }

    void newLineDuringATrialAbandonsIt_data()
    {
        // The value is either the name of the button to click or a word for what is done to the
        // line.
        QTest::addColumn<QString>("how");
        QTest::newRow("practice button") << QStringLiteral("Button3");
        QTest::newRow("a key typed into the yellow line") << QStringLiteral("type");
        QTest::newRow("text pasted into the yellow line") << QStringLiteral("paste");
        QTest::newRow("the yellow line overtyped after a language switch") << QStringLiteral("XPButton2");
    }

    void newLineDuringATrialAbandonsIt()
    {
        QFETCH(QString, how);
        FormHarness h;
        h.startTrialOn(QStringLiteral("xyz"));
        h.type(QStringLiteral("xyz"));
        // A finished trial leaves a speed on the panel, so the test can tell that abandoning the
        // next one did not overwrite it.
        const QString speed = h.label("Label1");
        h.startTrialOn(QStringLiteral("abcdef"));
        h.type(QStringLiteral("abc"));

        QLineEdit* line = h.edit("Edit1");
        if (how == QLatin1String("Button3")) {
            h.child<QPushButton>("Button3")->click();
        } else if (how == QLatin1String("type")) {
            line->setFocus();
            // Cursor to the end with nothing selected, so the key is appended: "abcdef" becomes
            // "abcdefg".
            line->end(false);
            keyClick(line, Qt::Key_G, {}, QStringLiteral("g"));
        } else if (how == QLatin1String("paste")) {
            QGuiApplication::clipboard()->setText(QStringLiteral("gh"));
            line->setFocus();
            line->end(false);
            keyClick(line, Qt::Key_V, Qt::ControlModifier);
        } else {
            h.child<QPushButton>("XPButton2")->click();
            // The switch leaves the line wholly selected, so the typed "gh" replaces it rather
            // than being added.
            QCOMPARE(line->selectedText(), line->text());
            QTest::keyClicks(line, QStringLiteral("gh"));
        }
        QVERIFY(line->text() != QStringLiteral("abcdef"));
        QVERIFY(!h.form->trial().Active);
        QCOMPARE(h.edit("Edit2")->text(), QString());
        if (how != QLatin1String("XPButton2"))
            QCOMPARE(h.label("Label1"), speed);  // no figures from the abandoned trial

        // The next key-down starts a trial on the line shown.
        h.edit("Edit2")->setFocus();
        h.type(line->text());
        // size() counts QChars, which equals the number of characters only for a line whose
        // characters take one QChar each.
        QCOMPARE(h.label("Label2"), QString::number(line->text().size()));
    }

    void aNewLineBeforeTheLastKeyUpShowsNoFigures()
    {
        FormHarness h;
        h.startTrialOn(QStringLiteral("ab"));
        h.type(QStringLiteral("a"));
        QLineEdit* box = h.edit("Edit2");
        QTest::sendKeyEvent(QTest::Press, box, Qt::Key_B, QStringLiteral("b"), {});
        // The press of "b" has completed the line, but the figures wait for the key-up. A new line
        // in between must cancel them, so the release that follows finds nothing to show.
        h.child<QPushButton>("Button3")->click();
        QTest::sendKeyEvent(QTest::Release, box, Qt::Key_B, QStringLiteral("b"), {});
        QCOMPARE(h.label("Label2"), QString());
        QVERIFY(h.child<QPlainTextEdit>("Memo1")->toPlainText().isEmpty());
        QVERIFY(!h.form->trial().Active);
    }

    void failureShowsTheMessageAndNoStaleFigures_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QList<int>>("intervals");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("emptied");
        QTest::addColumn<QStringList>("shown");

        // With T = 0 the speed would be 3 / 0. The figures that need no division by the time, such
        // as the count and the total, are still shown.
        QTest::newRow("total time 0") << QStringLiteral("abc") << QList<int>{0, 0}
                                      << QStringLiteral("Floating point division by zero")
                                      << QStringList{"Label1", "Label3", "Label18"}
                                      << QStringList{"Label2", "Label10", "Label11"};
        // 22 letters make 21 intervals. The mean, 0.001 / 21, is about 0.00005 s, and so is the
        // average deviation; once both are rounded to 0 the percentage is 0 / 0, an invalid
        // operation rather than a division by zero.
        QList<int> tiny(21, 0);
        tiny[0] = 1;  // T = 0.001 over 21 intervals: the mean rounds to 0
        QTest::newRow("mean 0") << QStringLiteral("abcdefghijklmnopqrstuv") << tiny
                                << QStringLiteral("Invalid floating point operation") << QStringList{"Label18"}
                                << QStringList{"Label1", "Label2", "Label10", "Label3", "Label11"};
    }

    void failureShowsTheMessageAndNoStaleFigures()
    {
        QFETCH(QString, line);
        QFETCH(QList<int>, intervals);
        QFETCH(QString, message);
        QFETCH(QStringList, emptied);
        QFETCH(QStringList, shown);

        FormHarness h;
        h.startTrialOn(QStringLiteral("xyz"));
        // A good trial first fills every label, so an empty one afterwards was really cleared and
        // did not just stay blank.
        h.typeWithIntervals(QStringLiteral("xyz"), {250, 375});
        h.startTrialOn(line);
        h.typeWithIntervals(line, std::vector<ClockMs>(intervals.begin(), intervals.end()));

        // The message box is found as a named child of the form while it is open; it does not
        // block, or the test could not go on to inspect it.
        auto* box = h.form->findChild<QMessageBox*>(QStringLiteral("errorBox"));
        QVERIFY(box);
        QCOMPARE(box->text(), message);
        QCOMPARE(box->icon(), QMessageBox::Critical);
        for (const QString& name : emptied)
            QCOMPARE(h.label(qPrintable(name)), QString());
        for (const QString& name : shown)
            QVERIFY2(!h.label(qPrintable(name)).isEmpty(), qPrintable(name));
        for (const auto& [english, russian] : valuePairs)
            QCOMPARE(h.label(russian), h.label(english));
        // The table is filled in spite of the error, with two lines per interval: 4 for "abc", 42
        // for the line of 22 letters.
        QCOMPARE(h.child<QPlainTextEdit>("Memo1")->toPlainText().count(QLatin1Char('\n')) + 1, 2 * (line.size() - 1));
        box->close();

        // The window goes on working after the message.
        h.startTrialOn(QStringLiteral("xyz"));
        h.typeWithIntervals(QStringLiteral("xyz"), {250, 375});
        // Both failures had emptied this label's English twin and, with it, this one, so the value
        // shows that the figures come back.
        QCOMPARE(h.label("Label19"), withSeparator(QStringLiteral("20.000")));
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc file has to be included
// here because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(WindowTrialTest)
#include "tst_window_trial.moc"
