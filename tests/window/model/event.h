// The events of a random stream: plain data, so that a stream can be
// replayed, shrunk and printed.
#pragma once

#include <QString>
#include <Qt>

#include <cstdint>
#include <string>

namespace window_model {

enum class Kind {
    Press,    // a key press in the typing box
    Release,  // a key release in the typing box
    Commit,   // an input-method commit into the typing box
    Tick,     // the injected clock moves on
    Expire,   // the key filter's wait for a repeat press runs out
    Wait,     // real time passes, so that the filter's own timer runs out
    Click,    // a mouse click on a control
    Focus,    // the input focus moves to a control
    Line,     // the reference line is set to a text
};

// Controls that events name.
enum class Target {
    Edit1,
    Edit2,
    Edit3,
    Memo1,
    Memo2,
    Button1,
    XPButton1,
    Button2,
    XPButton2,
    Button3,
    Button4,
    Button5,
    chbx1,
    Label25,
};

inline constexpr const char* targetNames[] = {
    "Edit1",   "Edit2",     "Edit3",   "Memo1",   "Memo2",   "Button1", "XPButton1",
    "Button2", "XPButton2", "Button3", "Button4", "Button5", "chbx1",   "Label25",
};

// Plain data, so that a stream can be replayed and shrunk.
struct Event {
    Kind kind = Kind::Tick;
    int key = 0;            // Qt::Key
    int modifiers = 0;      // Qt::KeyboardModifiers
    std::u32string text;    // key text, commit string or reference line
    quint64 timestamp = 0;  // 0: the filter delivers the release at once
    quint32 scanCode = 0;
    bool autoRepeat = false;
    std::int64_t amount = 0;  // Tick: milliseconds; Click on Button3: the seed clock;
                              // Commit: how many characters before the caret it replaces
    Target target = Target::Edit2;
    Qt::FocusReason reason = Qt::OtherFocusReason;
};

inline Event eventOf(Kind kind)
{
    Event e;
    e.kind = kind;
    return e;
}

QString toQString(const std::u32string& s);
std::u32string toU32(const QString& s);
// A text in double quotes, control characters as \x escapes.
std::string quoted(const std::u32string& s);
// One line saying what the event does, for a failing stream's listing.
std::string describe(const Event& e);

}  // namespace window_model
