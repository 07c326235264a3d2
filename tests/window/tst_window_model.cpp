// Model-based random test of the main window. Long seeded streams of key,
// input-method, mouse, focus, reference-line and clock events drive a real
// TForm1; after every event the window is compared with a small reference
// model of the trial, written from the behaviour the program promises rather
// than from the engine. A failing stream is shrunk to a short one and printed.
//
// The held-back key release of the typing box's key filter is delivered by
// explicit expire events (and, rarely, by really waiting for its timer);
// events are otherwise processed only while no release is held back, so a
// stream replays exactly.
//
// TASTORO_MODEL_SEED            seeds to run, comma-separated (default 20240601)
// TASTORO_MODEL_EVENTS          events per seed (default 20000)
// TASTORO_MODEL_SHRINK_SECONDS  time allowed for shrinking a failure (default 120)
#include "Unit1.h"
#include "edit2_key_filter.h"
#include "link_label.h"
#include "number_text.h"
#include "xp_button.h"
#include "xp_edit.h"
#include "xp_group_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

using namespace tastoro;

namespace {

// Steps a real window and a small model of it through the same stream of events and stops at the
// first difference. Generator::next() reads the model's state and returns a few events; the test
// records each one and passes it to Run::apply(), which updates the model, sends the matching Qt
// event, closes an expected error box and compares the two sides. A difference comes back as text
// whose part before the colon is its category. shrink() then replays shorter streams, each in a
// new Run, and keeps those that fail in the same category. This works because an event carries its
// own times, scan code and seed, and Run starts its clocks at fixed values.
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
    Edit1, Edit2, Edit3, Memo1, Memo2,
    Button1, XPButton1, Button2, XPButton2, Button3, Button4, Button5, chbx1, Label25,
};

// Indexed by the numeric value of Target, so the two lists must keep the same order.
const char* const targetNames[] = {
    "Edit1", "Edit2", "Edit3", "Memo1", "Memo2", "Button1", "XPButton1", "Button2",
    "XPButton2", "Button3", "Button4", "Button5", "chbx1", "Label25",
};

// Plain data, so that a stream can be replayed and shrunk.
struct Event {
    Kind kind = Kind::Tick;
    int key = 0;                 // Qt::Key
    int modifiers = 0;           // Qt::KeyboardModifiers
    std::u32string text;         // key text, commit string or reference line
    quint64 timestamp = 0;       // 0: the filter delivers the release at once
    // Together with the time stamp this tells a repeat of a held key from a new press.
    quint32 scanCode = 0;
    bool autoRepeat = false;
    std::int64_t amount = 0;     // Tick: milliseconds; Click on Button3: the seed clock
    Target target = Target::Edit2;
    Qt::FocusReason reason = Qt::OtherFocusReason;
};

Event eventOf(Kind kind)
{
    Event e;
    e.kind = kind;
    return e;
}

QString toQString(const std::u32string& s)
{
    return QString::fromUcs4(s.data(), static_cast<qsizetype>(s.size()));
}

std::u32string toU32(const QString& s)
{
    const QList<uint> ucs4 = s.toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}

// Makes text readable in a report: control characters, quotes and backslashes become two hex
// digits, so a backspace prints as \x08, and the rest is written as UTF-8.
std::string quoted(const std::u32string& s)
{
    std::string out = "\"";
    for (char32_t c : s) {
        if (c < 0x20 || c == 0x7f || c == U'"' || c == U'\\') {
            // The condition lets in values up to 0x7f only, so four characters and the terminator
            // fit.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned>(c));
            out += buf;
        } else {
            out += QString::fromUcs4(&c, 1).toStdString();
        }
    }
    return out + "\"";
}

// Names the keys that have no printable sign. The others are printed in hex, for instance 0x41 for
// A.
std::string keyName(int key)
{
    switch (key) {
    case Qt::Key_Backspace: return "Backspace";
    case Qt::Key_Return: return "Return";
    case Qt::Key_Enter: return "Enter";
    case Qt::Key_Escape: return "Escape";
    case Qt::Key_Tab: return "Tab";
    case Qt::Key_Backtab: return "Backtab";
    case Qt::Key_Delete: return "Delete";
    case Qt::Key_Left: return "Left";
    case Qt::Key_Right: return "Right";
    case Qt::Key_Up: return "Up";
    case Qt::Key_Down: return "Down";
    case Qt::Key_Home: return "Home";
    case Qt::Key_End: return "End";
    case Qt::Key_Shift: return "Shift";
    case Qt::Key_Space: return "Space";
    case Qt::Key_unknown: return "unknown";
    default: break;
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%x", static_cast<unsigned>(key));
    return buf;
}

// Writes one event as one line of the failure report. It includes the values that decide the
// outcome, such as stamps, scan codes and seeds, so that a stream can be followed by hand.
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
        // Left out for stamp 0, where the release is not held back and the scan code plays no
        // part.
        if (e.timestamp != 0)
            s += " ts=" + std::to_string(e.timestamp) + " scan=" + std::to_string(e.scanCode);
        if (e.autoRepeat)
            s += " autorepeat";
        return s;
    case Kind::Commit: return "commit " + quoted(e.text);
    case Kind::Tick: return "tick +" + std::to_string(e.amount) + " ms";
    case Kind::Expire: return "expire (held-back release delivered)";
    case Kind::Wait: return "wait for the key filter's timer";
    case Kind::Click:
        s = std::string("click ") + targetNames[static_cast<int>(e.target)];
        if (e.target == Target::Button3)
            s += " seed=" + std::to_string(e.amount);
        return s;
    case Kind::Focus:
        s = std::string("focus ") + targetNames[static_cast<int>(e.target)];
        s += e.reason == Qt::MouseFocusReason ? " (mouse)" : e.reason == Qt::TabFocusReason ? " (tab)" : " (other)";
        return s;
    case Kind::Line: return "line " + quoted(e.text);
    }
    return s;
}

