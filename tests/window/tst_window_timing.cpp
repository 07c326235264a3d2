// Which clock times the intervals: key events carry time stamps that disagree
// with the window's injected clock, as when the program could not run while
// the keys waited in its queue. The table must follow the stamps wherever both
// ends of an interval have one, and the clock elsewhere.
#include "form_fixture.h"

#include <QInputMethodEvent>
#include <QLocale>
#include <QPlainTextEdit>

using namespace tastoro;
using namespace tastoro::testing;

namespace {

// One character: the injected clock moves on by `afterMs` first; the key
// event carries `stamp` (0: none), or the character is composed and arrives
// as an input-method commit.
struct Stroke {
    QString text;
    int afterMs = 0;
    quint64 stamp = 0;
    bool composed = false;
};

QString withSeparator(QString text)
{
    return text.replace(QLatin1Char('.'), QLocale::system().decimalPoint());
}

void sendKey(QWidget* box, QEvent::Type type, const QString& text, quint64 stamp)
{
    QKeyEvent event(type, FormHarness::keyFor(text), Qt::NoModifier, 40, 0, 0, text);
    event.setTimestamp(stamp);
    QApplication::sendEvent(box, &event);
}

}  // namespace

Q_DECLARE_METATYPE(QList<Stroke>)

class WindowTimingTest : public QObject {
    Q_OBJECT

private slots:
    void intervalsFollowTheKeyEventsTimeStamps_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QList<Stroke>>("strokes");
        QTest::addColumn<QString>("table");

        const QString even = QStringLiteral("x\n0.3  0\ny\n0.3  0");
        // By the clock both intervals would read 0.000 and the trial fail.
        QTest::newRow("clock stood still while the keys waited")
            << QStringLiteral("xyz") << QList<Stroke>{{"x", 0, 7000}, {"y", 0, 7300}, {"z", 0, 7600}} << even;
        QTest::newRow("first key handled late, the next at once")
            << QStringLiteral("xyz") << QList<Stroke>{{"x", 0, 7000}, {"y", 900, 7300}, {"z", 1, 7600}} << even;
        QTest::newRow("32-bit server time wraps")
            << QStringLiteral("xyz") << QList<Stroke>{{"x", 0, 0xFFFF'FF38}, {"y", 100, 100}, {"z", 100, 400}} << even;
        QTest::newRow("wider stamps cross 2^32")
            << QStringLiteral("xyz")
            << QList<Stroke>{{"x", 0, 0xFFFF'FF38}, {"y", 100, 0x1'0000'0064}, {"z", 100, 0x1'0000'0190}} << even;

        const QString byClock = QStringLiteral("\n0.25  0.125\ny\n0.5  -0.125");
        QTest::newRow("an unstamped key times both its intervals by the clock")
            << QStringLiteral("xyz") << QList<Stroke>{{"x", 0, 7000}, {"y", 250, 0}, {"z", 500, 7600}}
            << QStringLiteral("x") + byClock;
        QTest::newRow("a composed character times both its intervals by the clock")
            << QStringLiteral("xéz") << QList<Stroke>{{"x", 0, 7000}, {"é", 250, 0, true}, {"z", 500, 7600}}
            << QStringLiteral("x\n0.25  0.125\né\n0.5  -0.125");
        QTest::newRow("a stamp running backwards is not trusted")
            << QStringLiteral("xyz") << QList<Stroke>{{"x", 0, 7000}, {"y", 250, 6900}, {"z", 500, 7300}}
            << QStringLiteral("x\n0.25  0.075\ny\n0.4  -0.075");
    }

    void intervalsFollowTheKeyEventsTimeStamps()
    {
        QFETCH(QString, line);
        QFETCH(QList<Stroke>, strokes);
        QFETCH(QString, table);

        FormHarness h;
        h.startTrialOn(line);
        QLineEdit* box = h.edit("Edit2");
        for (const Stroke& s : strokes) {
            h.now += s.afterMs;
            if (s.composed) {
                QInputMethodEvent commit;
                commit.setCommitString(s.text);
                QApplication::sendEvent(box, &commit);
                continue;
            }
            sendKey(box, QEvent::KeyPress, s.text, s.stamp);
            sendKey(box, QEvent::KeyRelease, s.text, s.stamp == 0 ? 0 : s.stamp + 80);
        }
        // A stamped release is held back briefly before it ends the trial.
        h.flushRelease();
        QCOMPARE(h.label("Label2"), QString::number(line.size()));
        QCOMPARE(h.child<QPlainTextEdit>("Memo1")->toPlainText(), withSeparator(table));
    }
};

QTEST_MAIN(WindowTimingTest)
#include "tst_window_timing.moc"
