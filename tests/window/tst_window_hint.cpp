// The note by the typing box when refused keys look like the wrong keyboard
// layout or Caps Lock: when it shows, what it says, when it goes, and that
// it leaves the focus and every control where they were.
#include "form_fixture.h"

#include "layout_hint.h"

#include <QPushButton>
#include <QTimer>

#include <map>

using namespace tastoro;
using namespace tastoro::testing;

namespace {

// Types wrong characters into the typing box of a real form and checks when the hint label shows,
// what it reads and what removes it. init() builds a new FormHarness before each test and each
// data row and requires the label to exist and be hidden, so no refusals carry over. A test first
// starts a trial on a chosen line, because the right character is taken from that line, then sends
// strokes and reads the label through note(). The expected texts below are compared in full.
const QString layoutText = QStringLiteral("Переключите раскладку клавиатуры");
const QString capsText = QStringLiteral("Не включён ли Caps Lock?");

// Maps each named child widget to its rectangle in window coordinates, so that two snapshots can
// be compared as a whole. Unnamed widgets have no key to be stored under, and the hint itself is
// left out because showing it may move it.
std::map<QString, QRect> controlGeometries(const QWidget& window)
{
    std::map<QString, QRect> geometries;
    for (const QWidget* w : window.findChildren<QWidget*>())
        if (!w->objectName().isEmpty() && w->objectName() != QLatin1String("LayoutHint"))
            geometries[w->objectName()] = QRect(w->mapTo(&window, QPoint(0, 0)), w->size());
    return geometries;
}

}  // namespace

class WindowHintTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FormHarness> h;

    QLabel* note() const { return h->child<QLabel>("LayoutHint"); }
    bool noteShown() const { return note()->isVisible(); }

    // Splitting by code point sends a character outside the 16-bit range as one stroke instead of
    // two surrogate halves.
    void typeEach(const QString& keys)
    {
        for (char32_t c : keys.toUcs4())
            h->stroke(QString::fromUcs4(&c, 1));
    }

