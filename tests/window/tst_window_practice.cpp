// The practice aids in the window: the practice line button and the cover
// strip, down to which characters of the reference line stay visible.
#include "form_fixture.h"

#include "xp_colors.h"
#include "xp_edit.h"

#include <QCheckBox>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace tastoro;
using namespace tastoro::testing;

namespace {

// Pool entries (counted from 0) of "о" and "с": round letters whose ink
// stays clear of the edges of their character cell.
constexpr int o = 51;
constexpr int es = 17;

// Scripts a practice line of alternating letters, so no draw repeats.
void scriptRoundLine(ScriptedDraws& draws)
{
    for (int i = 0; i < 59; ++i)
        draws.queue.push_back(i % 2 ? es : o);
}

QString roundLine()
{
    QString line;
    for (int i = 0; i < 59; ++i)
        line += i % 2 ? QStringLiteral("с") : QStringLiteral("о");
    return line + QLatin1Char('.');
}

struct Cells {
    int visible = 0;
    int covered = 0;
    int partial = 0;
    int inkOnBoundary = 0;
};

// Looks at the reference line as drawn and sorts its character cells into
// visible, covered by the strip, and partly covered.
Cells inspectReferenceLine(FormHarness& h, int characters)
{
    QWidget* panel = h.child<QWidget>("XPPanel1");
    QLineEdit* line = h.edit("Edit1");
    const QImage image = panel->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    const int step = h.form->strip().geometry().step;
    const int x0 = line->x() + TXPEdit::textInset;
    const int top = line->y() + 6;
    const int bottom = line->y() + line->height() - 6;
    const QRgb strip = colors::clBackground.rgb();
    // Solid ink of the line's text colour, not the anti-aliased fringe.
    auto ink = [](QRgb c) { return qBlue(c) > 150 && qRed(c) < 90 && qGreen(c) < 150; };
    auto pixel = [&](int x, int y) { return image.pixel(int(x * ratio), int(y * ratio)); };

    Cells cells;
    for (int i = 0; i < characters; ++i) {
        int stripPixels = 0, total = 0;
        for (int x = x0 + i * step; x < x0 + (i + 1) * step; ++x)
            for (int y = top; y < bottom; ++y, ++total)
                stripPixels += pixel(x, y) == strip;
        if (stripPixels == 0)
            ++cells.visible;
        else if (stripPixels == total)
            ++cells.covered;
        else
            ++cells.partial;
        if (stripPixels == 0 && i > 0)
            for (int y = top; y < bottom; ++y)
                cells.inkOnBoundary += ink(pixel(x0 + i * step, y));
    }
    return cells;
}

}  // namespace

class WindowPracticeTest : public QObject {
    Q_OBJECT

private slots:
    void practiceLineReplacesTheReferenceLine()
    {
        FormHarness h;
        h.edit("Edit1")->setText(QStringLiteral("typed by the user"));
        h.edit("Edit2")->setText(QStringLiteral("leftover"));
        scriptRoundLine(*h.draws);
        h.child<QPushButton>("Button3")->click();
        QCOMPARE(h.edit("Edit1")->text(), roundLine());
        QVERIFY(h.edit("Edit2")->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), h.edit("Edit2"));
        QCOMPARE(h.draws->seeds, std::vector<std::uint64_t>{h.wallMs});

