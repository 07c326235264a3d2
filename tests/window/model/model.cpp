/*
 * Keeps a typing trial and the visible state of the window around it. Presses and releases pass
 * filterPress and filterRelease, which settle a held-back release before the next key counts.
 * keyDown starts a trial on a normalised copy of the line, keyPress accepts or refuses characters
 * and collects the intervals between them, and keyUp turns a fully typed line into the labels and
 * the table. Divisions that cannot be done are recorded in failure, not thrown.
 */
#include "model.h"

#include "number_text.h"

#include <QStringList>

#include <cmath>
#include <optional>

using namespace tastoro;

namespace window_model {

namespace {

// 6 spaces, 89 letters and 10 spaces make 105 characters, the bound that drawOne passes to draw.
// If the length changes, the bound must follow, or at() throws or the tail is never drawn.
const std::u32string practicePool
    = std::u32string(6, U' ')
      + U"йфяцычцычувсувсувскеапмикеапмикеапмикеапмингротьнгротьнгротьнгротьшлбшлбшлбщдющдюзжхэъзжх"
      + std::u32string(10, U' ');

}  // namespace

std::u32string modelPracticeLine(std::uint64_t seed)
{
    SeededDraws draws;
    draws.reseed(seed);
    auto drawOne = [&] { return practicePool.at(static_cast<std::size_t>(draws.draw(105))); };
    std::u32string line;
    char32_t c = drawOne();
    for (int redraw = 0; redraw < 3 && c == U' '; ++redraw)
        c = drawOne();
    line += c;
    std::optional<char32_t> previous;
    for (int i = 0; i < 58; ++i) {
        c = drawOne();
        // One redraw only, so a double can remain. previous is empty on the first pass, so the
        // second character may equal the first. The result has 1 + 58 + 1 = 60 characters.
        if (previous && c == *previous)
            c = drawOne();
        line += c;
        previous = c;
    }
    return line + U".";
}

std::u32string nfc(const std::u32string& text)
{
    return toU32(toQString(text).normalized(QString::NormalizationForm_C));
}

double Model::round4(long double v) const
{
    // Goes through the text form, so later sums use exactly the four decimals that would be shown.
    return readNumber(fixedText(v, 4, separator), separator);
}

bool Model::reachable(Target t) const
{
    switch (t) {
    case Target::XPButton1:
    case Target::XPButton2:
        return russian;
    case Target::Edit3:
        return ticked;
    default:
        return true;
    }
}

void Model::keyDown()
{
    if (active)
        return;
    active = true;
    ref = nfc(line);
    nextPos = 1;
    intervals.clear();
}

bool Model::keyPress(char32_t c, ClockMs now, quint64 stamp)
{
    if (!active) {
        box += QString::fromUcs4(&c, 1);
        return true;
    }
    // A fully typed line refuses further characters until a release ends the trial.
    if (n() < 2 || nextPos > n() || ref[static_cast<std::size_t>(nextPos - 1)] != c) {
        ++refused;
        return false;
    }
    ++accepted;
    if (nextPos > 1) {
        std::int64_t ms = now >= lastTime ? now - lastTime : lastTime - now;
        // The cast keeps the difference modulo 2^32: from 4294967290 to 10 it gives 16, while a
        // small step backwards lands near 2^32 and fails the half test below.
        const std::int64_t stamped = static_cast<std::uint32_t>(stamp - lastStamp);
        // A clock interval near half the stamps' range could hide a whole wrap.
        const std::int64_t half = std::int64_t{1} << 31;
        if (stamp != 0 && lastStamp != 0 && ms + 60'000 < half && stamped < half && stamped <= ms + 60'000)
            ms = stamped;
        intervals.push_back(static_cast<double>(ms) / 1000.0);
    }
    ++nextPos;
    lastTime = now;
    lastStamp = stamp;
    if (ticked)
        stripLeft += stripStep;
    box += QString::fromUcs4(&c, 1);
    return true;
}

void Model::keyUp()
{
    // An abandoned trial gives no figures.
    if (!active)
        return;
    if (n() < 2) {
        // A line too short to measure: the trial ends without figures.
        active = false;
        nextPos = n();
        return;
    }
    if (nextPos <= n())
        return;
    active = false;
    nextPos = n();
    completed = true;
    box.clear();
    ++completions;

    // At least 1 here, and equal to the number of intervals, since each accepted character after
    // the first added one. With 0.2, 0.3 and 0.4 s, n() is 4 and the mean 0.3; the deviations 0.1,
    // 0 and -0.1 give a meanDev of 0.0667, so labels[0] shows 266.667 and labels[5] 22.233.
    const int k = n() - 1;
    double total = 0;
    for (double x : intervals)
        total += x;
    const double mean = round4(static_cast<long double>(total) / k);
    double absSum = 0;
    QStringList table;
    for (int i = 0; i < k; ++i) {
        const double x = intervals[static_cast<std::size_t>(i)];
        const double d = round4(static_cast<long double>(mean) - x);
        absSum += std::fabs(d);
        table << QString::fromUcs4(&ref[static_cast<std::size_t>(i)], 1);
        table << QString::fromStdString(generalText(x, separator) + "  " + generalText(d, separator));
    }
    memo = table.join(QLatin1Char('\n'));
    const double meanDev = round4(static_cast<long double>(absSum) / k);

    labels = {};
    labels[1] = integerText(n());
    labels[2] = generalText(total, separator);
    labels[4] = generalText(meanDev, separator);
    // Labels 1, 2 and 4 and the table are already set and stay; the other three remain empty.
    if (total == 0) {
        ++zeroTotals;
        failure = "Floating point division by zero";
        return;
    }
    labels[0] = fixedText(static_cast<long double>(n()) / total * 60, 3, separator);
    labels[3] = generalText(mean, separator);
    // A total above zero can still round to a zero mean: 0.001 s over 21 intervals is about
    // 0.0000476. Only labels[5] then stays empty.
    if (mean == 0) {
        ++zeroMeans;
        failure = "Invalid floating point operation";
        return;
    }
    labels[5] = fixedText(static_cast<long double>(meanDev) / mean * 100, 3, separator);
}

void Model::setLine(const std::u32string& text)
{
    if (text != line)
        abandon();
    line = text;
}

void Model::abandon()
{
    if (!active)
        return;
    active = false;
    box.clear();
}

void Model::deliverPendingRelease()
{
    if (!pending)
        return;
    pending = false;
    ++heldBackReleases;
    keyUp();
}

void Model::filterPress(quint64 timestamp, quint32 scanCode)
{
    if (!pending)
        return;
    const bool repeat = pendingTimestamp != 0 && timestamp == pendingTimestamp && scanCode == pendingScanCode;
    if (repeat) {
        pending = false;
        ++repeats;
    } else
        deliverPendingRelease();
}

void Model::filterRelease(bool autoRepeat, quint64 timestamp, quint32 scanCode)
{
    if (autoRepeat)
        return;
    // There is room for one held release, so the earlier one must go through before this one takes
    // its place.
    deliverPendingRelease();
    if (timestamp == 0) {
        keyUp();
    } else {
        pending = true;
        pendingTimestamp = timestamp;
        pendingScanCode = scanCode;
    }
}

Model::ClickEffect Model::click(Target t, std::uint64_t seed)
{
    ClickEffect effect;
    // The mouse press gives a button the focus before its click runs.
    if (t != Target::Label25)
        moveFocus(FocusAt::Other);

    switch (t) {
    case Target::Button1:
    case Target::XPButton1:
        setLine(std::u32string());
        // If the line was already empty, setLine leaves a running trial alone, so it is ended here
        // as well.
        active = false;
        box.clear();
        clr();
        break;
    case Target::Button2:
        russian = true;
        clr();
        break;
    case Target::XPButton2:
        russian = false;
        clr();
        break;
    case Target::Button3:
        abandon();
        line = modelPracticeLine(seed);
        stripLeft = stripStart;
        box.clear();
        moveFocus(FocusAt::Edit2);
        break;
    case Target::Button4:
        stripLeft += stripStep;
        moveFocus(FocusAt::Edit2);
        effect.selectsTypingBox = true;
        break;
    case Target::Button5:
        stripLeft -= stripStep;
        moveFocus(FocusAt::Edit2);
        effect.selectsTypingBox = true;
        break;
    case Target::chbx1:
        ticked = !ticked;
        moveFocus(FocusAt::Edit2);
        effect.selectsTypingBox = true;
        break;
    case Target::Label25:
        ++urlsOpened;
        break;
    default:
        effect.known = false;
    }
    return effect;
}

void Model::clr()
{
    // Set without moveFocus, because click has already moved the focus off Edit2 and so delivered
    // a held release.
    focus = FocusAt::Edit1;
    labels = {};
    memo.clear();
}

void Model::moveFocus(FocusAt to)
{
    if (focus == FocusAt::Edit2 && to != FocusAt::Edit2)
        deliverPendingRelease();
    focus = to;
}

std::u32string Model::expectedAhead() const
{
    // With "абв" in ref and nextPos 2 this gives "бв". Once the whole line is typed, the next
    // trial starts from line again.
    if (active && n() >= 2 && nextPos <= n())
        return ref.substr(static_cast<std::size_t>(nextPos - 1));
    return line;
}

}  // namespace window_model
