/*
 * Stops the ShortcutOverride event for one key combination and passes all other events on.
 */
#include "window_shortcut_filter.h"

#include <QKeyEvent>

namespace tastoro {

WindowShortcutFilter::WindowShortcutFilter(const QKeySequence& keys, QObject* parent)
    : QObject(parent), keys_(keys)
{
}

bool WindowShortcutFilter::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (QKeySequence(key->keyCombination()) != keys_)
        return false;
    // An accepted override would make Qt deliver the key press as ordinary input.
    key->ignore();
    return true;
}

}  // namespace tastoro
