/*
 * Draws the year as squares and lets the user pick a day by key or mouse. setGrid() stores the
 * days and selects the last one, and later choices also go through setCurrentIndex(), which clamps
 * the index, updates the description and emits currentChanged. Painting, hit testing and tooltips
 * take their squares from cellRect(), so they agree on where a day is. Its step follows from the
 * widget's width through stepFor().
 */
#include "days_calendar.h"

#include <QDate>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace tastoro {

namespace {

// A square and the gap after it: as large as the width allows, down to
// what still shows a shade.
constexpr int LargestStep = 15;
constexpr int SmallestStep = 7;
// The least number of columns the layout reckons with, so a grid of few weeks does not get larger
// squares.
constexpr int ShownColumns = 53;

int gapFor(int step)
{
    // A step of 15 leaves a square of 12 and a gap of 3; a step of 7 leaves 5 and 2.
    return step >= 12 ? 3 : 2;
}

// From no trial to twice the goal; green, as a day well spent.
constexpr QRgb Shades[GridShades] = {0xebedf0, 0xc6e48b, 0x7bc96f, 0x239a3b, 0x196127};

QDate dateOf(std::int64_t day)
{
    const CivilDate date = civilDate(day);
    return QDate(date.year, date.month, date.day);
}

QLocale russian()
{
    return QLocale(QLocale::Russian, QLocale::Russia);
}

}  // namespace

DaysCalendar::DaysCalendar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DaysCalendar"));
    setAccessibleName(tr("Календарь занятий"));
    setFocusPolicy(Qt::StrongFocus);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Layouts ask for heightForWidth() only when the size policy carries this flag.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QColor DaysCalendar::shadeColour(int shade)
{
    // A shade outside the table takes the nearest end instead of reading past it.
    return QColor::fromRgb(Shades[std::clamp(shade, 0, GridShades - 1)]);
}

int DaysCalendar::leftMargin() const
{
    return fontMetrics().horizontalAdvance(QStringLiteral("Пн")) + 6;
}

int DaysCalendar::topMargin() const
{
    return fontMetrics().height() + 4;
}

int DaysCalendar::stepFor(int width) const
{
    // With a width of 600 and a left margin of 20, 578 / 53 gives a step of 10, the remainder
    // staying free at the right. The lower bound on the columns also keeps an empty grid from
    // dividing by zero.
    return std::clamp((width - leftMargin() - 2) / std::max(grid_.columns, ShownColumns), SmallestStep, LargestStep);
}

int DaysCalendar::heightForWidth(int width) const
{
    return topMargin() + 7 * stepFor(width) + 2;
}

QSize DaysCalendar::sizeHint() const
{
    const int width = leftMargin() + std::max(grid_.columns, ShownColumns) * LargestStep + 2;
    return {width, heightForWidth(width)};
}

QSize DaysCalendar::minimumSizeHint() const
{
    const int width = leftMargin() + std::max(grid_.columns, ShownColumns) * SmallestStep + 2;
    return {width, heightForWidth(width)};
}

void DaysCalendar::setGrid(YearGrid grid)
{
    grid_ = std::move(grid);
    // The size hints depend on the number of columns, so the layout has to ask again.
    updateGeometry();
    // An empty grid passes -1 here, which setCurrentIndex() answers by clearing the choice.
    setCurrentIndex(static_cast<int>(grid_.days.size()) - 1);
    // Needed for an empty grid, where setCurrentIndex() returns before its own update().
    update();
}

void DaysCalendar::setCurrentIndex(int index)
{
    if (grid_.days.empty()) {
        current_ = -1;
        setAccessibleDescription(QString());
        return;
    }
    // Callers may pass an index beyond either end: Left from day 3 asks for -4 and lands on day 0.
    current_ = std::clamp(index, 0, static_cast<int>(grid_.days.size()) - 1);
    const QString text = dayText(grid_.days[current_]);
    setAccessibleDescription(text);
    update();
    emit currentChanged(text);
}

