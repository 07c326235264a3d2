/*
 * Builds a random batch of window events from the model's current state. next() draws a scenario
 * by weight, and helpers append its presses, releases, ticks and other events in the order they
 * are to happen. The model is only read, so a whole batch rests on the state before its first
 * event. All randomness comes from state_, so adding or removing a draw changes what is generated
 * after it. serverTime_ is a second clock, for key timestamps; it never goes back and runs
 * independently of the Tick events.
 */
#include "generator.h"

#include <QChar>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace window_model {

namespace {

// Which Qt key and modifiers type a character, and a scan code for it.
struct KeyFor {
    int key;
    int modifiers;
    quint32 scanCode;
};

// Upper and lower case share a key and scan code and differ in Shift: 'a' and 'A' both give key 65
// and scan code 9 + 65 = 74. The formula yields 9 to 188, so it can't collide with the fixed 200
// here or 201 in stroke(). Different keys can share a scan code: '1' (49) and U+0301 (769) both
// give 58.
KeyFor keyFor(char32_t c)
{
    if (c > 0xFFFF)
        return {Qt::Key_unknown, 0, 200};
    const QChar ch(static_cast<char16_t>(c));
    const bool shifted = ch.isUpper();
    const int key = ch.toUpper().unicode();
    return {key, shifted ? int(Qt::ShiftModifier) : 0, static_cast<quint32>(9 + key % 180)};
}

// The character in normal form D: "é" as "e" and a combining acute accent.
std::u32string decomposed(char32_t c)
{
    return toU32(QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_D));
}

}  // namespace

// The batch can come back empty: typing the rest of the line, or a burst, adds nothing when no
// characters are expected.
std::vector<Event> Generator::next(const Model& m)
{
    std::vector<Event> out;
    // Waiting costs real time, so it is rare and makes up a batch of its own. With nothing
    // pending, the test short-circuits and draws no number.
    if (m.pending && below(400) == 0) {
        out.push_back(eventOf(Kind::Wait));
        return out;
    }
    // Brings the focus back to the typing box often enough for typing to get anywhere; in the
    // other 40% of cases the scenario runs with the focus elsewhere.
    if (m.focus != FocusAt::Edit2 && chance(0.6))
        out.push_back(focusEvent(Target::Edit2, chance(0.7) ? Qt::MouseFocusReason : Qt::OtherFocusReason));

    // The weight of a scenario is the gap between its bound and the one before, in thousandths:
    // typing right characters has 300, a burst 5 (510 to 514), and clicks the remaining 200.
    const int r = below(1000);
    if (r < 300)
        typeRight(m, out, chance(0.3) ? int(m.expectedAhead().size()) : 1 + below(4));
    else if (r < 370)
        stroke(out, wrongCharacter(m), pickStyle());
    else if (r < 430)
        controlKey(out);
    else if (r < 470)
        heldKey(m, out);
    else if (r < 510)
        overlap(m, out);
    else if (r < 515)
        burst(m, out);
    else if (r < 530)
        frozenTrial(m, out);
    else if (r < 560)
        out.push_back(eventOf(Kind::Expire));
    else if (r < 590)
        commit(m, out);
    else if (r < 700)
        tick(out);
    else if (r < 740)
        out.push_back(lineEvent());
    else if (r < 800)
        out.push_back(focusEvent(randomFocusTarget(), randomReason()));
    else
        out.push_back(clickEvent());
    return out;
}

