// The window as it opens and its commands: clear, the language switch, the
// link, focus and selection after each command, the tab order.
#include "form_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

using namespace tastoro;
using namespace tastoro::testing;

namespace {

const char* const valueLabels[] = {"Label1",  "Label2",  "Label3",  "Label10", "Label11", "Label18",
                                   "Label19", "Label20", "Label21", "Label22", "Label23", "Label24"};

void verifyDisplaysEmpty(const FormHarness& h)
{
    for (const char* name : valueLabels)
        QVERIFY2(h.label(name).isEmpty(), name);
    QVERIFY(h.child<QPlainTextEdit>("Memo1")->toPlainText().isEmpty());
}

void click(FormHarness& h, const char* button)
{
    QTest::mouseClick(h.child<QWidget>(button), Qt::LeftButton);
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

    void resizingMovesNothingButThePanel()
    {
        FormHarness h;
        const QRect before = h.child<QWidget>("Memo1")->geometry();
        h.form->resize(1000, 700);
        QTRY_COMPARE(h.child<QWidget>("XPPanel1")->size(), QSize(1000, 700));
        QCOMPARE(h.child<QWidget>("Memo1")->geometry(), before);
    }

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
        QCOMPARE(h.label("Label2"), QStringLiteral("2"));
    }

    void languageSwitchDuringATrialKeepsIt()
    {
        FormHarness h;
        h.startTrialOn(QStringLiteral("abcd"));
        h.type(QStringLiteral("ab"));
        click(h, "XPButton2");
        QVERIFY(!h.child<QWidget>("grbx2")->isVisible());
        QCOMPARE(QApplication::focusWidget(), h.edit("Edit1"));
        QCOMPARE(h.edit("Edit1")->selectedText(), QStringLiteral("abcd"));

        // Overtyping the reference line does not touch the running trial.
        QTest::keyClick(h.edit("Edit1"), Qt::Key_Q);
        QCOMPARE(h.edit("Edit1")->text(), QStringLiteral("q"));
        h.edit("Edit2")->setFocus();
        h.now += 5000;
        h.type(QStringLiteral("cd"));
        QCOMPARE(h.label("Label2"), QStringLiteral("4"));
        QCOMPARE(h.form->trial().Intervals[1], 5.1);  // 0.1 after "b", then the pause
    }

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
        QVERIFY(!h.label("Label19").isEmpty());
        h.child<QPushButton>(qPrintable(button))->click();
        QCOMPARE(h.child<QWidget>("grbx2")->isVisible(), russianShown);
        QVERIFY(h.child<QWidget>("grbx1")->isVisible());
        verifyDisplaysEmpty(h);
        QCOMPARE(h.edit("Edit1")->text(), QStringLiteral("xyz"));
    }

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
        h.edit("Edit1")->setText(QStringLiteral("reference"));
        h.edit("Edit2")->setText(QStringLiteral("typed"));
        h.child<QWidget>("Memo1")->setFocus();
        QTest::mouseClick(h.child<QWidget>(qPrintable(command)), Qt::LeftButton);
        QLineEdit* focused = h.edit(qPrintable(focus));
        QCOMPARE(QApplication::focusWidget(), focused);
        if (selectsAll && !focused->text().isEmpty())
            QCOMPARE(focused->selectedText(), focused->text());
    }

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
        const QStringList expected = {"Memo1",     "Edit1",     "Edit2",   "Memo2", "Button1",
                                      "Button2",   "Memo3",     "XPButton1", "XPButton2", "Button3",
                                      "chbx1",     "Edit3",     "Button4", "Button5", "Memo1"};
        h.child<QWidget>("Memo1")->setFocus();
        QStringList visited = {QApplication::focusWidget()->objectName()};
        for (int i = 1; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, expected);
    }

    void aLongPastedReferenceLineStaysWhole()
    {
        FormHarness h;
        const QString line(100'000, QLatin1Char('a'));
        QApplication::clipboard()->setText(line);
        h.edit("Edit1")->setFocus();
        h.edit("Edit1")->paste();
        QCOMPARE(h.edit("Edit1")->text().size(), 100'000);
        h.edit("Edit2")->setFocus();
        h.stroke(QStringLiteral("a"));
        QCOMPARE(h.form->trial().RefLength, 100'000);
    }

    void theLinkAsksTheDesktopToOpenTheHomePage()
    {
        FormHarness h;
        auto* link = h.child<QLabel>("Label25");
        QVERIFY(!link->text().isEmpty());
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(h.openedUrls.size(), std::size_t(1));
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
        for (const char* name : valueLabels)
            QVERIFY2(h.child<QWidget>(name)->accessibleName().isEmpty(), name);
    }
};

QTEST_MAIN(WindowCommandsTest)
#include "tst_window_commands.moc"
