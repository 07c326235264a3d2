// The typing box driven with real key events: acceptance, refusal, the end of
// a trial on both panels and in the table, held and overlapping keys,
// composed characters and both failure displays.
#include "form_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

using namespace tastoro;
using namespace tastoro::testing;

namespace {

// English value label, its Russian twin.
const std::pair<const char*, const char*> valuePairs[] = {
    {"Label1", "Label24"}, {"Label2", "Label23"}, {"Label10", "Label22"},
    {"Label3", "Label21"}, {"Label11", "Label20"}, {"Label18", "Label19"},
};

QString withSeparator(QString text)
{
    return text.replace(QLatin1Char('.'), QLocale::system().decimalPoint());
}

// A key event as X11 delivers it, with a server timestamp and a scan code.
void sendKey(QWidget* box, QEvent::Type type, Qt::Key key, const QString& text, quint64 timestamp, quint32 scanCode)
{
    QKeyEvent event(type, key, Qt::NoModifier, scanCode, 0, 0, text);
    event.setTimestamp(timestamp);
    QApplication::sendEvent(box, &event);
}

}  // namespace

class WindowTrialTest : public QObject {
    Q_OBJECT

private slots:
    void wholeTrialFillsBothPanelsAndTable()
    {
        FormHarness h;
        h.startTrialOn(QStringLiteral("xyz"));
        h.typeWithIntervals(QStringLiteral("xyz"), {250, 375});

        const char* expected[][2] = {
            {"Label1", "288.000"}, {"Label2", "3"},      {"Label10", "0.625"},
            {"Label3", "0.3125"},  {"Label11", "0.0625"}, {"Label18", "20.000"},
        };
        for (const auto& [name, text] : expected)
            QCOMPARE(h.label(name), withSeparator(QString::fromLatin1(text)));
        for (const auto& [english, russian] : valuePairs)
            QCOMPARE(h.label(russian), h.label(english));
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
        QCOMPARE(h.form->trial().NextPos, 2);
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
        QTest::keyClick(h.edit("Edit2"), Qt::Key_Left);
        QVERIFY(h.form->trial().Active);
        QCOMPARE(h.form->trial().NextPos, 1);
        h.type(QStringLiteral("ab"));
        QCOMPARE(h.label("Label2"), QStringLiteral("2"));
    }

    void cyrillicAndNonBmpCharactersAreTyped()
    {
        FormHarness h;
        const QString line = QStringLiteral("жё") + QString::fromUcs4(U"\U0001F600");
        h.startTrialOn(line);
        h.type(line);
        QCOMPARE(h.label("Label2"), QStringLiteral("3"));
        const QStringList table = h.child<QPlainTextEdit>("Memo1")->toPlainText().split(QLatin1Char('\n'));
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
        QCOMPARE(QGuiApplication::clipboard()->text(), memo->toPlainText());

        // One scroll step moves one line, not one block.
        memo->moveCursor(QTextCursor::Start);
        QCOMPARE(memo->cursorForPosition(QPoint(2, 2)).positionInBlock(), 0);
        memo->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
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
        QCOMPARE(h.child<QPlainTextEdit>("Memo1")->toPlainText(), withSeparator(QStringLiteral("a\n0.5  0")));
    }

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
            t += 40;
            sendKey(box, QEvent::KeyRelease, Qt::Key_Z, QStringLiteral("z"), t, scan);
            sendKey(box, QEvent::KeyPress, Qt::Key_Z, QStringLiteral("z"), t, scan);
            QTest::qWait(1);
        }
        QCOMPARE(h.label("Label2"), QString());
        QVERIFY(h.form->trial().Active);

        sendKey(box, QEvent::KeyRelease, Qt::Key_Z, QStringLiteral("z"), t + 300, scan);
        QTRY_COMPARE(h.label("Label2"), QStringLiteral("3"));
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
        QTest::sendKeyEvent(QTest::Press, box, Qt::Key_Q, QStringLiteral("q"), {});
        QCOMPARE(box->text(), QStringLiteral("xyz"));
        QCOMPARE(h.label("Label2"), QString());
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
        h.edit("Edit2")->insert(QStringLiteral("zzz"));  // what a middle click does
        QCOMPARE(h.form->trial().NextPos, 2);
        h.type(QStringLiteral("bc"));
        QCOMPARE(h.label("Label2"), QStringLiteral("3"));
    }

    void failureShowsTheMessageAndNoStaleFigures_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QList<int>>("intervals");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("emptied");
        QTest::addColumn<QStringList>("shown");

        QTest::newRow("total time 0")
            << QStringLiteral("abc") << QList<int>{0, 0} << QStringLiteral("Floating point division by zero")
            << QStringList{"Label1", "Label3", "Label18"} << QStringList{"Label2", "Label10", "Label11"};
        QList<int> tiny(21, 0);
        tiny[0] = 1;  // T = 0.001 over 21 intervals: the mean rounds to 0
        QTest::newRow("mean 0")
            << QStringLiteral("abcdefghijklmnopqrstuv") << tiny << QStringLiteral("Invalid floating point operation")
            << QStringList{"Label18"} << QStringList{"Label1", "Label2", "Label10", "Label3", "Label11"};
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
        h.typeWithIntervals(QStringLiteral("xyz"), {250, 375});
        h.startTrialOn(line);
        h.typeWithIntervals(line, std::vector<ClockMs>(intervals.begin(), intervals.end()));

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
        QCOMPARE(h.child<QPlainTextEdit>("Memo1")->toPlainText().count(QLatin1Char('\n')) + 1,
                 2 * (line.size() - 1));
        box->close();

        // The window goes on working after the message.
        h.startTrialOn(QStringLiteral("xyz"));
        h.typeWithIntervals(QStringLiteral("xyz"), {250, 375});
        QCOMPARE(h.label("Label19"), withSeparator(QStringLiteral("20.000")));
    }
};

QTEST_MAIN(WindowTrialTest)
#include "tst_window_trial.moc"
