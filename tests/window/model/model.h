// The reference model: what the window promises, written from its behaviour
// rather than from the engine. It keeps the trial, the window's visible
// state and the key filter's held-back release; the runner feeds it the same
// events as the window and compares the two.
#pragma once

#include "event.h"
#include "random_line.h"
#include "typing_trial.h"

#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace window_model {

// The practice line's draws: a SplitMix64 sequence started from the seed
// clock, so a Button3 event fixes its line by the seed it carries.
class SeededDraws final : public tastoro::DrawSource {
public:
    int draw(int n) override { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    void reseed(std::uint64_t clockMs) override { state_ = clockMs; }

private:
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::uint64_t state_ = 0;
};

// The line Button3 sets when the seed clock reads `seed`.
std::u32string modelPracticeLine(std::uint64_t seed);

// Unicode normalisation form C.
std::u32string nfc(const std::u32string& text);

enum class FocusAt { Edit1, Edit2, Other };

struct Model {
    // The trial.
    bool active = false;
    std::u32string ref;
    int nextPos = 0;
    tastoro::ClockMs lastTime = 0;
    quint64 lastStamp = 0;          // the key event's time stamp at that acceptance; 0: none
    std::vector<double> intervals;  // measured so far, seconds

    // The window.
    std::u32string line;  // Edit1
    QString box;          // Edit2: the characters accepted so far, in order
    int stripLeft = 8;
    int stripStep = 13;
    int stripStart = 24;
    bool ticked = false;  // chbx1, and so the strip shown
    bool russian = true;  // grbx2 shown
    FocusAt focus = FocusAt::Edit1;
    std::array<std::string, 6> labels;  // English; the Russian ones equal them
    QString memo;
    int urlsOpened = 0;

    // The key filter's held-back release.
    bool pending = false;
    quint64 pendingTimestamp = 0;
    quint32 pendingScanCode = 0;

    // What the current event did.
    std::string failure;     // message of the error box it must show
    bool completed = false;  // a trial ended with figures (the box is emptied)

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
    double round4(long double v) const;

    // Whether a user could reach the control: the hidden ones take no
    // clicks and no focus.
    bool reachable(Target t) const;

    // The trial's three calls from the typing box. Lines and typed text are
    // compared in normal form C.
    void keyDown();
    // Returns whether the character is let through to the end of the box.
    // Event time stamps time an interval when both ends have one that fits
    // the clock: not backwards (modulo 2^32), not more than a minute beyond
    // it, and not across a clock interval long enough to hide a wrap.
    bool keyPress(char32_t c, tastoro::ClockMs now, quint64 stamp);
    void keyUp();

    // A new reference line: a running trial is abandoned and the box emptied.
    void setLine(const std::u32string& text);
    void abandon();

    // A press reaching the key filter: after a held-back release, the same
    // key in the same server millisecond is a repeat and cancels the
    // release; any other press delivers it first.
    void filterPress(quint64 timestamp, quint32 scanCode);
    // A release reaching the key filter: an auto-repeat one is dropped, one
    // without a timestamp goes through at once, others are held back.
    void filterRelease(bool autoRepeat, quint64 timestamp, quint32 scanCode);
    void deliverPendingRelease();

    struct ClickEffect {
        bool known = true;  // false: the model has no click for the control
        bool selectsTypingBox = false;
    };
    // A mouse click on a reachable control; `seed` is what the seed clock reads.
    ClickEffect click(Target t, std::uint64_t seed);

    void clr();
    // Focus leaving the typing box delivers a held-back release.
    void moveFocus(FocusAt to);

    // The next characters a right keystroke would type.
    std::u32string expectedAhead() const;
};

}  // namespace window_model
