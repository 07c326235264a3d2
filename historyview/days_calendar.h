// The calendar of the last year: one square a day, a column a week with
// Monday at the top, shaded from grey (no trial) to deep green (twice the
// daily goal), with the months above and the weekdays beside. Hovering a
// day shows its date and minutes; with the focus, the arrow keys move
// through the days and the chosen one is described for a screen reader.
#pragma once

#include "year_grid.h"

#include <QWidget>

namespace tastoro {

class DaysCalendar : public QWidget {
    Q_OBJECT
public:
    explicit DaysCalendar(QWidget* parent = nullptr);

    void setGrid(YearGrid grid);
    const YearGrid& grid() const { return grid_; }
    // The day the arrow keys are on (the newest, after setGrid); -1 without days.
    int currentIndex() const { return current_; }
    void setCurrentIndex(int index);
    // "16 декабря 2026: 7 мин, испытаний: 3"
    QString dayText(const GridDay& day) const;
    // The square of a day, in this widget's coordinates.
    QRect cellRect(const GridDay& day) const;
    static QColor shadeColour(int shade);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    void currentChanged(const QString& dayText);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int dayAt(QPoint point) const;
    int stepFor(int width) const;
    int leftMargin() const;
    int topMargin() const;

    YearGrid grid_;
    int current_ = -1;
};

}  // namespace tastoro