// The SplitMix64 generator: the state advances by an odd constant, modulo 2^64, and the shifts and
// multiplications scramble a copy of it. Any seed works, zero included.
std::uint64_t Generator::nextRandom()
{
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

Generator::Style Generator::pickStyle()
{
    const int r = below(10);
    return r < 5 ? Style::Quick : r < 9 ? Style::Timestamped : Style::Expiring;
}

Event Generator::tickEvent(std::int64_t ms)
{
    Event e = eventOf(Kind::Tick);
    e.amount = ms;
    return e;
}

std::int64_t Generator::tickAmount()
{
    // Shares and ranges in milliseconds: 20% no move, 10% 1 to 30, 55% 30 to 399, 12% 400 to 2999,
    // 2% from one hour to just under 31, and 1% from 100 to 299 hours plus less than a second.
    const int r = below(100);
    if (r < 20)
        return 0;
    if (r < 30)
        return 1 + below(30);
    if (r < 85)
        return 30 + below(370);
    if (r < 97)
        return 400 + below(2600);
    if (r < 99)
        return std::int64_t(3'600'000) * (1 + below(30)) + below(3'600'000);  // hours
    return std::int64_t(3'600'000) * (100 + below(200)) + below(1000);        // days
}

Event Generator::keyEvent(Kind kind, int key, int modifiers, std::u32string text, quint64 ts, quint32 scan,
                          bool autoRepeat)
{
    Event e = eventOf(kind);
    e.key = key;
    e.modifiers = modifiers;
    e.text = std::move(text);
    e.timestamp = ts;
    e.scanCode = scan;
    e.autoRepeat = autoRepeat;
    return e;
}

void Generator::stroke(std::vector<Event>& out, const std::u32string& text, Style style,
                       std::optional<std::int64_t> tickAfter)
{
    // Only a single character has a key of its own; a longer text, such as a decomposed "é", comes
    // from an unknown key.
    const KeyFor k = text.size() == 1 ? keyFor(text[0]) : KeyFor{Qt::Key_unknown, 0, 201};
    const quint64 ts = style == Style::Quick ? 0 : pressTimestamp();
    out.push_back(keyEvent(Kind::Press, k.key, k.modifiers, text, ts, k.scanCode));
    // A caller that gives tickAfter controls the clock itself, so no random tick may slip in
    // between press and release.
    if (!tickAfter && chance(0.3))
        tick(out);
    // A timestamped release is 1 to 150 ms after its press, never in the same millisecond.
    const quint64 releaseTs = style == Style::Quick ? 0 : (serverTime_ += 1 + below(150));
    out.push_back(keyEvent(Kind::Release, k.key, k.modifiers, text, releaseTs, k.scanCode));
    // Expire has to follow the release, since it stands for the end of the wait that holds that
    // release back.
    if (style == Style::Expiring)
        out.push_back(eventOf(Kind::Expire));
    out.push_back(tickEvent(tickAfter ? *tickAfter : tickAmount()));
}

void Generator::stroke(std::vector<Event>& out, char32_t c, Style style, std::optional<std::int64_t> tickAfter)
{
    stroke(out, std::u32string(1, c), style, tickAfter);
}

// Types about `count` characters from a copy of the expected text, and random ones once that text
// runs out. The two-character case can go one past `count`: with a count of 1 and "ab" ahead, one
// stroke may type both.
void Generator::typeRight(const Model& m, std::vector<Event>& out, int count)
{
    const std::u32string ahead = m.expectedAhead();
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        if (i + 1 < ahead.size() && chance(0.04)) {
            // Two right characters from one key, perhaps a wrong one between.
            std::u32string text = ahead.substr(i, 1);
            if (chance(0.4))
                text += randomCharacter();
            stroke(out, text + ahead[i + 1], pickStyle());
            // The stroke used up two expected characters, so the next one must start after both.
            ++i;
        } else if (i < ahead.size() && decomposed(ahead[i]).size() > 1 && chance(0.5)) {
            stroke(out, decomposed(ahead[i]), pickStyle());  // a key that types it decomposed
        } else {
            stroke(out, i < ahead.size() ? ahead[i] : randomCharacter(), pickStyle());
        }
    }
}

void Generator::burst(const Model& m, std::vector<Event>& out)
{
    const std::u32string ahead = m.expectedAhead();
    // The draw may equal the size, in which case no stroke matches and the clock stands still
    // throughout. The added 1 also keeps below() from dividing by zero when nothing is ahead.
    const std::size_t oneMs = chance(0.4) ? static_cast<std::size_t>(below(int(ahead.size()) + 1)) : SIZE_MAX;
    // The explicit 0 or 1 stops stroke() from drawing ticks of its own. Timestamped strokes still
    // advance serverTime_.
    for (std::size_t i = 0; i < ahead.size(); ++i)
        stroke(out, ahead[i], chance(0.7) ? Style::Quick : Style::Timestamped, i == oneMs ? 1 : 0);
}