// The practice line's draws: a SplitMix64 sequence started from the seed
// clock, so a Button3 event fixes its line by the seed it carries.
class SeededDraws final : public DrawSource {
public:
    // Gives a value from 0 to n - 1; n must be above 0 because of the remainder.
    int draw(int n) override { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // Replaces the whole state, so a line depends on its seed alone and not on lines drawn before
    // it.
    void reseed(std::uint64_t clockMs) override { state_ = clockMs; }

private:
    std::uint64_t next()
    {
        // The addition wraps round, which is well defined for unsigned numbers, and the steps
        // below mix the bits of the new state.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::uint64_t state_ = 0;
};

// The length must be 105, the number drawn from below: 6 spaces, 89 letters and 10 spaces. A
// character is as likely as its share of the pool, so a space comes up 16 times in 105.
const std::u32string practicePool = std::u32string(6, U' ')
    + U"йфяцычцычувсувсувскеапмикеапмикеапмикеапмингротьнгротьнгротьнгротьшлбшлбшлбщдющдюзжхэъзжх"
    + std::u32string(10, U' ');

// Works out the line that a click on Button3 should produce from the same seed. The order and
// number of draws are part of the result: one draw more or less shifts each character after it.
// The line has 1 + 58 characters and a period, 60 in all.
std::u32string modelPracticeLine(std::uint64_t seed)
{
    SeededDraws draws;
    draws.reseed(seed);
    auto drawOne = [&] { return practicePool.at(static_cast<std::size_t>(draws.draw(105))); };
    std::u32string line;
    char32_t c = drawOne();
    // At most three further draws, so a line can still start with a space when all four draws give
    // one.
    for (int redraw = 0; redraw < 3 && c == U' '; ++redraw)
        c = drawOne();
    line += c;
    // Empty at first: the character drawn first in the loop is not compared with the line's
    // opening character.
    std::optional<char32_t> previous;
    for (int i = 0; i < 58; ++i) {
        c = drawOne();
        // One new draw and no more, so two equal neighbours remain possible.
        if (previous && c == *previous)
            c = drawOne();
        line += c;
        previous = c;
    }
    return line + U".";
}

// The model needs to tell just these three places apart; the remaining controls count as one.
enum class FocusAt { Edit1, Edit2, Other };

// The English value labels in row order and their Russian twins.
const char* const englishLabels[6] = {"Label1", "Label2", "Label10", "Label3", "Label11", "Label18"};
// Matched by index with the English names. The six values are speed, number of characters, total
// time, mean interval, mean deviation and deviation in percent of the mean.
const char* const russianLabels[6] = {"Label24", "Label23", "Label22", "Label21", "Label20", "Label19"};

struct Model {
    // The trial.
    bool active = false;
    // Copied from the line when a trial starts, so a later change of Edit1 leaves the running
    // trial alone.
    std::u32string ref;
    // Counts from 1 during a trial and names the next expected character. It is 0 before the first
    // trial and equals the length once a trial has ended through a release.
    int nextPos = 0;
    ClockMs lastTime = 0;
    quint64 lastStamp = 0;  // the key event's time stamp at that acceptance; 0: none
    std::vector<double> intervals;  // measured so far, seconds

    // The window.
    std::u32string line;  // Edit1
    // These three starting values are replaced by Run with those of the real form.
    int stripLeft = 8;
    int stripStep = 13;
    int stripStart = 24;
    bool ticked = false;   // chbx1, and so the strip shown
    bool russian = true;   // grbx2 shown
    FocusAt focus = FocusAt::Edit1;
    std::array<std::string, 6> labels;  // English; the Russian ones equal them
    QString memo;
    int urlsOpened = 0;

    // The key filter's held-back release.
    bool pending = false;
    // Stamp and scan code of the held-back release; a press that matches both is a repeat of the
    // held key.
    quint64 pendingTimestamp = 0;
    quint32 pendingScanCode = 0;

    // What the current event did.
    std::string failure;    // message of the error box it must show
    bool completed = false; // a trial ended with figures (the box is emptied)

    // For the run's summary.
    int completions = 0;
    int zeroTotals = 0;
    int zeroMeans = 0;
    int accepted = 0;
    int refused = 0;
    int repeats = 0;
    int heldBackReleases = 0;
    int notForTheBox = 0;  // key events while another control has the focus

    std::string separator;

    int n() const { return static_cast<int>(ref.size()); }

    // Rounds by writing the number with four decimals and reading it back, so a third becomes
    // exactly the number that the text 0.3333 stands for. Writing and reading must use the same
    // separator.
    double round4(long double v) const { return readNumber(fixedText(v, 4, separator), separator); }

    // The first press of any key starts a trial, even one that types nothing, such as Shift. The
    // last time and stamp need no reset, because they are read only after a character of the new
    // trial has been accepted and has set them.
    void keyDown()
    {
        if (active)
            return;
        active = true;
        ref = line;
        nextPos = 1;
        intervals.clear();
    }

    // Returns whether the character is let through to the box.
    // Event time stamps time an interval when both ends have one that fits
    // the clock: not backwards (modulo 2^32), not more than a minute beyond it.
    bool keyPress(char32_t c, ClockMs now, quint64 stamp)
    {
        // Without a trial there is nothing to compare with, so the character passes.
        if (!active)
            return true;
        // The order of the tests protects the index: lines shorter than two characters and
        // positions past the end are ruled out before ref is read. A position past the end means
        // that the line is fully typed and its ending release is still to come.
        if (n() < 2 || nextPos > n() || ref[static_cast<std::size_t>(nextPos - 1)] != c) {
            ++refused;
            return false;
        }
        ++accepted;
        // The first accepted character starts the timing and has no interval of its own.
        if (nextPos > 1) {
            // The distance counts without its sign, so a clock that went back does not give a
            // negative interval.
            std::int64_t ms = now >= lastTime ? now - lastTime : lastTime - now;
            // Subtracting in 32 bits bridges a counter that started again: from 4294967290 to 5
            // the result is 11 ms.
            const std::int64_t stamped = static_cast<std::uint32_t>(stamp - lastStamp);
            // A difference of 2^31 or more is taken as a step backwards. With 100 ms on the clock,
            // a stamped difference of 90 is used, while one of 70,000 exceeds the limit of 60,100
            // and the clock's 100 stay.
            if (stamp != 0 && lastStamp != 0 && stamped < (std::int64_t{1} << 31) && stamped <= ms + 60'000)
                ms = stamped;
            intervals.push_back(static_cast<double>(ms) / 1000.0);
        }
        ++nextPos;
        // Set on acceptance only, so time lost on refused characters becomes part of the next
        // interval.
        lastTime = now;
        lastStamp = stamp;
        if (ticked)
            stripLeft += stripStep;
        return true;
    }

    // A trial ends when a key is released, not when its last character is accepted. The figures
    // are built up step by step, because a failure on the way leaves the labels already filled as
    // they are.
    void keyUp()
    {
        if (n() < 2) {
            // A line too short to measure: the trial ends without figures.
            active = false;
            nextPos = n();
            return;
        }
        // The line is not finished yet. This also catches releases after a finished trial: nextPos
        // was set back to the length, so the figures are not computed a second time.
        if (nextPos <= n())
            return;
        active = false;
        nextPos = n();
        completed = true;
        ++completions;

        // At least 1, since shorter lines have returned above; the divisions by k rely on it.
        const int k = n() - 1;
        double total = 0;
        for (double x : intervals)
            total += x;
        // The mean is rounded before the deviations are taken from it. For three characters with
        // intervals 0.1 and 0.2 s the mean is 0.15, the deviations are 0.05 and -0.05 and their
        // mean size is 0.05. The speed is 3 / 0.3 * 60 = 600.000 and the last label 33.333.
        const double mean = round4(static_cast<long double>(total) / k);
        double absSum = 0;
        QStringList table;
        for (int i = 0; i < k; ++i) {
            const double x = intervals[static_cast<std::size_t>(i)];
            const double d = round4(static_cast<long double>(mean) - x);
            absSum += std::fabs(d);
            // Two lines for an interval: the character it starts from, then the interval and its
            // deviation. The last character of the line starts no interval and so has no entry.
            table << QString::fromUcs4(&ref[static_cast<std::size_t>(i)], 1);
            table << QString::fromStdString(generalText(x, separator) + "  " + generalText(d, separator));
        }
        memo = table.join(QLatin1Char('\n'));
        const double meanDev = round4(static_cast<long double>(absSum) / k);

        // Empties the labels first, so figures of an earlier trial cannot remain beside an error.
        // Count, total and mean deviation do not need a division by a measured time and are filled
        // before either failure can occur.
        labels = {};
        labels[1] = integerText(n());
        labels[2] = generalText(total, separator);
        labels[4] = generalText(meanDev, separator);
        // The speed divides by the total. On this way out speed, mean and percentage stay empty,
        // and the table is already filled.
        if (total == 0) {
            ++zeroTotals;
            failure = "Floating point division by zero";
            return;
        }
        labels[0] = fixedText(static_cast<long double>(n()) / total * 60, 3, separator);
        labels[3] = generalText(mean, separator);
        // Reached when the total is above 0 but the mean rounds to it: 1 ms over 21 intervals is
        // about 0.000048 s, which is 0.0000 to four places. Speed and mean are already shown by
        // then.
        if (mean == 0) {
            ++zeroMeans;
            failure = "Invalid floating point operation";
            return;
        }
        labels[5] = fixedText(static_cast<long double>(meanDev) / mean * 100, 3, separator);
    }

    void deliverPendingRelease()
    {
        if (!pending)
            return;
        // Cleared before the release is handled, so it counts once.
        pending = false;
        ++heldBackReleases;
        keyUp();
    }

    void clr()
    {
        // Sets the focus directly and not through moveFocus(): click() has already moved it to
        // another control, which delivered a held-back release. The line and the trial are left to
        // the caller.
        focus = FocusAt::Edit1;
        labels = {};
        memo.clear();
    }

    // Focus leaving the typing box delivers a held-back release.
    void moveFocus(FocusAt to)
    {
        // Must run before the focus changes, as the release belongs to the box that is being left;
        // it can end a trial and fill the labels.
        if (focus == FocusAt::Edit2 && to != FocusAt::Edit2)
            deliverPendingRelease();
        focus = to;
    }

    // The next characters a right keystroke would type.
    std::u32string expectedAhead() const
    {
        // Outside a trial, or when its line is fully typed, the whole reference line is the
        // answer, since that is what a new trial would expect.
        if (active && n() >= 2 && nextPos <= n())
            return ref.substr(static_cast<std::size_t>(nextPos - 1));
        return line;
    }
};

// Which Qt key and modifiers type a character, and a scan code for it.
struct KeyFor {
    int key;
    int modifiers;
    quint32 scanCode;
};

// Derives key and scan code from the upper-case form, so both cases of a letter count as the same
// key: a and A share key 65 and scan code 9 + 65 = 74. The computed codes run from 9 to 188, which
// keeps them apart from 200 here and 201 for multi-character keys.
KeyFor keyFor(char32_t c)
{
    if (c > 0xFFFF)
        return {Qt::Key_unknown, 0, 200};
    const QChar ch(static_cast<char16_t>(c));
    const bool shifted = ch.isUpper();
    const int key = ch.toUpper().unicode();
    return {key, shifted ? int(Qt::ShiftModifier) : 0, static_cast<quint32>(9 + key % 180)};
}

class Run {
public:
    // Builds the form on clocks, draws and a link opener that the test controls, then takes over
    // from the form those starting values that depend on the font.
    Run()
    {
        FormServices services;
        // These functions hold a pointer to this Run and are called for as long as the form lives,
        // so a Run must stay where it was built.
        services.clock = [this] { return now_; };
        services.seedClock = [this] { return wallMs_; };
        services.draws = std::make_unique<SeededDraws>();
        // Counts the request and opens nothing.
        services.openUrl = [this](const QUrl&) {
            ++urlsOpened_;
            return false;
        };
        form_ = std::make_unique<TForm1>(std::move(services));
        form_->show();
        ready_ = QTest::qWaitForWindowActive(form_.get());
        filter_ = form_->Edit2->findChild<Edit2KeyFilter*>();
        model_.separator = QLocale::system().decimalPoint().toStdString();
        // The step and start of the strip are measured from the font.
        model_.stripStep = form_->strip().geometry().step;
        model_.stripStart = form_->strip().geometry().start;
        model_.stripLeft = form_->Edit3->x();
        for (std::size_t i = 0; i < 6; ++i) {
            englishLabels_[i] = form_->findChild<QLabel*>(QLatin1String(englishLabels[i]));
            russianLabels_[i] = form_->findChild<QLabel*>(QLatin1String(russianLabels[i]));
            ready_ = ready_ && englishLabels_[i] && russianLabels_[i];
        }
    }

    // To be checked before the first apply(), which uses the window, the filter and the labels
    // without testing them.
    bool ready() const { return ready_ && filter_ != nullptr; }
    const Model& model() const { return model_; }

    // Applies one event to the window and the model; returns what differs.
    std::optional<std::string> apply(const Event& e)
    {
        // An exception becomes a difference like the others, so such a stream can be shrunk and
        // reported too.
        try {
            return applyUnguarded(e);
        } catch (const std::exception& error) {
            return std::string("exception: ") + error.what();
        }
    }

private:
    std::optional<std::string> applyUnguarded(const Event& e)
    {
        // These two tell what the current event did and must not survive into the next one.
        model_.failure.clear();
        model_.completed = false;
        // What the typing box should hold afterwards. It stays unset where the model does not
        // predict the text, and the comparison is then skipped.
        std::optional<QString> expectedBox;
        std::optional<std::string> problem;
        switch (e.kind) {
        case Kind::Press: problem = press(e, expectedBox); break;
        case Kind::Release: problem = release(e, expectedBox); break;
        case Kind::Commit: problem = commit(e, expectedBox); break;
        case Kind::Tick:
            now_ += e.amount;
            expectedBox = box()->text();
            break;
        case Kind::Expire:
            expectedBox = box()->text();
            model_.deliverPendingRelease();
            // Delivers the release without waiting for the timer, so the result does not depend on
            // real time.
            filter_->flushPendingRelease();
            if (model_.completed)
                expectedBox = QString();
            break;
        case Kind::Wait:
            expectedBox = box()->text();
            // The model delivers the release at once and the window does so during the wait; they
            // are compared after both are done.
            model_.deliverPendingRelease();
            if (model_.completed)
                expectedBox = QString();
            waitForReleaseTimer();
            break;
        case Kind::Click: problem = click(e, expectedBox); break;
        case Kind::Focus: problem = focus(e, expectedBox); break;
        case Kind::Line:
            expectedBox = box()->text();
            // Neither the trial nor the typing box changes: a running trial goes on with its own
            // copy of the line.
            model_.line = e.text;
            form_->Edit1->setText(toQString(e.text));
            break;
        }
        if (problem)
            return problem;
        // Comes before the comparisons, because the open box takes the activation and with it the
        // focus that they look at.
        if (auto p = handleErrorBox())
            return p;
        if (expectedBox && box()->text() != *expectedBox)
            return "box: Edit2 holds \"" + box()->text().toStdString() + "\", expected \""
                   + expectedBox->toStdString() + "\"";
        if (auto p = compare())
            return p;
        // The counter goes on rising while a release is held back, so the events are processed at
        // the first chance after that.
        if (++sinceEventsProcessed_ >= 128 && !model_.pending) {
            // Paints and deferred deletions; no held-back release can time out.
            sinceEventsProcessed_ = 0;
            QCoreApplication::processEvents();
        }
        return std::nullopt;
    }

    QLineEdit* box() const { return form_->Edit2; }

    // The one place that waits in real time: long enough for the filter's
    // timer to be due, with a last round of events after it.
    static void waitForReleaseTimer()
    {
        QElapsedTimer waited;
        waited.start();
        // The short sleep leaves the processor free between rounds while the timer runs down.
        while (waited.elapsed() <= Edit2KeyFilter::repeatWindowMs + 10) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        QCoreApplication::processEvents();
    }

    QWidget* widget(Target t) const
    {
        TForm1& f = *form_;
        switch (t) {
        case Target::Edit1: return f.Edit1;
        case Target::Edit2: return f.Edit2;
        case Target::Edit3: return f.Edit3;
        case Target::Memo1: return f.Memo1;
        case Target::Memo2: return f.Memo2;
        case Target::Button1: return f.Button1;
        case Target::XPButton1: return f.XPButton1;
        case Target::Button2: return f.Button2;
        case Target::XPButton2: return f.XPButton2;
        case Target::Button3: return f.Button3;
        case Target::Button4: return f.Button4;
        case Target::Button5: return f.Button5;
        case Target::chbx1: return f.chbx1;
        case Target::Label25: return f.Label25;
        }
        return nullptr;
    }

    // Whether the model says a user could reach the control.
    bool reachable(Target t) const
    {
        // XPButton1 and XPButton2 count as reachable only in the Russian panel, and the strip only
        // when it is ticked. Events for a control out of reach are skipped on both sides and
        // change nothing.
        switch (t) {
        case Target::XPButton1:
        case Target::XPButton2: return model_.russian;
        case Target::Edit3: return model_.ticked;
        default: return true;
        }
    }

    struct BoxState {
        QString text;
        int cursor;
        int selectionStart;
        int selectionLength;
    };

    // A snapshot for working out the expected text; it must be taken before the event is sent.
    BoxState boxState() const
    {
        const QLineEdit* b = box();
        return {b->text(), b->cursorPosition(), b->selectionStart(), static_cast<int>(b->selectedText().size())};
    }

    // The box after `inserted` is typed at its caret, over its selection.
    static QString typedInto(BoxState s, const QString& inserted)
    {
        // Works on its own copy of the state. With bc selected in abcd, typing x removes two
        // characters at position 1 and inserts there, giving axd. The selection start is used only
        // when something is selected.
        int at = s.cursor;
        if (s.selectionLength > 0) {
            s.text.remove(s.selectionStart, s.selectionLength);
            at = s.selectionStart;
        }
        return s.text.insert(at, inserted);
    }

    static bool producesCharacter(const Event& e)
    {
        // Tab and Delete can carry text, as some platforms send them, yet they move the focus or
        // edit instead of typing. Backspace, Return and Escape with their control characters do
        // pass through the trial like typed ones.
        return e.key != Qt::Key_Tab && e.key != Qt::Key_Backtab && e.key != Qt::Key_Delete && !e.text.empty();
    }

    // Runs each character through the model; returns the ones let through.
    QString filterCharacters(const std::u32string& text, quint64 stamp, bool& allThrough)
    {
        QString through;
        // The characters are judged one after another. Two accepted from one key share the clock
        // time and the stamp, so the interval between them is 0.
        for (char32_t c : text) {
            if (model_.keyPress(c, now_, stamp))
                through += QString::fromUcs4(&c, 1);
            else
                allThrough = false;
        }
        return through;
    }

    void sendKey(const Event& e)
    {
        QKeyEvent event(e.kind == Kind::Press ? QEvent::KeyPress : QEvent::KeyRelease, e.key,
                        Qt::KeyboardModifiers(e.modifiers), e.scanCode, 0, 0, toQString(e.text), e.autoRepeat);
        // Has to be set before sending, since the filter compares it. The event is handled before
        // sendEvent returns, so the window is ready to be looked at.
        event.setTimestamp(e.timestamp);
        QApplication::sendEvent(box(), &event);
    }

    std::optional<std::string> press(const Event& e, std::optional<QString>& expectedBox)
    {
        // The event is counted but not sent, so keys meant for other controls do not change them.
        if (model_.focus != FocusAt::Edit2) {
            ++model_.notForTheBox;  // the key goes to another control
            return std::nullopt;
        }
        BoxState before = boxState();

        // Settles the held-back release first. A press with the same non-zero stamp and the same
        // scan code is a repeat and cancels it; otherwise the release is delivered and may end the
        // trial before this press is looked at.
        if (model_.pending) {
            const bool repeat = model_.pendingTimestamp != 0 && e.timestamp == model_.pendingTimestamp
                                && e.scanCode == model_.pendingScanCode;
            if (repeat) {
                model_.pending = false;
                ++model_.repeats;
            }
            else
                model_.deliverPendingRelease();
        }
        // The delivered release ended a trial and emptied the box, so the new character goes into
        // an empty box and not into the text seen above.
        if (model_.completed)
            before = {QString(), 0, 0, 0};
        // After the release on purpose: if that ended a trial, this press starts the next one.
        model_.keyDown();

        if (producesCharacter(e)) {
            bool allThrough = true;
            // A key with several characters can be accepted in part: aXb with X refused leaves ab
            // to be inserted in one go.
            const QString through = filterCharacters(e.text, e.timestamp, allThrough);
            // A key refused outright never reaches the box.
            expectedBox = through.isEmpty() ? before.text : typedInto(before, through);
        } else {
            switch (e.key) {
            case Qt::Key_Tab:
                // Moved in the model before the key is sent; the keyDown() above has already
                // started a trial, as it does for other keys.
                model_.moveFocus(FocusAt::Other);  // to Memo2
                expectedBox = before.text;
                break;
            case Qt::Key_Backtab:
                model_.moveFocus(FocusAt::Edit1);
                expectedBox = before.text;
                break;
            case Qt::Key_Delete:
                // The text is predicted for a selection and for a caret at the end. In the middle
                // it is left open and not compared.
                if (before.selectionLength > 0)
                    expectedBox = typedInto(before, QString());
                else if (before.cursor == before.text.size())
                    expectedBox = before.text;
                break;
            case Qt::Key_V:
            case Qt::Key_Z: break;  // paste and undo edit the box on their own
            default: expectedBox = before.text;
            }
        }
        sendKey(e);

        // compare() does not tell the other controls apart, so the place that Tab leads to is
        // checked here.
        if (e.key == Qt::Key_Tab && QApplication::focusWidget() != form_->Memo2)
            return std::string("focus: Tab from the typing box went to ") + focusName();
        return std::nullopt;
    }

    std::optional<std::string> release(const Event& e, std::optional<QString>& expectedBox)
    {
        if (model_.focus != FocusAt::Edit2) {
            ++model_.notForTheBox;
            return std::nullopt;
        }
        expectedBox = box()->text();
        // Releases marked as auto-repeat are ignored altogether and do not disturb one already
        // held back.
        if (!e.autoRepeat) {
            // One release can be held at a time, so an earlier one is delivered before this one
            // takes its place. The delivery may end a trial, and the new release then finds it
            // ended.
            model_.deliverPendingRelease();
            // Without a stamp a repeat could not be recognised, so there is nothing to wait for.
            if (e.timestamp == 0) {
                model_.keyUp();
            } else {
                model_.pending = true;
                model_.pendingTimestamp = e.timestamp;
                model_.pendingScanCode = e.scanCode;
            }
        }
        if (model_.completed)
            expectedBox = QString();
        sendKey(e);
        return std::nullopt;
    }

    std::optional<std::string> commit(const Event& e, std::optional<QString>& expectedBox)
    {
        if (model_.focus != FocusAt::Edit2) {
            ++model_.notForTheBox;
            return std::nullopt;
        }
        const BoxState before = boxState();
        // An empty commit neither starts a trial nor changes the text.
        if (!e.text.empty()) {
            model_.keyDown();
            bool allThrough = true;
            // An input-method commit has no key event behind it, so stamp 0 is passed and the
            // interval comes from the clock. A commit that completes the line leaves the trial
            // running until a key release arrives.
            const QString through = filterCharacters(e.text, 0, allThrough);
            expectedBox = through.isEmpty() ? before.text : typedInto(before, through);
        } else {
            expectedBox = before.text;
        }
        QInputMethodEvent event;
        event.setCommitString(toQString(e.text));
        QApplication::sendEvent(box(), &event);
        return std::nullopt;
    }

    std::optional<std::string> click(const Event& e, std::optional<QString>& expectedBox)
    {
        if (!reachable(e.target))
            return std::nullopt;
        // Read before the click. A completion caused by the focus leaving, and two of the buttons,
        // replace it with an empty text below.
        expectedBox = box()->text();
        // The mouse press gives a button the focus before its click runs.
        if (e.target != Target::Label25)
            model_.moveFocus(FocusAt::Other);
        if (model_.completed)
            expectedBox = QString();

        bool selectsTypingBox = false;
        switch (e.target) {
        case Target::Button1:
        case Target::XPButton1:
            model_.line.clear();
            expectedBox = QString();
            // Stops the trial but keeps its text and position; compare() expects the same of the
            // form.
            model_.active = false;
            model_.clr();
            break;
        case Target::Button2:
            model_.russian = true;
            model_.clr();
            break;
        case Target::XPButton2:
            model_.russian = false;
            model_.clr();
            break;
        case Target::Button3:
            // Computed from the seed that the event carries, the one the form reads through its
            // seed clock.
            model_.line = modelPracticeLine(static_cast<std::uint64_t>(e.amount));
            model_.stripLeft = model_.stripStart;
            expectedBox = QString();
            // A running trial is not stopped here: it keeps expecting the old line until it ends.
            model_.moveFocus(FocusAt::Edit2);
            break;
        case Target::Button4:
            model_.stripLeft += model_.stripStep;
            model_.moveFocus(FocusAt::Edit2);
            selectsTypingBox = true;
            break;
        case Target::Button5:
            model_.stripLeft -= model_.stripStep;
            model_.moveFocus(FocusAt::Edit2);
            selectsTypingBox = true;
            break;
        case Target::chbx1:
            model_.ticked = !model_.ticked;
            model_.moveFocus(FocusAt::Edit2);
            selectsTypingBox = true;
            break;
        case Target::Label25: ++model_.urlsOpened; break;
        // Reached only if the generator names a control without a case above; reported as a
        // difference so that it is noticed.
        default: return "generator: no click on " + std::string(targetNames[static_cast<int>(e.target)]);
        }

        // Set before the click, because the form reads its seed clock while handling it.
        wallMs_ = static_cast<std::uint64_t>(e.amount);
        QWidget* w = widget(e.target);
        // A check box toggles only on its indicator or text.
        const QPoint at = e.target == Target::chbx1 ? QPoint(6, w->height() / 2) : QPoint();
        QTest::mouseClick(w, Qt::LeftButton, {}, at);

        // Looks at the selection directly after the click; comparing text and focus would not show
        // a missing one.
        if (e.target != Target::Label25 && model_.focus == FocusAt::Edit1 && !selectedWhole(form_->Edit1))
            return std::string("selection: Edit1 got the focus from ") + targetNames[static_cast<int>(e.target)]
                   + " without its text selected";
        if (selectsTypingBox && !selectedWhole(box()))
            return std::string("selection: Edit2 got the focus from ") + targetNames[static_cast<int>(e.target)]
                   + " without its text selected";
        return std::nullopt;
    }

    std::optional<std::string> focus(const Event& e, std::optional<QString>& expectedBox)
    {
        if (!reachable(e.target))
            return std::nullopt;
        expectedBox = box()->text();
        const FocusAt to = e.target == Target::Edit2 ? FocusAt::Edit2
                           : e.target == Target::Edit1 ? FocusAt::Edit1
                                                       : FocusAt::Other;
        // Asked before the model's focus moves; a box that already has the focus gets no focus
        // event and keeps its selection as it is.
        const bool focusIn = to == FocusAt::Edit2 && model_.focus != FocusAt::Edit2;
        model_.moveFocus(to);
        if (model_.completed)
            expectedBox = QString();
        widget(e.target)->setFocus(e.reason);
        // Focus given by the mouse is left out, since a click places the caret instead of
        // selecting.
        if (focusIn && e.reason != Qt::MouseFocusReason && !selectedWhole(box()))
            return std::string("selection: Edit2 got the focus without its text selected");
        return std::nullopt;
    }

    static bool selectedWhole(const QLineEdit* edit)
    {
        // An empty field has nothing to select and counts as selected.
        return edit->text().isEmpty() || edit->selectedText() == edit->text();
    }

    std::string focusName() const
    {
        const QWidget* w = QApplication::focusWidget();
        return w ? w->objectName().toStdString() : std::string("nothing");
    }

    // The error box of a failed completion is closed at once. Showing it
    // takes the activation from the window, so a held-back release is
    // delivered, and the typing box selects its text when the window is
    // active again.
    std::optional<std::string> handleErrorBox()
    {
        // Looks among the form's own children only, so that a box nested deeper is not taken for
        // it.
        auto* errorBox = form_->findChild<QMessageBox*>(QStringLiteral("errorBox"), Qt::FindDirectChildrenOnly);
        // A box that nobody expected is a difference as well, so this runs after each event.
        if (model_.failure.empty()) {
            if (errorBox)
                return "error box: shown with \"" + errorBox->text().toStdString() + "\", none expected";
            return std::nullopt;
        }
        if (!errorBox)
            return "error box: none shown, expected \"" + model_.failure + "\"";
        if (errorBox->text().toStdString() != model_.failure || errorBox->icon() != QMessageBox::Critical)
            return "error box: says \"" + errorBox->text().toStdString() + "\", expected \"" + model_.failure + "\"";

        const QString boxBefore = box()->text();
        const bool typingBoxFocused = model_.focus == FocusAt::Edit2;
        // Lets the change of activation take its effect before the box is deleted.
        QCoreApplication::processEvents();
        delete errorBox;
        // The activation may need several rounds of events; after twenty the stream counts as
        // failed instead of hanging.
        for (int i = 0; i < 20 && !form_->isActiveWindow(); ++i) {
            form_->activateWindow();
            QCoreApplication::processEvents();
        }
        if (!form_->isActiveWindow())
            return std::string("window: not active again after the error box");
        if (typingBoxFocused) {
            // Emptied so that a new message after the delivery can only come from a second
            // completion. A release can still be held here, because release() may end a trial with
            // one release and then hold back the next.
            model_.failure.clear();
            model_.deliverPendingRelease();
            if (!model_.failure.empty())
                return std::string("model: a second completion behind the error box");
            if (!selectedWhole(box()))
                return std::string("selection: Edit2 back in an active window without its text selected");
        }
        if (box()->text() != boxBefore)
            return std::string("box: changed while the error box was closed");
        return std::nullopt;
    }

    // Returns the first difference found, starting with the trial's state and going on to the
    // widgets. The word before the colon is what shrink() compares, so messages about the same
    // thing should begin alike.
    std::optional<std::string> compare() const
    {
        const TForm1& f = *form_;
        const Model& m = model_;
        const TypingTrial& t = f.trial();
        if (bool(t.Active) != m.active)
            return "trial: Active is " + std::to_string(int(t.Active)) + ", expected " + std::to_string(int(m.active));
        if (t.NextPos != m.nextPos)
            return "trial: NextPos is " + std::to_string(t.NextPos) + ", expected " + std::to_string(m.nextPos);
        if (t.RefText != m.ref)
            return "trial: RefText is " + quoted(t.RefText) + ", expected " + quoted(m.ref);
        if (t.RefLength != m.n())
            return "trial: RefLength is " + std::to_string(t.RefLength);
        // Until a character of this trial is accepted, the stored time is left over from earlier
        // and says nothing.
        if (m.nextPos > 1 && t.LastTime != m.lastTime)
            return "trial: LastTime is " + std::to_string(t.LastTime) + ", expected " + std::to_string(m.lastTime);
        // The form's list may be longer than the measured part, so only a shorter one is wrong;
        // the loop below compares the measured intervals.
        if (t.Intervals.size() < m.intervals.size())
            return "trial: only " + std::to_string(t.Intervals.size()) + " intervals";
        for (std::size_t i = 0; i < m.intervals.size(); ++i)
            if (t.Intervals[i] != m.intervals[i])
                return "trial: interval " + std::to_string(i + 1) + " is " + std::to_string(t.Intervals[i])
                       + ", expected " + std::to_string(m.intervals[i]);

        if (toU32(f.Edit1->text()) != m.line)
            return "line: Edit1 holds " + quoted(toU32(f.Edit1->text())) + ", expected " + quoted(m.line);
        if (f.Edit3->x() != m.stripLeft)
            return "strip: at " + std::to_string(f.Edit3->x()) + ", expected " + std::to_string(m.stripLeft);
        // The tick and the visibility must each agree with the model, so a box that is ticked
        // without showing the strip is found too.
        if (f.Edit3->isHidden() == m.ticked || f.chbx1->isChecked() != m.ticked)
            return std::string("strip: shown ") + (f.Edit3->isHidden() ? "no" : "yes") + ", ticked "
                   + (f.chbx1->isChecked() ? "yes" : "no") + ", expected " + (m.ticked ? "both" : "neither");
        // grbx1 must stay shown in both languages; the language shows in grbx2 alone.
        if (f.grbx2->isHidden() == m.russian || f.grbx1->isHidden())
            return std::string("panel: ") + (f.grbx2->isHidden() ? "English" : "Russian") + " shown, expected "
                   + (m.russian ? "Russian" : "English");

        // Both languages must hold the same text, whichever panel is shown.
        for (int i = 0; i < 6; ++i) {
            const QString expected = QString::fromStdString(m.labels[static_cast<std::size_t>(i)]);
            const QLabel* english = englishLabels_[static_cast<std::size_t>(i)];
            const QLabel* russian = russianLabels_[static_cast<std::size_t>(i)];
            if (english->text() != expected)
                return std::string("labels: ") + englishLabels[i] + " reads \"" + english->text().toStdString()
                       + "\", expected \"" + expected.toStdString() + "\"";
            if (russian->text() != expected)
                return std::string("labels: ") + russianLabels[i] + " reads \"" + russian->text().toStdString()
                       + "\", expected \"" + expected.toStdString() + "\"";
        }
        if (f.Memo1->toPlainText() != m.memo)
            return "table: Memo1 holds \"" + f.Memo1->toPlainText().toStdString() + "\", expected \""
                   + m.memo.toStdString() + "\"";

        const QWidget* focused = QApplication::focusWidget();
        // For Edit1 and Edit2 the exact control is required. For the remaining places it is enough
        // that the typing box does not have the focus.
        if ((focused == f.Edit2) != (m.focus == FocusAt::Edit2)
            || (m.focus == FocusAt::Edit1 && focused != f.Edit1))
            return "focus: on " + focusName() + ", expected "
                   + (m.focus == FocusAt::Edit2 ? "Edit2" : m.focus == FocusAt::Edit1 ? "Edit1" : "another control");
        if (urlsOpened_ != m.urlsOpened)
            return "link: " + std::to_string(urlsOpened_) + " pages opened, expected " + std::to_string(m.urlsOpened);
        return std::nullopt;
    }

    // A fixed start, moved only by Tick events, so a replay measures the same intervals.
    ClockMs now_ = 5'000'000;
    std::uint64_t wallMs_ = 0;
    int urlsOpened_ = 0;
    // Declared after the clocks and the counter, so it is destroyed before them and its functions
    // do not outlive what they read.
    std::unique_ptr<TForm1> form_;
    // Found among the typing box's children, so it belongs to the form and must not be used after
    // it.
    Edit2KeyFilter* filter_ = nullptr;
    std::array<QLabel*, 6> englishLabels_{};
    std::array<QLabel*, 6> russianLabels_{};
    bool ready_ = false;
    Model model_;
    int sinceEventsProcessed_ = 0;
};

// Produces the next few events from the model's state, so that right
// characters, completions and failures come often enough.
class Generator {
public:
    explicit Generator(std::uint64_t seed) : state_(seed) {}

    // The events are planned from the state at the time of the call and do not see each other's
    // effects. Some may no longer fit when their turn comes; Run takes them as they are, which
    // brings in unusual orders.
    std::vector<Event> next(const Model& m)
    {
        std::vector<Event> out;
        // Real waiting is slow, so it comes once in about 400 calls and only while a release is
        // held. It is returned alone, so nothing settles the release before the wait.
        if (m.pending && below(400) == 0) {
            out.push_back(eventOf(Kind::Wait));
            return out;
        }
        // Key events count only with the focus in the typing box, so it is brought back more often
        // than not.
        if (m.focus != FocusAt::Edit2 && chance(0.6))
            out.push_back(focusEvent(Target::Edit2, chance(0.7) ? Qt::MouseFocusReason : Qt::OtherFocusReason));

        // The bounds are thousandths: 300 in 1000 calls type right characters, the next 70 a wrong
        // one, and the 200 from 800 up click a control.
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

private:
    // Quick sends stamp 0, so the release acts at once. Timestamped leaves the release held until
    // a later event settles it. Expiring adds the event that delivers it.
    enum class Style { Quick, Timestamped, Expiring };

    std::uint64_t nextRandom()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // From 0 to n - 1; n must be above 0.
    int below(int n) { return static_cast<int>(nextRandom() % static_cast<std::uint64_t>(n)); }
    // Takes the top 53 bits, as many as a double holds exactly, and scales them to the range from
    // 0 up to but not including 1.
    bool chance(double p) { return static_cast<double>(nextRandom() >> 11) * 0x1.0p-53 < p; }

    Style pickStyle()
    {
        const int r = below(10);
        return r < 5 ? Style::Quick : r < 9 ? Style::Timestamped : Style::Expiring;
    }

    static Event tickEvent(std::int64_t ms)
    {
        Event e = eventOf(Kind::Tick);
        e.amount = ms;
        return e;
    }

    std::int64_t tickAmount()
    {
        // A fifth of the steps are 0. Most others are a typist's pauses below 400 ms, and a few
        // last seconds, 1 to 31 hours, or 100 hours and more. The stamps do not follow these
        // jumps, so after a long step an interval with stamps at both ends differs clearly from
        // the clock's.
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
        return std::int64_t(3'600'000) * (100 + below(200)) + below(1000);     // days
    }

    void tick(std::vector<Event>& out) { out.push_back(tickEvent(tickAmount())); }

    static Event keyEvent(Kind kind, int key, int modifiers, std::u32string text, quint64 ts, quint32 scan,
                          bool autoRepeat = false)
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

    // One keystroke: press, release, and the clock moves on; by `tickAfter`
    // alone if it is given. A text of several characters is what a key of
    // some layouts or a compose sequence types at once.
    void stroke(std::vector<Event>& out, const std::u32string& text, Style style,
                std::optional<std::int64_t> tickAfter = std::nullopt)
    {
        // A text of several characters belongs to no single key, so it gets the unknown key and a
        // scan code of its own.
        const KeyFor k = text.size() == 1 ? keyFor(text[0]) : KeyFor{Qt::Key_unknown, 0, 201};
        const quint64 ts = style == Style::Quick ? 0 : pressTimestamp();
        out.push_back(keyEvent(Kind::Press, k.key, k.modifiers, text, ts, k.scanCode));
        // With a fixed step the clock must not move in between, or the frozen trials would have a
        // total above 0.
        if (!tickAfter && chance(0.3))
            tick(out);
        // Advanced by at least 1, so the release is later than its press in server time too.
        const quint64 releaseTs = style == Style::Quick ? 0 : (serverTime_ += 1 + below(150));
        out.push_back(keyEvent(Kind::Release, k.key, k.modifiers, text, releaseTs, k.scanCode));
        if (style == Style::Expiring)
            out.push_back(eventOf(Kind::Expire));
        out.push_back(tickEvent(tickAfter ? *tickAfter : tickAmount()));
    }

    void stroke(std::vector<Event>& out, char32_t c, Style style,
                std::optional<std::int64_t> tickAfter = std::nullopt)
    {
        stroke(out, std::u32string(1, c), style, tickAfter);
    }

    // Now and then a press in the same server millisecond as the release
    // before it: a repeat only if it is the same key.
    quint64 pressTimestamp() { return chance(0.1) ? serverTime_ : (serverTime_ += 1 + below(200)); }

    void typeRight(const Model& m, std::vector<Event>& out, int count)
    {
        // Read once and then indexed, because the model does not move until the events are
        // applied.
        const std::u32string ahead = m.expectedAhead();
        for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
            // From abc this can make one key type ab, or aXb with a random X between. The extra
            // step of i skips the second character, which is already typed.
            if (i + 1 < ahead.size() && chance(0.04)) {
                // Two right characters from one key, perhaps a wrong one between.
                std::u32string text = ahead.substr(i, 1);
                if (chance(0.4))
                    text += randomCharacter();
                stroke(out, text + ahead[i + 1], pickStyle());
                ++i;
            } else {
                // Past the end of the expected text random characters follow, which tests typing
                // on after a complete line.
                stroke(out, i < ahead.size() ? ahead[i] : randomCharacter(), pickStyle());
            }
        }
    }

    // Types the rest of the line without the clock moving, but perhaps once:
    // the way to a total time or a mean interval of 0.
    void burst(const Model& m, std::vector<Event>& out)
    {
        const std::u32string ahead = m.expectedAhead();
        // The drawn index can equal the length, and SIZE_MAX is no index at all; in both cases the
        // clock does not move.
        const std::size_t oneMs = chance(0.4) ? static_cast<std::size_t>(below(int(ahead.size()) + 1)) : SIZE_MAX;
        for (std::size_t i = 0; i < ahead.size(); ++i)
            stroke(out, ahead[i], chance(0.7) ? Style::Quick : Style::Timestamped, i == oneMs ? 1 : 0);
    }

    // A whole new trial while the clock stands still, but perhaps for one
    // millisecond: a total time of 0, or, over more than 20 intervals, a mean
    // interval that rounds to 0.
    void frozenTrial(const Model& m, std::vector<Event>& out)
    {
        // A running trial would go on with its old text and ignore a new line, so its rest is
        // typed out instead.
        if (m.active) {
            burst(m, out);
            return;
        }
        Event line = eventOf(Kind::Line);
        // Short lines have 2 to 4 characters and long ones 21 to 45. The long ones let a single
        // millisecond disappear when the mean is rounded.
        const int length = chance(0.4) ? 2 + below(3) : 21 + below(25);
        for (int i = 0; i < length; ++i)
            line.text += randomCharacter();
        out.push_back(line);
        if (m.focus != FocusAt::Edit2)
            out.push_back(focusEvent(Target::Edit2, Qt::MouseFocusReason));
        // From 1 upwards, so the millisecond falls between two accepted characters and enters the
        // total; before the first character it would not count.
        const std::size_t oneMs = chance(0.6) ? static_cast<std::size_t>(1 + below(length - 1)) : SIZE_MAX;
        for (std::size_t i = 0; i < line.text.size(); ++i) {
            if (i == oneMs)
                out.push_back(tickEvent(1));
            stroke(out, line.text[i], Style::Quick, 0);
        }
    }

    char32_t randomCharacter()
    {
        static const std::u32string alphabet =
            U"abcxyzABCXYZ0 19.,;-абвгджзийклмнопрстуфхцчшщъыьэюяёАБЖЁЯ";
        // One character in a hundred lies outside the 16-bit range: two units in a QString but one
        // in the trial's text.
        if (chance(0.01))
            return U'\U0001F600';
        return alphabet[static_cast<std::size_t>(below(int(alphabet.size())))];
    }

    // Picks a character that is probably wrong. The last resort is a random draw, which can hit
    // the right one by chance.
    char32_t wrongCharacter(const Model& m)
    {
        const std::u32string ahead = m.expectedAhead();
        if (!ahead.empty() && chance(0.3)) {
            // A QChar holds 16 bits, so a larger character is replaced with x before its case is
            // changed.
            const QChar c(static_cast<char16_t>(ahead[0] > 0xFFFF ? U'x' : ahead[0]));
            const char32_t other = c.isUpper() ? c.toLower().unicode() : c.toUpper().unicode();
            // Digits, signs and spaces have no other case; they come back unchanged and fall
            // through.
            if (other != ahead[0])
                return other;  // the other case of the right letter
        }
        if (!ahead.empty() && ahead[0] != U' ' && chance(0.1))
            return U' ';
        return randomCharacter();
    }

    std::u32string randomLine()
    {
        const int r = below(100);
        const int length = r < 10 ? 0 : r < 20 ? 1 : r < 40 ? 2 : r < 75 ? 3 + below(4) : r < 96 ? 7 + below(14)
                                                                                       : 21 + below(60);
        std::u32string line;
        const bool twoLetters = chance(0.2);  // repeats, for held keys
        for (int i = 0; i < length; ++i)
            line += twoLetters ? (chance(0.5) ? U'a' : U'b') : randomCharacter();
        if (length > 0 && chance(0.15))
            line[static_cast<std::size_t>(below(length))] = U'\U0001F600';
        return line;
    }

    Event lineEvent()
    {
        Event e = eventOf(Kind::Line);
        e.text = randomLine();
        return e;
    }

    void controlKey(std::vector<Event>& out)
    {
        struct Control {
            int key;
            int modifiers;
            const char32_t* text;
        };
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
        };
        const Control& c = controls[below(int(std::size(controls)))];
        const Style style = pickStyle();
        const quint64 ts = style == Style::Quick ? 0 : (serverTime_ += 1 + below(200));
        const quint32 scan = static_cast<quint32>(9 + c.key % 180);
        out.push_back(keyEvent(Kind::Press, c.key, c.modifiers, c.text, ts, scan));
        // In the remaining cases the release is missing, as when it goes to another window.
        if (chance(0.85)) {
            const quint64 releaseTs = style == Style::Quick ? 0 : (serverTime_ += 1 + below(150));
            out.push_back(keyEvent(Kind::Release, c.key, c.modifiers, c.text, releaseTs, scan));
        }
        tick(out);
    }

    // A held key: X11 repeats it as release + press pairs with one timestamp
    // and scan code, some marked as auto-repeat, then one real release.
    void heldKey(const Model& m, std::vector<Event>& out)
    {
        // The held character is usually the expected one, so that its repeats are accepted or
        // refused by what the line expects next.
        const std::u32string ahead = m.expectedAhead();
        const char32_t c = !ahead.empty() && chance(0.7) ? ahead[0] : randomCharacter();
        const KeyFor k = keyFor(c);
        const std::u32string text(1, c);
        const bool timestamps = chance(0.75);
        quint64 ts = timestamps ? (serverTime_ += 1 + below(200)) : 0;
        out.push_back(keyEvent(Kind::Press, k.key, k.modifiers, text, ts, k.scanCode));
        out.push_back(tickEvent(300 + below(400)));
        const int repeats = 1 + below(10);
        for (int i = 0; i < repeats; ++i) {
            if (timestamps) {
                // One stamp for the release and the press after it: that is how the filter knows a
                // repeat. The flag is set at random, since the stamps alone have to be enough.
                ts = (serverTime_ += 40);
                out.push_back(keyEvent(Kind::Release, k.key, k.modifiers, text, ts, k.scanCode, chance(0.3)));
                out.push_back(keyEvent(Kind::Press, k.key, k.modifiers, text, ts, k.scanCode, chance(0.5)));
            } else {
                // Without stamps the auto-repeat flag is the only sign of a repeat, so here it is
                // set on both.
                out.push_back(keyEvent(Kind::Release, k.key, k.modifiers, text, 0, k.scanCode, true));
                out.push_back(keyEvent(Kind::Press, k.key, k.modifiers, text, 0, k.scanCode, true));
            }
            out.push_back(tickEvent(below(3) == 0 ? 0 : 30 + below(20)));
        }
        // Later than the last repeat, so this release is held back as a real one.
        const quint64 releaseTs = timestamps ? (serverTime_ += 40 + below(300)) : 0;
        out.push_back(keyEvent(Kind::Release, k.key, k.modifiers, text, releaseTs, k.scanCode));
        tick(out);
    }

    // Press a, press b, release a, release b.
    void overlap(const Model& m, std::vector<Event>& out)
    {
        // At the end of a line the release of a already ends the trial, since b is accepted by
        // then; the release of b then finds no trial to end.
        const std::u32string ahead = m.expectedAhead();
        const char32_t a = !ahead.empty() ? ahead[0] : randomCharacter();
        const char32_t b = ahead.size() > 1 && chance(0.7) ? ahead[1] : randomCharacter();
        const KeyFor ka = keyFor(a), kb = keyFor(b);
        const bool timestamps = chance(0.6);
        // Each call moves the server time on. The calls stand in separate statements, so their
        // order is fixed.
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

    void commit(const Model& m, std::vector<Event>& out)
    {
        const std::u32string ahead = m.expectedAhead();
        Event e = eventOf(Kind::Commit);
        const int r = below(10);
        if (r == 0) {
            // an empty commit: composing was abandoned
        } else if (r < 7) {
            // One to three right characters at once, fewer if the line ends sooner.
            e.text = ahead.substr(0, static_cast<std::size_t>(1 + below(3)));
        } else {
            // A right character, a random one and the next right one. The start is limited to the
            // size because substr throws when it lies beyond the end, as 1 would for an empty
            // text.
            e.text = ahead.substr(0, 1) + randomCharacter() + ahead.substr(std::min<std::size_t>(1, ahead.size()), 1);
        }
        out.push_back(e);
        tick(out);
    }

    Target randomFocusTarget()
    {
        // Edit2 stands here twice and is drawn twice as often as the others.
        static const Target targets[] = {Target::Edit1, Target::Edit2, Target::Edit2, Target::Edit3,
                                         Target::Memo1, Target::Memo2, Target::Button1, Target::XPButton2,
                                         Target::Button3, Target::chbx1};
        return targets[below(int(std::size(targets)))];
    }

    Qt::FocusReason randomReason()
    {
        const int r = below(3);
        return r == 0 ? Qt::MouseFocusReason : r == 1 ? Qt::TabFocusReason : Qt::OtherFocusReason;
    }

    static Event focusEvent(Target t, Qt::FocusReason reason)
    {
        Event e = eventOf(Kind::Focus);
        e.target = t;
        e.reason = reason;
        return e;
    }

    Event clickEvent()
    {
        // Repeated names raise a control's share: chbx1 has 3 of 16. Run::click() needs a case for
        // each target listed here.
        static const Target targets[] = {
            Target::Button1, Target::XPButton1, Target::Button2, Target::Button2, Target::XPButton2,
            Target::XPButton2, Target::Button3, Target::Button3, Target::Button4,
            Target::Button4, Target::Button5, Target::Button5, Target::chbx1, Target::chbx1,
            Target::chbx1, Target::Label25,
        };
        Event e = eventOf(Kind::Click);
        e.target = targets[below(int(std::size(targets)))];
        // Only this button uses the amount, as its seed. The shift leaves 44 bits, which stay
        // positive in the signed field.
        if (e.target == Target::Button3)
            e.amount = static_cast<std::int64_t>(nextRandom() >> 20);
        return e;
    }

    std::uint64_t state_;
    // Starts above 0 because stamp 0 means that an event has none.
    quint64 serverTime_ = 1000;
};

struct Failure {
    std::size_t index;  // of the event after which the window differed
    std::string what;
};

std::string category(const std::string& what)
{
    // Without a colon find() gives npos and the whole text is the category. Numbers and texts
    // after the colon may differ between two streams that fail in the same way.
    return what.substr(0, what.find(':'));
}

std::optional<Failure> replay(const std::vector<Event>& events)
{
    // A new window and model each time, so nothing is left over from the stream before.
    Run run;
    if (!run.ready())
        return Failure{0, "window: not active"};
    for (std::size_t i = 0; i < events.size(); ++i)
        if (std::optional<std::string> what = run.apply(events[i]))
            return Failure{i, *what};
    return std::nullopt;
}

// Delta debugging: drops chunks of the stream while the same kind of
// difference still shows, within a time budget.
std::vector<Event> shrink(std::vector<Event> events, const std::string& kind, qint64 budgetMs)
{
    // Expects a stream that already fails. Each candidate is replayed from its start, so the
    // budget is checked between replays and can be exceeded by the last one.
    QElapsedTimer clock;
    clock.start();
    std::size_t parts = 2;
    while (events.size() >= 2 && clock.elapsed() < budgetMs) {
        // Rounded up, so the parts cover the stream: 10 events in 3 parts give chunks of 4, 4 and
        // 2.
        const std::size_t chunk = (events.size() + parts - 1) / parts;
        bool removed = false;
        for (std::size_t start = 0; start < events.size() && clock.elapsed() < budgetMs; start += chunk) {
            std::vector<Event> candidate(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(start));
            candidate.insert(candidate.end(),
                             events.begin() + static_cast<std::ptrdiff_t>(std::min(start + chunk, events.size())),
                             events.end());
            const std::optional<Failure> f = replay(candidate);
            // Another category would be a different fault, and shrinking towards it would lose the
            // one that was found.
            if (f && category(f->what) == kind) {
                // Events after the failing one played no part, so they go as well; the stream can
                // thus shrink by more than the chunk.
                candidate.resize(f->index + 1);
                events = std::move(candidate);
                parts = std::max<std::size_t>(parts - 1, 2);
                removed = true;
                break;
            }
        }
        if (!removed) {
            // With as many parts as events the chunks hold one event each, and none of them could
            // be left out.
            if (parts >= events.size())
                break;
            parts = std::min(parts * 2, events.size());
        }
    }
    return events;
}

std::string listing(const std::vector<Event>& events)
{
    std::string s;
    for (std::size_t i = 0; i < events.size(); ++i)
        s += "  #" + std::to_string(i) + " " + describe(events[i]) + "\n";
    return s;
}

std::vector<std::uint64_t> seedsFromEnvironment()
{
    const QByteArray value = qgetenv("TASTORO_MODEL_SEED");
    std::vector<std::uint64_t> seeds;
    // Parts that are not numbers are passed over, so "1, x, 7" gives 1 and 7. An unset or empty
    // variable gives no number at all and leads to the default below.
    for (const QByteArray& part : value.split(',')) {
        bool ok = false;
        const std::uint64_t seed = part.trimmed().toULongLong(&ok);
        if (ok)
            seeds.push_back(seed);
    }
    if (seeds.empty())
        seeds.push_back(20240601);
    return seeds;
}

qint64 numberFromEnvironment(const char* name, qint64 fallback)
{
    bool ok = false;
    const qint64 value = qEnvironmentVariable(name).toLongLong(&ok);
    // An unset variable, other text and negative numbers give the fallback. 0 is taken as a value:
    // with no shrinking time the stream is reported unshortened.
    return ok && value >= 0 ? value : fallback;
}

// The handler that was active before the test installed its own. Other messages are passed on to
// it, and it is put back at the end.
QtMessageHandler testlibHandler = nullptr;

// The offscreen platform warns each time the error box is shown.
void withoutSizeHintWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("propagateSizeHints")))
        return;
    testlibHandler(type, context, message);
}

}  // namespace

class WindowModelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testlibHandler = qInstallMessageHandler(withoutSizeHintWarnings); }
    void cleanupTestCase() { qInstallMessageHandler(testlibHandler); }

    // Closing the window takes the focus from the typing box while the
    // window is being destroyed; a release still held back then must not
    // reach its handlers (a sanitizer build reports it if it does).
    void windowGoesWithAReleaseHeldBack()
    {
        // Held by pointer so that the test can decide when the window is destroyed.
        auto run = std::make_unique<Run>();
        QVERIFY(run->ready());
        Event focus = eventOf(Kind::Focus);
        focus.target = Target::Edit2;
        Event release = eventOf(Kind::Release);
        release.key = Qt::Key_A;
        release.text = U"a";
        // Any stamp other than 0 makes the filter hold the release back.
        release.timestamp = 1234;
        release.scanCode = 38;
        QCOMPARE(run->apply(focus), std::nullopt);
        QCOMPARE(run->apply(release), std::nullopt);
        // Makes sure that the release is really held at the moment the window goes; otherwise the
        // test would show nothing.
        QVERIFY(run->model().pending);
        run.reset();
    }

    void randomStreamsFollowTheModel()
    {
        const qint64 count = numberFromEnvironment("TASTORO_MODEL_EVENTS", 20000);
        const qint64 shrinkMs = 1000 * numberFromEnvironment("TASTORO_MODEL_SHRINK_SECONDS", 120);
        for (const std::uint64_t seed : seedsFromEnvironment()) {
            Generator generator(seed);
            std::vector<Event> events;
            // The limit is checked between batches, so the last batch may go past it; the reserve
            // leaves some room for that.
            events.reserve(static_cast<std::size_t>(count) + 256);
            Run run;
            QVERIFY(run.ready());
            QElapsedTimer clock;
            clock.start();
            std::optional<Failure> failure;
            while (!failure && static_cast<qint64>(events.size()) < count) {
                // The model is asked again for each batch, so new events follow from the state
                // that the earlier ones led to.
                for (Event& e : generator.next(run.model())) {
                    // Recorded before it is applied, so the failing event is part of the stream
                    // and its index is the last one.
                    events.push_back(std::move(e));
                    if (std::optional<std::string> what = run.apply(events.back())) {
                        failure = Failure{events.size() - 1, *what};
                        break;
                    }
                }
            }
            // At least 1, because the rate below divides by it.
            const qint64 ms = std::max<qint64>(clock.elapsed(), 1);
            const Model& m = run.model();
            qInfo("seed %llu: %zu events in %lld ms (%lld events/s); %d trials completed (total time 0: %d, mean 0: %d); "
                  "%d characters accepted, %d refused; %d repeats, %d held-back releases; "
                  "%d key events for other controls; %lld real-time waits",
                  static_cast<unsigned long long>(seed), events.size(), ms,
                  static_cast<long long>(events.size()) * 1000 / ms, m.completions, m.zeroTotals, m.zeroMeans, m.accepted,
                  m.refused, m.repeats, m.heldBackReleases, m.notForTheBox,
                  static_cast<long long>(std::count_if(events.begin(), events.end(),
                                                       [](const Event& e) { return e.kind == Kind::Wait; })));
            if (!failure)
                continue;

            qWarning("seed %llu: after event #%zu (%s): %s", static_cast<unsigned long long>(seed), failure->index,
                     describe(events[failure->index]).c_str(), failure->what.c_str());
            events.resize(failure->index + 1);
            // The stream was cut after the failing event above, so the shrinking starts without a
            // tail that cannot matter.
            const std::vector<Event> shortest = shrink(events, category(failure->what), shrinkMs);
            // Played once more for the message, since a shorter stream may fail with other values.
            // If it passes this time, the report says so.
            const std::optional<Failure> last = replay(shortest);
            // Leaves the test function, so seeds listed after a failing one are not run.
            QFAIL(qPrintable(QStringLiteral("seed %1, event #%2: %3\nshortest failing stream (%4 events): %5\n%6")
                                 .arg(seed)
                                 .arg(failure->index)
                                 .arg(QString::fromStdString(failure->what))
                                 .arg(shortest.size())
                                 .arg(QString::fromStdString(last ? last->what : std::string("(no longer fails)")))
                                 .arg(QString::fromStdString(listing(shortest)))));
        }
    }
};

QTEST_MAIN(WindowModelTest)
#include "tst_window_model.moc"
