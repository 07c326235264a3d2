/*
 * Measures a heading with room for the sort arrow only in the sorted column, and grows that column
 * when the sort indicator moves to it.
 */
#include "table_columns.h"

#include <QHeaderView>
#include <QStyle>

#include <algorithm>

namespace tastoro {

int headingWidth(QHeaderView* header, int column)
{
    // With the indicator off, the hint leaves out the arrow's room; the header's own setting is
    // put back before returning.
    const bool arrows = header->isSortIndicatorShown();
    header->setSortIndicatorShown(false);
    const int text = header->sectionSizeHint(column);
    header->setSortIndicatorShown(arrows);
    if (!arrows || header->sortIndicatorSection() != column)
        return text;
    return text + header->style()->pixelMetric(QStyle::PM_HeaderMarkSize)
           + header->style()->pixelMetric(QStyle::PM_HeaderMargin);
}

void widenSortedColumn(QHeaderView* header)
{
    // The column only grows here, so one already wider keeps its width.
    QObject::connect(header, &QHeaderView::sortIndicatorChanged, header, [header](int column) {
        if (column >= 0 && column < header->count())
            header->resizeSection(column, std::max(header->sectionSize(column), headingWidth(header, column)));
    });
}

}  // namespace tastoro