QString DaysCalendar::dayText(const GridDay& day) const
{
    const QString date = russian().toString(dateOf(day.day), QStringLiteral("d MMMM yyyy"));
    if (day.practice.trials == 0)
        return tr("%1: не занимались").arg(date);
    return tr("%1: %2 мин, испытаний: %3").arg(date).arg(wholeMinutes(day.practice.typingMs)).arg(day.practice.trials);
}

QRect DaysCalendar::cellRect(const GridDay& day) const
{
    const int step = stepFor(width());
    const int cell = step - gapFor(step);
    return {leftMargin() + day.column * step, topMargin() + day.row * step, cell, cell};
}

int DaysCalendar::dayAt(QPoint point) const
{
    // Each square is widened by the gap after it, so a point between two squares belongs to the
    // one on its left or above and the pointer finds no holes within the grid.
    for (std::size_t i = 0; i < grid_.days.size(); ++i)
        if (cellRect(grid_.days[i]).adjusted(0, 0, gapFor(stepFor(width())), gapFor(stepFor(width()))).contains(point))
            return static_cast<int>(i);
    return -1;
}

bool DaysCalendar::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = dayAt(help->pos());
        if (index >= 0)
            QToolTip::showText(help->globalPos(), dayText(grid_.days[index]), this, cellRect(grid_.days[index]));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void DaysCalendar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QLocale locale = russian();
    // Weekdays: Monday, Wednesday and Friday, as a wall calendar's margin.
    for (int row : {0, 2, 4}) {
        // Only the row matters in this made-up day; its column 0 puts the label level with the
        // squares of that weekday.
        const QRect cell = cellRect(GridDay{0, {}, 0, 0, row});
        const QRect label(0, cell.top() - 4, leftMargin() - 4, cell.height() + 8);
        painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter, locale.dayName(row + 1, QLocale::ShortFormat));
    }
    // A month's name above the first column that holds its first day, where
    // it does not run into the previous one.
    int freeFrom = 0;
    for (const GridDay& day : grid_.days) {
        const QDate date = dateOf(day.day);
        // The very first day is told by its address and gets a name even when the grid starts in
        // mid-month.
        if (date.day() != 1 && &day != &grid_.days.front())
            continue;
        const int x = cellRect(day).left();
        const QString name = locale.standaloneMonthName(date.month(), QLocale::ShortFormat);
        if (x >= freeFrom && x + fontMetrics().horizontalAdvance(name) <= width()) {
            painter.drawText(QPoint(x, fontMetrics().ascent()), name);
            // Moves on only when a name was drawn, so a skipped month does not hold back the next.
            // A name 25 wide at 40 leaves 69 as the next free place.
            freeFrom = x + fontMetrics().horizontalAdvance(name) + 4;
        }
    }
    painter.setPen(Qt::NoPen);
    for (const GridDay& day : grid_.days) {
        painter.setBrush(shadeColour(day.shade));
        painter.drawRect(cellRect(day));
    }
    // Drawn after all the squares, because the frame reaches into the gaps around its own.
    if (current_ >= 0 && hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRect(cellRect(grid_.days[current_]).adjusted(-1, -1, 1, 1));
    }
}

void DaysCalendar::keyPressEvent(QKeyEvent* event)
{
    // With no day to move from, the key is left to the base class.
    if (current_ < 0)
        return QWidget::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Left:
        // Seven places in the list are one week, which is the same weekday one column away.
        setCurrentIndex(current_ - 7);
        break;
    case Qt::Key_Right:
        setCurrentIndex(current_ + 7);
        break;
    case Qt::Key_Up:
        setCurrentIndex(current_ - 1);
        break;
    case Qt::Key_Down:
        setCurrentIndex(current_ + 1);
        break;
    case Qt::Key_Home:
        setCurrentIndex(0);
        break;
    case Qt::Key_End:
        setCurrentIndex(static_cast<int>(grid_.days.size()) - 1);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void DaysCalendar::mousePressEvent(QMouseEvent* event)
{
    const int index = dayAt(event->position().toPoint());
    if (index >= 0)
        setCurrentIndex(index);
    // The base class ignores the press, so it still reaches the parent widget.
    QWidget::mousePressEvent(event);
}

}  // namespace tastoro