        h.wallMs += 1;
        h.child<QPushButton>("Button3")->click();
        QCOMPARE(h.draws->seeds.size(), std::size_t(2));
        QCOMPARE(h.edit("Edit1")->text().size(), 60);
    }

    // The new line is the one on screen, so the trial on the old one is
    // given up; the figures of the last completed trial stay.
    void practiceLineAbandonsARunningTrialButLeavesTheResults()
    {
        FormHarness h;
        h.startTrialOn(QStringLiteral("xyz"));
        h.type(QStringLiteral("xyz"));
        const QString speed = h.label("Label1");
        h.startTrialOn(QStringLiteral("abc"));
        h.type(QStringLiteral("a"));

        h.child<QPushButton>("Button3")->click();
        QVERIFY(!h.form->trial().Active);
        QCOMPARE(h.label("Label1"), speed);
        QVERIFY(!h.child<QPlainTextEdit>("Memo1")->toPlainText().isEmpty());
        h.type(QStringLiteral("bc"));  // the old line's characters are refused now
        QCOMPARE(h.edit("Edit2")->text(), QString());
        h.type(h.edit("Edit1")->text());
        QCOMPARE(h.label("Label2"), QStringLiteral("60"));
    }

    void stripPositions()
    {
        FormHarness h;
        const StripGeometry g = h.form->strip().geometry();
        QWidget* strip = h.child<QWidget>("Edit3");
        QCheckBox* cover = h.child<QCheckBox>("chbx1");
        QCOMPARE(strip->x(), 8);

        h.child<QPushButton>("Button3")->click();
        QCOMPARE(strip->x(), g.start);
        QVERIFY(!strip->isVisible());

        // Hidden: typing leaves it where it is.
        const QString line = h.edit("Edit1")->text();
        h.edit("Edit2")->setFocus();
        h.type(line.left(10));
        QCOMPARE(strip->x(), g.start);

        // Shown: one step per accepted character, none for a refused one.
        cover->click();
        QVERIFY(strip->isVisible());
        QCOMPARE(QApplication::focusWidget(), h.edit("Edit2"));
        h.type(line.mid(10, 5));
        h.stroke(QStringLiteral("1"));
        QCOMPARE(strip->x(), g.start + 5 * g.step);

        // Hiding keeps the position; buttons move it shown or hidden.
        cover->click();
        QVERIFY(!strip->isVisible());
        h.child<QPushButton>("Button4")->click();
        QCOMPARE(strip->x(), g.start + 6 * g.step);
        for (int i = 0; i < 80; ++i)
            h.child<QPushButton>("Button5")->click();
        QCOMPARE(strip->x(), g.start - 74 * g.step);
        QVERIFY(strip->x() < 0);
        for (int i = 0; i < 150; ++i)
            h.child<QPushButton>("Button4")->click();
        QVERIFY(strip->x() > 809);

        // Clear and the language switch leave it alone.
        const int before = strip->x();
        for (const char* button : {"Button1", "XPButton2", "Button2"})
            h.child<QPushButton>(button)->click();
        QCOMPARE(strip->x(), before);
        QVERIFY(!cover->isChecked());
    }

    void wholePracticeLineWithTheStripShown()
    {
        FormHarness h;
        const StripGeometry g = h.form->strip().geometry();
        h.child<QCheckBox>("chbx1")->click();
        h.child<QPushButton>("Button3")->click();
        h.type(h.edit("Edit1")->text());
        QCOMPARE(h.child<QWidget>("Edit3")->x(), g.start + 60 * g.step);
        QCOMPARE(h.label("Label2"), QStringLiteral("60"));
    }

    void stripUncoversExactlyOneCharacterPerKeystroke_data()
    {
        QTest::addColumn<int>("typed");
        QTest::newRow("none typed") << 0;
        QTest::newRow("one typed") << 1;
        QTest::newRow("ten typed") << 10;
        QTest::newRow("all but the last") << 59;
    }

    void stripUncoversExactlyOneCharacterPerKeystroke()
    {
        QFETCH(int, typed);
        FormHarness h;
        scriptRoundLine(*h.draws);
        h.child<QCheckBox>("chbx1")->click();
        h.child<QPushButton>("Button3")->click();
        h.type(h.edit("Edit1")->text().left(typed));

        const Cells cells = inspectReferenceLine(h, 60);
        QCOMPARE(cells.visible, typed + 1);
        QCOMPARE(cells.covered, 60 - typed - 1);
        QCOMPARE(cells.partial, 0);
        QCOMPARE(cells.inkOnBoundary, 0);
    }
};

QTEST_MAIN(WindowPracticeTest)
#include "tst_window_practice.moc"
