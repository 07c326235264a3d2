/*
 * Stops null or format-less clipboard data in both paste overrides before it reaches
 * QPlainTextEdit; the two share one test, so the offer to paste and the insertion agree.
 */
#include "paste_safe_memo.h"

#include <QMimeData>

namespace tastoro {

namespace {

bool holdsSomething(const QMimeData* source)
{
    return source != nullptr && !source->formats().isEmpty();
}

}  // namespace

PasteSafeMemo::PasteSafeMemo(QWidget* parent) : QPlainTextEdit(parent)
{}

bool PasteSafeMemo::canInsertFromMimeData(const QMimeData* source) const
{
    return holdsSomething(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void PasteSafeMemo::insertFromMimeData(const QMimeData* source)
{
    if (holdsSomething(source))
        QPlainTextEdit::insertFromMimeData(source);
}

}  // namespace tastoro
