// The window as it opens and where, its commands: clear, the language
// switch, the link, focus and selection after each command, the tab order;
// pasting into every text box, and what pasting or dropping leaves in the
// reference line.
#include "form_fixture.h"

#include "history_notice.h"
#include "window_placement.h"
#include "xp_edit.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <functional>
#include <tuple>

using namespace tastoro;
using namespace tastoro::testing;

namespace {

// The tests of the form build a harness of their own, send it keys, clicks and drops, and read its
// widgets back by object name; those of placement and of the history's note call the functions
// directly. The helpers hide the difference between line edits and memos and put the clipboard
// into a wanted state, with or without text. The clipboard belongs to the application and outlives
// a form, so the pasting tests set it before they paste. These labels must be empty at the start
// and after a command that clears the results.
const char* const valueLabels[] = {"Label1",  "Label2",  "Label3",  "Label10", "Label11", "Label18",
                                   "Label19", "Label20", "Label21", "Label22", "Label23", "Label24"};

// A failed check leaves only this helper: the failure is recorded against the running test, which
// then goes on with its next line.
void verifyDisplaysEmpty(const FormHarness& h)
{
    for (const char* name : valueLabels)
        QVERIFY2(h.label(name).isEmpty(), name);
    QVERIFY(h.child<QPlainTextEdit>("Memo1")->toPlainText().isEmpty());
}

// Sends a press and a release to the middle of the widget, so the focus moves as with a real
// mouse; the tests that call the button's own click() skip that part.
void click(FormHarness& h, const char* button)
{
    QTest::mouseClick(h.child<QWidget>(button), Qt::LeftButton);
}

// An X11 clipboard that no program owns hands out data without a format.
void setClipboard(const QString& content)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The clipboard takes ownership of the new object, so it is not deleted here.
    if (content == QLatin1String("(no owner)"))
        clipboard->setMimeData(new QMimeData);
    else if (content == QLatin1String("(cleared)"))
        clipboard->clear();
    else
        clipboard->setText(content);
}

// Takes a memo or a line edit. For any other widget the second cast gives null, so a new kind of
// box needs its own branch here and in moveToEnd().
QString textOf(QWidget* box)
{
    if (auto* memo = qobject_cast<QPlainTextEdit*>(box))
        return memo->toPlainText();
    return qobject_cast<QLineEdit*>(box)->text();
}

// Both branches also drop a selection that came with the focus. Were it kept, a paste would
// replace the old text instead of adding to it.
void moveToEnd(QWidget* box)
{
    if (auto* memo = qobject_cast<QPlainTextEdit*>(box))
        memo->moveCursor(QTextCursor::End);
    else
        qobject_cast<QLineEdit*>(box)->end(false);
}

}  // namespace

class WindowCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void opensInItsStartState()
    {
        FormHarness h;
        QCOMPARE(h.form->windowTitle(), QStringLiteral("Tastoro"));
        QCOMPARE(h.form->size(), QSize(820, 537));
        QCOMPARE(h.child<QWidget>("XPPanel1")->geometry(), QRect(0, 0, 820, 537));
        QVERIFY(h.edit("Edit1")->text().isEmpty());
        QVERIFY(h.edit("Edit2")->text().isEmpty());
        verifyDisplaysEmpty(h);
        QVERIFY(h.child<QWidget>("grbx2")->isVisible());
        QVERIFY(h.child<QWidget>("grbx1")->isVisible());
        QVERIFY(!h.child<QCheckBox>("chbx1")->isChecked());
        QVERIFY(!h.child<QWidget>("Edit3")->isVisible());
        QCOMPARE(h.child<QWidget>("Edit3")->x(), 8);
        QCOMPARE(QApplication::focusWidget(), h.edit("Edit1"));
        QVERIFY(!h.form->windowIcon().isNull());
    }

    // The panel follows the window once the event loop has run, so its size is waited for. Only
    // then does an unchanged memo prove anything.
    void resizingMovesNothingButThePanel()
    {
        FormHarness h;
        const QRect before = h.child<QWidget>("Memo1")->geometry();
        h.form->resize(1000, 700);
        QTRY_COMPARE(h.child<QWidget>("XPPanel1")->size(), QSize(1000, 700));
        QCOMPARE(h.child<QWidget>("Memo1")->geometry(), before);
    }

    // One Clear button for each language; both must do the same.
    void clearDuringATrialAbandonsIt_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Clear") << QStringLiteral("Button1");
        QTest::newRow("Очистить") << QStringLiteral("XPButton1");
    }

    void clearDuringATrialAbandonsIt()
    {
        QFETCH(QString, button);
        FormHarness h;
        h.child<QCheckBox>("chbx1")->setChecked(true);
        h.startTrialOn(QStringLiteral("abc"));
        h.type(QStringLiteral("ab"));
        // Clear must leave the strip's position, the check box and the language alone, so their
        // state is noted before the click.
        const int stripLeft = h.child<QWidget>("Edit3")->x();
        const bool russianShown = h.child<QWidget>("grbx2")->isVisible();

        h.child<QPushButton>(qPrintable(button))->click();
        QVERIFY(!h.form->trial().Active);
        QVERIFY(h.edit("Edit1")->text().isEmpty());
        QVERIFY(h.edit("Edit2")->text().isEmpty());
        verifyDisplaysEmpty(h);
        QCOMPARE(QApplication::focusWidget(), h.edit("Edit1"));
        QCOMPARE(h.child<QWidget>("Edit3")->x(), stripLeft);
        QVERIFY(h.child<QCheckBox>("chbx1")->isChecked());
        QCOMPARE(h.child<QWidget>("grbx2")->isVisible(), russianShown);

        // The next key in the typing box starts afresh on the new line.
        h.startTrialOn(QStringLiteral("xy"));
        h.type(QStringLiteral("xy"));
        // Two, not four: the characters typed before Clear must not count towards the new trial.
        QCOMPARE(h.label("Label2"), QStringLiteral("2"));
    }

    void languageSwitchDuringATrialKeepsIt()
    {
        FormHarness h;
        h.startTrialOn(QStringLiteral("abcd"));
        h.type(QStringLiteral("ab"));
        // The switch takes the focus to the reference line in the middle of a trial. Neither that
        // nor the selection there may end the trial.
        click(h, "XPButton2");
        QVERIFY(!h.child<QWidget>("grbx2")->isVisible());
        QCOMPARE(QApplication::focusWidget(), h.edit("Edit1"));
        QCOMPARE(h.edit("Edit1")->selectedText(), QStringLiteral("abcd"));

        // Back in the typing box, the trial goes on where it was.
        QTest::mouseClick(h.edit("Edit2"), Qt::LeftButton);
        QCOMPARE(h.edit("Edit2")->text(), QStringLiteral("ab"));
        h.now += 5000;
        h.type(QStringLiteral("cd"));
        // Counts all four characters, so the trial was continued and not started again after the
        // switch.
        QCOMPARE(h.label("Label2"), QStringLiteral("4"));
        // Intervals are in seconds, and the first, at index 0, lies between "a" and "b". Index 1
        // is the one from "b" to "c", which spans the switch.
        QCOMPARE(h.form->trial().Intervals[1], 5.1);  // 0.1 after "b", then the pause
    }

    // The second row asks for the language that already shows: the panel stays, but the results
    // have to go all the same.
    void languageSwitchAfterATrialEmptiesBothPanels_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("russianShown");
        QTest::newRow("to English") << QStringLiteral("XPButton2") << false;
        QTest::newRow("to Russian while Russian shows") << QStringLiteral("Button2") << true;
    }

    void languageSwitchAfterATrialEmptiesBothPanels()
    {
        QFETCH(QString, button);
        QFETCH(bool, russianShown);
        FormHarness h;
        h.startTrialOn(QStringLiteral("xyz"));
        h.type(QStringLiteral("xyz"));
        // Makes sure that there are results to clear; otherwise the check for empty displays would
        // prove nothing.
        QVERIFY(!h.label("Label19").isEmpty());
        h.child<QPushButton>(qPrintable(button))->click();
        QCOMPARE(h.child<QWidget>("grbx2")->isVisible(), russianShown);
        QVERIFY(h.child<QWidget>("grbx1")->isVisible());
        verifyDisplaysEmpty(h);
        // Unlike Clear, the switch keeps the reference line.
        QCOMPARE(h.edit("Edit1")->text(), QStringLiteral("xyz"));
    }

    // The two panels share one rectangle and grbx1 stays visible in either language, so the switch
    // comes down to hiding or showing grbx2. With different rectangles, part of one would show
    // beside the other.
    void englishPanelTakesTheSamePlace()
    {
        FormHarness h;
        QCOMPARE(h.child<QWidget>("grbx1")->geometry(), h.child<QWidget>("grbx2")->geometry());
        click(h, "XPButton2");
        click(h, "Button2");
        QVERIFY(h.child<QWidget>("grbx2")->isVisible());
    }

    void focusAndSelectionAfterEachCommand_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("selectsAll");
        QTest::newRow("Clear") << QStringLiteral("Button1") << QStringLiteral("Edit1") << true;
        QTest::newRow("Russian language") << QStringLiteral("Button2") << QStringLiteral("Edit1") << true;
        QTest::newRow("Английский язык") << QStringLiteral("XPButton2") << QStringLiteral("Edit1") << true;
        QTest::newRow("practice line") << QStringLiteral("Button3") << QStringLiteral("Edit2") << true;
        QTest::newRow("strip right") << QStringLiteral("Button4") << QStringLiteral("Edit2") << true;
        QTest::newRow("strip left") << QStringLiteral("Button5") << QStringLiteral("Edit2") << true;
        QTest::newRow("check box") << QStringLiteral("chbx1") << QStringLiteral("Edit2") << true;
    }

    void focusAndSelectionAfterEachCommand()
    {
        QFETCH(QString, command);
        QFETCH(QString, focus);
        QFETCH(bool, selectsAll);
        FormHarness h;
        // Both boxes get text, so that a missing selection can be told from an empty box, and the
        // focus starts in a third widget, so that it must be the command that moves it.
        h.edit("Edit1")->setText(QStringLiteral("reference"));
        h.edit("Edit2")->setText(QStringLiteral("typed"));
        h.child<QWidget>("Memo1")->setFocus();
        QTest::mouseClick(h.child<QWidget>(qPrintable(command)), Qt::LeftButton);
        QLineEdit* focused = h.edit(qPrintable(focus));
        QCOMPARE(QApplication::focusWidget(), focused);
        // Clear leaves its box empty, and an empty box has nothing to select.
        if (selectsAll && !focused->text().isEmpty())
            QCOMPARE(focused->selectedText(), focused->text());
    }

    // The counterpart of the commands above: a typist who clicks into the text places the cursor
    // and must not lose the text to the next key.
    void aClickIntoAnEditBoxDoesNotSelect()
    {
        FormHarness h;
        h.edit("Edit2")->setText(QStringLiteral("typed"));
        QTest::mouseClick(h.edit("Edit2"), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), h.edit("Edit2"));
        QVERIFY(!h.edit("Edit2")->hasSelectedText());
    }

    void tabOrderFollowsTheLayout()
    {
        FormHarness h;
        h.child<QCheckBox>("chbx1")->setChecked(true);  // the strip joins the order while shown
        // Starts and ends with Memo1, so the list also proves that the order closes to a ring:
        // fifteen names, fourteen presses of Tab. The memos are among them, so Tab must leave a
        // memo instead of being typed into it.
        const QStringList expected
            = {"Memo1",     "Edit1",   "Edit2", "Memo2", "Button1", "Button2", "Memo3", "XPButton1",
               "XPButton2", "Button3", "chbx1", "Edit3", "Button4", "Button5", "Memo1"};
        h.child<QWidget>("Memo1")->setFocus();
        QStringList visited = {QApplication::focusWidget()->objectName()};
        for (int i = 1; i < expected.size(); ++i) {
            // Sent to whichever widget has the focus at that moment, as the keyboard would do it.
            // The names are compared only after the loop, so a failure comes with the whole path
            // walked.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, expected);
    }

    void aLongPastedReferenceLineStaysWhole()
    {
        FormHarness h;
        // Longer than the 32767 characters a QLineEdit holds by default; with that limit left in
        // place the paste would be cut short.
        const QString line(100'000, QLatin1Char('a'));
        QApplication::clipboard()->setText(line);
        h.edit("Edit1")->setFocus();
        h.edit("Edit1")->paste();
        QCOMPARE(h.edit("Edit1")->text().size(), 100'000);
        h.edit("Edit2")->setFocus();
        // The trial takes its reference length at the first stroke, so one character is enough to
        // read it.
        h.stroke(QStringLiteral("a"));
        QCOMPARE(h.form->trial().RefLength, 100'000);
    }

    // Six boxes, two key combinations and three clipboard states make 36 rows. The typing box
    // takes nothing from a paste, the reference line drops the final line break, and the other
    // boxes take the text as it is.
    void pastingIntoEveryTextBox_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("added");
        // What a paste of "hello\n" adds to each box.
        const std::pair<const char*, const char*> boxes[] = {
            {"Memo1", "hello\n"}, {"Memo2", "hello\n"}, {"Memo3", "hello\n"},
            {"Edit1", "hello"},   {"Edit2", ""},        {"Edit3", "hello\n"},
        };
        const std::tuple<const char*, Qt::Key, Qt::KeyboardModifiers> keys[] = {
            {"Ctrl+V", Qt::Key_V, Qt::ControlModifier},
            {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier},
        };
        for (const auto& [box, added] : boxes)
            for (const auto& [keyName, key, modifiers] : keys)
                for (const char* clipboard : {"(no owner)", "(cleared)", "hello\n"}) {
                    // The two states without text are the names in brackets that setClipboard()
                    // knows. They must add nothing to a box, whatever the text would have added.
                    const bool full = clipboard[0] != '(';
                    QTest::addRow("%s, %s, %s", box, keyName, full ? "text" : clipboard)
                        << QString::fromLatin1(box) << QString::fromLatin1(clipboard) << int(key) << int(modifiers)
                        << (full ? QString::fromLatin1(added) : QString());
                }
    }

    void pastingIntoEveryTextBox()
    {
        QFETCH(QString, box);
        QFETCH(QString, clipboard);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, added);
        FormHarness h;
        // Edit3 is hidden until the box is checked, and a hidden widget cannot take the focus.
        h.child<QCheckBox>("chbx1")->setChecked(true);  // the strip shown
        // The paste comes in the middle of a trial, with "ab" in the typing box, so that box has
        // text which a paste could spoil.
        h.startTrialOn(QStringLiteral("abcdef"));
        h.type(QStringLiteral("ab"));
        setClipboard(clipboard);

        QWidget* target = h.child<QWidget>(qPrintable(box));
        target->setFocus();
        moveToEnd(target);
        // Read after the focus and the cursor have moved, so that the comparison covers only what
        // the two key events do.
        const QString before = textOf(target);
        // The paste keys carry no text, as they reach the boxes on X11.
        QTest::sendKeyEvent(QTest::Press, target, Qt::Key(key), QString(), Qt::KeyboardModifiers(modifiers));
        QTest::sendKeyEvent(QTest::Release, target, Qt::Key(key), QString(), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(textOf(target), before + added);
    }

    // The rows fix the rules together. A tab or a line break becomes one space, CR LF counts as
    // one break, other control characters vanish, and a single break or tab at the very end is
    // dropped. So "a\n\n" gives "a" and one space, while "\n\r" in the middle gives two.
    void pastedReferenceLineKeepsWhatCanBeTyped_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("line");
        QTest::newRow("a line with its line break") << QStringLiteral("hello\n") << QStringLiteral("hello");
        QTest::newRow("with CR LF") << QStringLiteral("hello\r\n") << QStringLiteral("hello");
        QTest::newRow("with a CR") << QStringLiteral("hello\r") << QStringLiteral("hello");
        QTest::newRow("a break inside") << QStringLiteral("one\ntwo") << QStringLiteral("one two");
        QTest::newRow("CR LF inside") << QStringLiteral("one\r\ntwo") << QStringLiteral("one two");
        QTest::newRow("LF CR is two breaks") << QStringLiteral("one\n\rtwo") << QStringLiteral("one  two");
        QTest::newRow("a blank line between") << QStringLiteral("one\n\ntwo\n") << QStringLiteral("one  two");
        QTest::newRow("tabs") << QStringLiteral("a\tb\t") << QStringLiteral("a b");
        QTest::newRow("only the last break is dropped") << QStringLiteral("a\n\n") << QStringLiteral("a ");
        // The break counts as the last character although a control follows it, so controls have
        // to go before the end of the text is looked at.
        QTest::newRow("a break before dropped controls") << QStringLiteral("a\n\x01") << QStringLiteral("a");
        QTest::newRow("a leading break") << QStringLiteral("\nab") << QStringLiteral(" ab");
        QTest::newRow("Unicode line and paragraph separators")
            << QStringLiteral("a\u2028b\u2029c\u0085") << QStringLiteral("a b c");
        // The literal is split after \x01 because "b" is a hex digit: written together, the two
        // would be read as the single character \x1b. Of the escape sequence only the control
        // itself goes; the printable "[0m" stays.
        QTest::newRow("other control characters") << QStringLiteral("a\x01"
                                                                    "b\x1b[0m\x7f\u0090c\x00")
                                                  << QStringLiteral("ab[0mc");
        // Combining marks, emoji, right-to-left letters, the zero-width joiner and the no-break
        // space are no controls and must come through unchanged.
        QTest::newRow("typeable text stays as it is")
            << QStringLiteral("Ж é e\u0301 😀 שלום \u200D\u00A0.") << QStringLiteral("Ж é e\u0301 😀 שלום \u200D\u00A0.");
        QTest::newRow("a break alone") << QStringLiteral("\r\n") << QString();
    }

    void pastedReferenceLineKeepsWhatCanBeTyped()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, line);
        FormHarness h;
        QGuiApplication::clipboard()->setText(pasted);
        QLineEdit* edit = h.edit("Edit1");
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), line);
    }

    // Each route reaches the box through different event handlers, so a rule applied to the paste
    // keys alone would let the menu or a drop past it.
    void everyRouteIntoTheReferenceLineKeepsWhatCanBeTyped_data()
    {
        QTest::addColumn<QString>("route");
        QTest::newRow("Ctrl+V") << QStringLiteral("Ctrl+V");
        QTest::newRow("Shift+Insert") << QStringLiteral("Shift+Insert");
        QTest::newRow("context menu") << QStringLiteral("menu");
        QTest::newRow("drop") << QStringLiteral("drop");
    }

    // "he\tllo\n" goes into "[]", then "hello" is typed back in full.
    void everyRouteIntoTheReferenceLineKeepsWhatCanBeTyped()
    {
        QFETCH(QString, route);
        FormHarness h;
        QLineEdit* edit = h.edit("Edit1");
        // The brackets show that the text goes in at the cursor, and that its own end is trimmed
        // rather than the end of the whole line.
        edit->setText(QStringLiteral("[]"));
        edit->setCursorPosition(1);
        const QString pasted = QStringLiteral("he\tllo\n");
        QGuiApplication::clipboard()->setText(pasted);
        if (route == QLatin1String("Ctrl+V")) {
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        } else if (route == QLatin1String("Shift+Insert")) {
            QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
        } else if (route == QLatin1String("menu")) {
            // A line edit opens its menu without blocking, so sendEvent() returns while the menu
            // is up and it can be found as the active popup.
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(edit, &event);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            // Matched by its beginning, as the entry's text goes on with a tab and the shortcut.
            // Were no entry to match, nothing would be pasted and the comparison below would fail.
            for (QAction* action : menu->actions())
                if (action->text().startsWith(QStringLiteral("&Paste")))
                    action->trigger();
            menu->close();
        } else {
            // Both events keep a pointer to this object, so it has to live until the drop has been
            // handled.
            QMimeData data;
            data.setText(pasted);
            // Between "[" and "]", as the line is drawn.
            const QPoint at(TXPEdit::textInset + h.form->strip().geometry().step, 10);
            // A drag must be accepted on entering before a drop may follow, so both events are
            // sent in that order and checked.
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(edit, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(edit, &drop);
            QVERIFY(drop.isAccepted());
        }
        // The tab turned into a space and the break at the end went, the same for all four routes.
        QCOMPARE(edit->text(), QStringLiteral("[he llo]"));

        edit->setText(QStringLiteral("hello"));
        h.edit("Edit2")->setFocus();
        h.type(QStringLiteral("hello"));
        QCOMPARE(h.label("Label2"), QStringLiteral("5"));
    }

    void windowPlacement_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPoint>("topLeft");
        // The numbers follow QRect's whole-number centre: a width of 1280 has its centre at 639,
        // and 639 - 820 / 2 = 229, not 230. Down the screen it is 511 - 268 = 243.
        QTest::newRow("fits: centred") << QRect(0, 0, 1280, 1024) << QSize(820, 537) << QPoint(229, 243);
        QTest::newRow("larger, as at twice the scale on 1280 x 1024")
            << QRect(0, 0, 640, 512) << QSize(820, 537) << QPoint(0, 0);
        // Each direction is settled by itself. Across, 399 - 410 would be -11, so the window
        // starts at the left edge; down, it is still centred at 299 - 268 = 31.
        QTest::newRow("wider only") << QRect(0, 0, 800, 600) << QSize(820, 537) << QPoint(0, 31);
        QTest::newRow("taller only") << QRect(0, 0, 1920, 500) << QSize(820, 537) << QPoint(549, 0);
        QTest::newRow("a panel at the top and left, larger")
            << QRect(64, 32, 600, 400) << QSize(820, 537) << QPoint(64, 32);
        QTest::newRow("a second screen, fits") << QRect(1280, 0, 1024, 768) << QSize(820, 537) << QPoint(1381, 115);
        // Centring alone would give 419 - 410 = 9, one pixel left of the area, so the limit at the
        // edge matters even for a window that fits exactly.
        QTest::newRow("exactly the size of the area") << QRect(10, 20, 820, 537) << QSize(820, 537) << QPoint(10, 20);
    }

    void windowPlacement()
    {
        QFETCH(QRect, available);
        QFETCH(QSize, window);
        QFETCH(QPoint, topLeft);
        QCOMPARE(centredTopLeft(available, window), topLeft);
    }

    // The offscreen screen is 800 x 600, narrower than the window.
    void theWindowOpensWithItsCornerOnTheScreen()
    {
        FormHarness h;
        const QRect available = h.form->screen()->availableGeometry();
        // Asks only for the top left corner, since the whole window cannot fit.
        QVERIFY(available.contains(h.form->pos()));
        // With 800 x 600 available this is the "wider only" case above, the point (0, 31).
        QCOMPARE(h.form->pos(), centredTopLeft(available, h.form->size()));
    }

    void windowsHaveScreenPositions_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("positions");
        QTest::newRow("X11") << QStringLiteral("xcb") << true;
        QTest::newRow("offscreen") << QStringLiteral("offscreen") << true;
        QTest::newRow("Wayland") << QStringLiteral("wayland") << false;
        QTest::newRow("Wayland drawn with EGL") << QStringLiteral("wayland-egl") << false;
    }

    void windowsHaveScreenPositions()
    {
        QFETCH(QString, platform);
        QFETCH(bool, positions);
        // Needs the namespace in front: this test has the same name as the function, and without
        // it the call would find the test itself.
        QCOMPARE(tastoro::windowsHaveScreenPositions(platform), positions);
    }

    // Where a window's position is known (X11; offscreen, whose windows
    // have a frame too), the history's note goes just below the window's
    // frame, or over its bottom edge where the screen has no room below.
    void historyNoticeSitsBelowTheWindowOrOverItsBottomEdge_data()
    {
        QTest::addColumn<int>("roomBelow");  // between the window's frame and the screen's bottom
        QTest::addColumn<bool>("below");
        QTest::newRow("room below") << 200 << true;
        // Four pixels hold the gap but not the note, so having some room below is not enough.
        QTest::newRow("room for the gap alone") << 4 << false;
        QTest::newRow("at the bottom of the screen") << 0 << false;
    }

    void historyNoticeSitsBelowTheWindowOrOverItsBottomEdge()
    {
        QFETCH(int, roomBelow);
        QFETCH(bool, below);
        QWidget owner;
        owner.resize(500, 300);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        const QRect available = owner.screen()->availableGeometry();
        // y() is the top of the frame. Adding the distance between the wanted and the present
        // bottom of the frame moves the window there whatever the frame's height.
        owner.move(40, owner.y() + available.bottom() - roomBelow - owner.frameGeometry().bottom());
        // The window system may carry out the move later, and the note is placed by the position
        // at the time it is shown.
        QTRY_COMPARE(owner.frameGeometry().bottom(), available.bottom() - roomBelow);
        const HistoryNotice* notice = HistoryNotice::showOver(&owner, QStringLiteral("Не сохраняется."));
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->width(), 500 - 16);
        const QRect frame = owner.frameGeometry();
        const QRect inner = owner.geometry();
        // Below, the note is measured from the frame, so that it does not cover the border. Over
        // the edge it is measured from the inner area: bottom() is the last row inside, so adding
        // 1 gives the edge, and 8 pixels of the window stay free under the note.
        const QPoint expected = below ? QPoint(frame.left() + 8, frame.bottom() + 4)
                                      : QPoint(inner.left() + 8, inner.bottom() + 1 - 8 - notice->height());
        QCOMPARE(notice->pos(), expected);
    }

    void theLinkAsksTheDesktopToOpenTheHomePage()
    {
        FormHarness h;
        auto* link = h.child<QLabel>("Label25");
        QVERIFY(!link->text().isEmpty());
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(5, 5));
        // The harness collects the addresses instead of starting a browser, so the request itself
        // can be checked, and that one click makes just one.
        QCOMPARE(h.openedUrls.size(), std::size_t(1));
        // The label's text has to be exactly the host that is opened, so changing one means
        // changing the other.
        QCOMPARE(h.openedUrls.front().host(), link->text());
        QCOMPARE(h.openedUrls.front().scheme(), QStringLiteral("https"));
        // No browser: nothing shown, nothing changed.
        QCOMPARE(QApplication::topLevelWidgets().count(QApplication::activeWindow()), 1);
        QCOMPARE(QApplication::focusWidget(), h.edit("Edit1"));
    }

    void accessibleNamesForInputsButValuesReadAsText()
    {
        FormHarness h;
        for (const char* name : {"Edit1", "Edit2", "Memo1", "chbx1", "Label25"})
            QVERIFY2(!h.child<QWidget>(name)->accessibleName().isEmpty(), name);
        // A name set here would be read out in place of the label's text, and the value itself
        // would go unheard.
        for (const char* name : valueLabels)
            QVERIFY2(h.child<QWidget>(name)->accessibleName().isEmpty(), name);
    }
};

QTEST_MAIN(WindowCommandsTest)
#include "tst_window_commands.moc"