void Generator::frozenTrial(const Model& m, std::vector<Event>& out)
{
    // A trial that is already running is finished by a burst instead of being replaced by a new
    // line.
    if (m.active) {
        burst(m, out);
        return;
    }
    Event line = eventOf(Kind::Line);
    // Either 2 to 4 or 21 to 45 characters. The length must be at least 2, because below(length -
    // 1) further down divides by its argument.
    const int length = chance(0.4) ? 2 + below(3) : 21 + below(25);
    for (int i = 0; i < length; ++i)
        line.text += randomCharacter();
    out.push_back(line);
    // The model still shows the focus from before this batch, so this may repeat a focus event
    // that next() has already queued.
    if (m.focus != FocusAt::Edit2)
        out.push_back(focusEvent(Target::Edit2, Qt::MouseFocusReason));
    // The index runs from 1 to length - 1, so the millisecond falls between two characters and not
    // before the first: with length 3 it comes before the second or the third.
    const std::size_t oneMs = chance(0.6) ? static_cast<std::size_t>(1 + below(length - 1)) : SIZE_MAX;
    for (std::size_t i = 0; i < line.text.size(); ++i) {
        if (i == oneMs)
            out.push_back(tickEvent(1));
        stroke(out, line.text[i], Style::Quick, 0);
    }
}

char32_t Generator::randomCharacter()
{
    // With "é" composed, a combining acute accent and the Angstrom sign,
    // whose normal form C is "Å": lines and keys in other normal forms.
    static const std::u32string alphabet = U"abcxyzABCXYZ0 19.,;-абвгджзийклмнопрстуфхцчшщъыьэюяёАБЖЁЯé\u0301\u212B";
    // This character lies outside the BMP: one element in a char32_t string but two UTF-16 units
    // in a QString.
    if (chance(0.01))
        return U'\U0001F600';
    return alphabet[static_cast<std::size_t>(below(int(alphabet.size())))];
}

// Prefers likely slips: the right letter in the other case, then a space too early, then a random
// character. The random draw may happen to hit the right character, so callers can't count on a
// mistake.
char32_t Generator::wrongCharacter(const Model& m)
{
    const std::u32string ahead = m.expectedAhead();
    if (!ahead.empty() && chance(0.3)) {
        // QChar holds a single UTF-16 unit, so a character beyond that range is replaced by 'x',
        // which makes the result 'X'.
        const QChar c(static_cast<char16_t>(ahead[0] > 0xFFFF ? U'x' : ahead[0]));
        const char32_t other = c.isUpper() ? c.toLower().unicode() : c.toUpper().unicode();
        // Characters without case, such as digits, come back unchanged and must go on to the other
        // choices.
        if (other != ahead[0])
            return other;  // the other case of the right letter
    }
    if (!ahead.empty() && ahead[0] != U' ' && chance(0.1))
        return U' ';
    return randomCharacter();
}

std::u32string Generator::randomLine()
{
    // Shares and lengths: 10% empty, 10% one character, 20% two, 35% 3 to 6, 21% 7 to 20, and 4%
    // 21 to 80.
    const int r = below(100);
    const int length = r < 10   ? 0
                       : r < 20 ? 1
                       : r < 40 ? 2
                       : r < 75 ? 3 + below(4)
                       : r < 96 ? 7 + below(14)
                                : 21 + below(60);
    std::u32string line;
    const bool twoLetters = chance(0.2);  // repeats, for held keys
    for (int i = 0; i < length; ++i)
        line += twoLetters ? (chance(0.5) ? U'a' : U'b') : randomCharacter();
    // An empty line has no index to draw, and below(0) would divide by zero.
    if (length > 0 && chance(0.15))
        line[static_cast<std::size_t>(below(length))] = U'\U0001F600';
    return line;
}

Event Generator::lineEvent()
{
    Event e = eventOf(Kind::Line);
    e.text = randomLine();
    return e;
}