private slots:
    void init()
    {
        h = std::make_unique<FormHarness>();
        QVERIFY(note());
        QVERIFY(!noteShown());
    }
    void cleanup() { h.reset(); }

    void showsAfterTwoRefusalsInARow_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");  // empty: no note

        QTest::newRow("one twin is a slip") << "йцукен"
                                            << "q" << QString();
        QTest::newRow("two twins of a Russian letter") << "йцукен"
                                                       << "qq" << layoutText;
        QTest::newRow("two twins of a Latin letter") << "qwerty"
                                                     << "йй" << layoutText;
        // On the Russian layout the period sits on the key that types a slash on the Latin one, so
        // twins are not limited to letters.
        QTest::newRow("two twins of a Russian period") << ".а"
                                                       << "//" << layoutText;
        // The first two characters are accepted; the line then expects у, whose key types e on the
        // Latin layout, so both e strokes are twins of the same character.
        QTest::newRow("two twins after right characters") << "йцукен"
                                                          << "йцee" << layoutText;
        QTest::newRow("two capitals") << "йцукен"
                                      << "ЙЙ" << capsText;
        QTest::newRow("two capitals of a Latin letter") << "qwerty"
                                                        << "QQ" << capsText;
        QTest::newRow("unrelated wrong keys") << "йцукен"
                                              << "xxxx" << QString();
        // x is no twin of й, so it breaks the row: each q is then a first refusal.
        QTest::newRow("a wrong key between twins") << "йцукен"
                                                   << "qxq" << QString();
        // The accepted й breaks the row, and w is then a single refusal against ц.
        QTest::newRow("a right character between twins") << "йцукен"
                                                         << "qйw" << QString();
        // One refusal of each sort: neither sort reaches two.
        QTest::newRow("a twin then a capital") << "йцукен"
                                               << "qЙ" << QString();
    }

    void showsAfterTwoRefusalsInARow()
    {
        QFETCH(QString, line);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        h->startTrialOn(line);
        QLineEdit* box = h->edit("Edit2");
        typeEach(keys);
        QCOMPARE(noteShown(), !shown.isEmpty());
        if (shown.isEmpty())
            return;
        QCOMPARE(note()->text(), shown);
        // Read over AT-SPI by its accessible name.
        QCOMPARE(note()->accessibleName(), shown);
        // Refused characters still never reach the box.
        QVERIFY(!box->text().contains(keys.back()));
    }

    void liesBelowTheTypingBoxAndTakesNothing()
    {
        h->startTrialOn(QStringLiteral("йцукен"));
        QLineEdit* box = h->edit("Edit2");
        QTRY_COMPARE(QApplication::focusWidget(), box);
        // Taken before any refusal, so a layout that made room for the note would show up as a
        // changed rectangle.
        const auto before = controlGeometries(*h->form);
        h->stroke(QStringLiteral("й"));
        typeEach(QStringLiteral("ww"));
        QVERIFY(noteShown());
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(note()->focusPolicy(), Qt::NoFocus);
        QVERIFY(note()->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(controlGeometries(*h->form), before);
        const QRect boxRect(box->mapTo(h->form.get(), QPoint(0, 0)), box->size());
        // QRect::bottom() is top + height - 1, so a note placed directly under the box has y equal
        // to bottom() + 1. The two checks accept a y from bottom() to bottom() + 8.
        QVERIFY(note()->y() >= boxRect.bottom());
        QVERIFY(note()->y() <= boxRect.bottom() + 8);
        QCOMPARE(note()->x(), boxRect.x());
        QVERIFY(h->form->rect().contains(note()->geometry()));
        // The typing goes on with the note shown.
        h->stroke(QStringLiteral("ц"));
        QCOMPARE(box->text(), QStringLiteral("йц"));
    }

    void goesAtTheNextAcceptedCharacter()
    {
        h->startTrialOn(QStringLiteral("йцукен"));
        typeEach(QStringLiteral("qq"));
        QVERIFY(noteShown());
        h->stroke(QStringLiteral("й"));
        QVERIFY(!noteShown());
        QCOMPARE(h->edit("Edit2")->text(), QStringLiteral("й"));
        // The count starts afresh.
        typeEach(QStringLiteral("w"));
        // With й accepted the line expects ц, and this w is the first refusal of a new row.
        QVERIFY(!noteShown());
    }

    void goesAfterAFewSeconds()
    {
        h->startTrialOn(QStringLiteral("йцукен"));
        typeEach(QStringLiteral("ЙЙ"));
        QVERIFY(noteShown());
        auto* hint = h->form->findChild<LayoutHint*>();
        QVERIFY(hint);
        auto* timer = hint->findChild<QTimer*>();
        QVERIFY(timer && timer->isActive());
        // Read before start(1) below, which replaces the timer's interval.
        QCOMPARE(timer->interval(), LayoutHint::shownMs);
        QVERIFY(LayoutHint::shownMs >= 2000 && LayoutHint::shownMs <= 8000);
        // Runs the timer out without waiting the seconds.
        timer->start(1);
        QTRY_VERIFY(!noteShown());
    }

    void goesWhenTheLineChanges_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Clear") << "Button1";
        QTest::newRow("a new practice line") << "Button3";
        QTest::newRow("an edit of the reference line") << "Edit1";
    }
    void goesWhenTheLineChanges()
    {
        QFETCH(QString, how);
        h->startTrialOn(QStringLiteral("йцукен"));
        typeEach(QStringLiteral("qq"));
        QVERIFY(noteShown());
        // The row's value is an object name: Edit1 is changed through its text, the two others are
        // buttons to click.
        if (how == QLatin1String("Edit1"))
            h->edit("Edit1")->setText(QStringLiteral("qwerty"));
        else
            h->child<QPushButton>(how.toLatin1().constData())->click();
        QVERIFY(!noteShown());
    }

    void goesWhenTheTrialIsComplete()
    {
        h->startTrialOn(QStringLiteral("йц"));
        h->stroke(QStringLiteral("й"));
        typeEach(QStringLiteral("ww"));
        QVERIFY(noteShown());
        h->stroke(QStringLiteral("ц"));
        QVERIFY(!noteShown());
        // A filled Label2 shows that the trial ended with figures, so the note went on completion
        // and not on a mere reset.
        QVERIFY(!h->label("Label2").isEmpty());
    }
};

QTEST_MAIN(WindowHintTest)
#include "tst_window_hint.moc"
