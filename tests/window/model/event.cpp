/*
 * Turns events into one-line text for listings, and converts strings between QString and UTF-32.
 * describe() chooses the wording by the event's kind and prints the fields that matter for it; key
 * names come from keyName() and texts go through quoted(). The functions keep no state, so equal
 * events give equal lines.
 */
#include "event.h"

#include <QList>

#include <cstdio>

namespace window_model {

QString toQString(const std::u32string& s)
{
    return QString::fromUcs4(s.data(), static_cast<qsizetype>(s.size()));
}

std::u32string toU32(const QString& s)
{
    // A surrogate pair becomes one element here, so sizes and indices in the result count code
    // points, not UTF-16 units.
    const QList<uint> ucs4 = s.toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}

std::string quoted(const std::u32string& s)
{
    std::string out = "\"";
    for (char32_t c : s) {
        // The quote and the backslash are escaped too, so a bare quote in the output can only be a
        // delimiter: an inner quote prints as \x22.
        if (c < 0x20 || c == 0x7f || c == U'"' || c == U'\\') {
            // Escaped values are at most 0x7f, so the backslash, the x, two digits and the
            // terminating null fit.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned>(c));
            out += buf;
        } else {
            out += QString::fromUcs4(&c, 1).toStdString();
        }
    }
    return out + "\"";
}

namespace {

std::string keyName(int key)
{
    switch (key) {
    case Qt::Key_Backspace:
        return "Backspace";
    case Qt::Key_Return:
        return "Return";
    case Qt::Key_Enter:
        return "Enter";
    case Qt::Key_Escape:
        return "Escape";
    case Qt::Key_Tab:
        return "Tab";
    case Qt::Key_Backtab:
        return "Backtab";
    case Qt::Key_Delete:
        return "Delete";
    case Qt::Key_Left:
        return "Left";
    case Qt::Key_Right:
        return "Right";
    case Qt::Key_Up:
        return "Up";
    case Qt::Key_Down:
        return "Down";
    case Qt::Key_Home:
        return "Home";
    case Qt::Key_End:
        return "End";
    case Qt::Key_Shift:
        return "Shift";
    case Qt::Key_Space:
        return "Space";
    case Qt::Key_unknown:
        return "unknown";
    default:
        break;
    }
    // A key without a name above prints as its number in hex: Qt::Key_A gives 0x41.
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%x", static_cast<unsigned>(key));
    return buf;
}

}  // namespace

std::string describe(const Event& e)
{
    std::string s;
    switch (e.kind) {
    case Kind::Press:
    case Kind::Release:
        s = e.kind == Kind::Press ? "press " : "release ";
        s += keyName(e.key) + " " + quoted(e.text);
        if (e.modifiers & Qt::ShiftModifier)
            s += " +shift";
        if (e.modifiers & Qt::ControlModifier)
            s += " +ctrl";
        if (e.modifiers & Qt::KeypadModifier)
            s += " +keypad";
        // A zero timestamp leaves out the scan code as well, even when the event carries one.
        if (e.timestamp != 0)
            s += " ts=" + std::to_string(e.timestamp) + " scan=" + std::to_string(e.scanCode);
        if (e.autoRepeat)
            s += " autorepeat";
        return s;
    case Kind::Commit:
        return "commit " + quoted(e.text) + (e.amount ? " replacing " + std::to_string(e.amount) + " before" : "");
    case Kind::Tick:
        return "tick +" + std::to_string(e.amount) + " ms";
    case Kind::Expire:
        return "expire (held-back release delivered)";
    case Kind::Wait:
        return "wait for the key filter's timer";
    case Kind::Click:
        // The enumerator's value is the index, so targetNames must keep the order of Target.
        s = std::string("click ") + targetNames[static_cast<int>(e.target)];
        if (e.target == Target::Button3)
            s += " seed=" + std::to_string(e.amount);
        return s;
    case Kind::Focus:
        s = std::string("focus ") + targetNames[static_cast<int>(e.target)];
        s += e.reason == Qt::MouseFocusReason ? " (mouse)" : e.reason == Qt::TabFocusReason ? " (tab)" : " (other)";
        return s;
    case Kind::Line:
        return "line " + quoted(e.text);
    }
    // Every enumerator of Kind returns above; only a value outside the enum gets here, with an
    // empty string.
    return s;
}

}  // namespace window_model
