// Column widths of the history window's tables, fitted to their headings.
#pragma once

class QHeaderView;

namespace tastoro {

// A heading's width, with room for the sort arrow beside its text only in
// the column sorted by. Qt's own hint keeps a square as high as the heading
// for the arrow in every column, which at the window's size would cost the
// last columns their place.
int headingWidth(QHeaderView* header, int column);

// Keeps the column sorted by at least as wide as its heading and arrow.
void widenSortedColumn(QHeaderView* header);

}  // namespace tastoro