void Generator::controlKey(std::vector<Event>& out)
{
    struct Control {
        int key;
        int modifiers;
        const char32_t* text;
    };
    // Rows are drawn with equal chance, so a key listed several times, such as Delete, comes up
    // more often.
    static const Control controls[] = {
        {Qt::Key_Backspace, 0, U"\b"},
        {Qt::Key_Return, 0, U"\r"},
        {Qt::Key_Enter, Qt::KeypadModifier, U"\r"},
        {Qt::Key_Escape, 0, U"\x1b"},
        {Qt::Key_A, Qt::ControlModifier, U"\x01"},  // as X11 sends them
        {Qt::Key_C, Qt::ControlModifier, U"\x03"},
        {Qt::Key_V, Qt::ControlModifier, U"\x16"},
        {Qt::Key_Z, Qt::ControlModifier, U"\x1a"},
        {Qt::Key_A, Qt::ControlModifier, U""},  // as other platforms send them
        {Qt::Key_C, Qt::ControlModifier, U""},
        {Qt::Key_V, Qt::ControlModifier, U""},
        {Qt::Key_Z, Qt::ControlModifier, U""},
        {Qt::Key_Tab, 0, U"\t"},
        {Qt::Key_Backtab, Qt::ShiftModifier, U""},
        {Qt::Key_Delete, 0, U"\x7f"},
        {Qt::Key_Delete, 0, U""},
        {Qt::Key_Left, 0, U""},
        {Qt::Key_Right, 0, U""},
        {Qt::Key_Up, 0, U""},
        {Qt::Key_Down, 0, U""},
        {Qt::Key_Home, 0, U""},
        {Qt::Key_End, 0, U""},
        {Qt::Key_Shift, Qt::ShiftModifier, U""},
        // Editing keys that the typing box must not act on.
        {Qt::Key_Insert, Qt::ShiftModifier, U""},
        {Qt::Key_X, Qt::ControlModifier, U"\x18"},
        {Qt::Key_X, Qt::ControlModifier, U""},
        {Qt::Key_Y, Qt::ControlModifier, U""},
        {Qt::Key_K, Qt::ControlModifier, U""},
        {Qt::Key_Delete, Qt::ShiftModifier, U""},
        {Qt::Key_Delete, Qt::ControlModifier, U""},
        {Qt::Key_Backspace, Qt::ControlModifier, U""},
    };
    const Control& c = controls[below(int(std::size(controls)))];
    const Style style = pickStyle();
    // Unlike pressTimestamp(), this always moves on, so a control key never shares a millisecond
    // with the release before it. The Expiring style acts like Timestamped here, as no Expire is
    // added.
    const quint64 ts = style == Style::Quick ? 0 : (serverTime_ += 1 + below(200));
    const quint32 scan = static_cast<quint32>(9 + c.key % 180);
    out.push_back(keyEvent(Kind::Press, c.key, c.modifiers, c.text, ts, scan));
    // In 15% of cases the release is left out, and later events arrive with the key apparently
    // still down.
    if (chance(0.85)) {
        const quint64 releaseTs = style == Style::Quick ? 0 : (serverTime_ += 1 + below(150));
        out.push_back(keyEvent(Kind::Release, c.key, c.modifiers, c.text, releaseTs, scan));
    }
    tick(out);
}

void Generator::heldKey(const Model& m, std::vector<Event>& out)
{
    const std::u32string ahead = m.expectedAhead();
    const char32_t c = !ahead.empty() && chance(0.7) ? ahead[0] : randomCharacter();
    const KeyFor k = keyFor(c);
    const std::u32string text(1, c);
    const bool timestamps = chance(0.75);
    quint64 ts = timestamps ? (serverTime_ += 1 + below(200)) : 0;
    out.push_back(keyEvent(Kind::Press, k.key, k.modifiers, text, ts, k.scanCode));
    // The delay before the first repeat, 300 to 699 ms, is longer than the steps between repeats,
    // as with a real keyboard.
    out.push_back(tickEvent(300 + below(400)));
    const int repeats = 1 + below(10);
    for (int i = 0; i < repeats; ++i) {
        if (timestamps) {
            // Release and press of a repeat share this one timestamp. Their auto-repeat flags are
            // drawn separately, so a pair may have the flag on both, one or neither, and the equal
            // timestamp and scan code are what marks it reliably.
            ts = (serverTime_ += 40);
            out.push_back(keyEvent(Kind::Release, k.key, k.modifiers, text, ts, k.scanCode, chance(0.3)));
            out.push_back(keyEvent(Kind::Press, k.key, k.modifiers, text, ts, k.scanCode, chance(0.5)));
        } else {
            // Without timestamps only the flag can tell a repeat from a new keystroke, so it is
            // always set.
            out.push_back(keyEvent(Kind::Release, k.key, k.modifiers, text, 0, k.scanCode, true));
            out.push_back(keyEvent(Kind::Press, k.key, k.modifiers, text, 0, k.scanCode, true));
        }
        out.push_back(tickEvent(below(3) == 0 ? 0 : 30 + below(20)));
    }
    const quint64 releaseTs = timestamps ? (serverTime_ += 40 + below(300)) : 0;
    out.push_back(keyEvent(Kind::Release, k.key, k.modifiers, text, releaseTs, k.scanCode));
    tick(out);
}

void Generator::overlap(const Model& m, std::vector<Event>& out)
{
    const std::u32string ahead = m.expectedAhead();
    const char32_t a = !ahead.empty() ? ahead[0] : randomCharacter();
    // Both can be the same character, as with "ll" ahead; the same key is then pressed twice
    // before its two releases.
    const char32_t b = ahead.size() > 1 && chance(0.7) ? ahead[1] : randomCharacter();
    const KeyFor ka = keyFor(a), kb = keyFor(b);
    const bool timestamps = chance(0.6);
    // Each call advances the server clock by 1 to 100 ms, so the four key events have strictly
    // rising timestamps, or all have 0.
    auto ts = [&] { return timestamps ? (serverTime_ += 1 + below(100)) : quint64(0); };
    out.push_back(keyEvent(Kind::Press, ka.key, ka.modifiers, std::u32string(1, a), ts(), ka.scanCode));
    tick(out);
    out.push_back(keyEvent(Kind::Press, kb.key, kb.modifiers, std::u32string(1, b), ts(), kb.scanCode));
    if (chance(0.5))
        tick(out);
    out.push_back(keyEvent(Kind::Release, ka.key, ka.modifiers, std::u32string(1, a), ts(), ka.scanCode));
    out.push_back(keyEvent(Kind::Release, kb.key, kb.modifiers, std::u32string(1, b), ts(), kb.scanCode));
    tick(out);
}

void Generator::commit(const Model& m, std::vector<Event>& out)
{
    const std::u32string ahead = m.expectedAhead();
    Event e = eventOf(Kind::Commit);
    // One commit in ten is empty, six bring one to three expected characters, and three put a
    // random character between the next two.
    const int r = below(10);
    if (r == 0) {
        // an empty commit: composing was abandoned
    } else if (r < 7) {
        e.text = ahead.substr(0, static_cast<std::size_t>(1 + below(3)));
    } else {
        // substr() throws if its start is past the end, hence the cap for an empty string. With
        // "abc" ahead and a random x this gives "axb"; with nothing ahead, just "x".
        e.text = ahead.substr(0, 1) + randomCharacter() + ahead.substr(std::min<std::size_t>(1, ahead.size()), 1);
    }
    // Drawn whatever the text is, so an empty commit can also ask for characters to be replaced,
    // which leaves a plain deletion.
    if (chance(0.15))
        e.amount = 1 + below(3);  // the input method replaces text before the caret
    out.push_back(e);
    tick(out);
}

Target Generator::randomFocusTarget()
{
    // Edit2 is listed twice and so gets two draws in ten.
    static const Target targets[] = {Target::Edit1, Target::Edit2,   Target::Edit2,     Target::Edit3,   Target::Memo1,
                                     Target::Memo2, Target::Button1, Target::XPButton2, Target::Button3, Target::chbx1};
    return targets[below(int(std::size(targets)))];
}

Qt::FocusReason Generator::randomReason()
{
    const int r = below(3);
    return r == 0 ? Qt::MouseFocusReason : r == 1 ? Qt::TabFocusReason : Qt::OtherFocusReason;
}

Event Generator::focusEvent(Target t, Qt::FocusReason reason)
{
    Event e = eventOf(Kind::Focus);
    e.target = t;
    e.reason = reason;
    return e;
}

Event Generator::clickEvent()
{
    // Repeated entries are weights: chbx1 has 3 of the 16, while Button1, XPButton1 and Label25
    // have one each.
    static const Target targets[] = {
        Target::Button1, Target::XPButton1, Target::Button2, Target::Button2, Target::XPButton2, Target::XPButton2,
        Target::Button3, Target::Button3,   Target::Button4, Target::Button4, Target::Button5,   Target::Button5,
        Target::chbx1,   Target::chbx1,     Target::chbx1,   Target::Label25,
    };
    Event e = eventOf(Kind::Click);
    e.target = targets[below(int(std::size(targets)))];
    // Shifting by 20 leaves 44 bits, so the seed clock is never negative. Other targets draw no
    // extra number and keep the amount at 0.
    if (e.target == Target::Button3)
        e.amount = static_cast<std::int64_t>(nextRandom() >> 20);
    return e;
}

}  // namespace window_model
