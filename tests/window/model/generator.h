// Produces a random stream a few events at a time from the model's state,
// so that right characters, completions and failures come often enough. The
// same seed gives the same stream as long as the model follows the window.
#pragma once

#include "event.h"
#include "model.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace window_model {

class Generator {
public:
    explicit Generator(std::uint64_t seed) : state_(seed) {}

    std::vector<Event> next(const Model& m);

private:
    enum class Style { Quick, Timestamped, Expiring };
    std::uint64_t nextRandom();
    int below(int n) { return static_cast<int>(nextRandom() % static_cast<std::uint64_t>(n)); }
    bool chance(double p) { return static_cast<double>(nextRandom() >> 11) * 0x1.0p-53 < p; }

    Style pickStyle();
    static Event tickEvent(std::int64_t ms);
    std::int64_t tickAmount();

    void tick(std::vector<Event>& out) { out.push_back(tickEvent(tickAmount())); }

    static Event keyEvent(Kind kind, int key, int modifiers, std::u32string text, quint64 ts, quint32 scan,
                          bool autoRepeat = false);

    // One keystroke: press, release, and the clock moves on; by `tickAfter`
    // alone if it is given. A text of several characters is what a key of
    // some layouts or a compose sequence types at once.
    void stroke(std::vector<Event>& out, const std::u32string& text, Style style,
                std::optional<std::int64_t> tickAfter = std::nullopt);

    void stroke(std::vector<Event>& out, char32_t c, Style style, std::optional<std::int64_t> tickAfter = std::nullopt);

    // Now and then a press in the same server millisecond as the release
    // before it: a repeat only if it is the same key.
    quint64 pressTimestamp() { return chance(0.1) ? serverTime_ : (serverTime_ += 1 + below(200)); }

    void typeRight(const Model& m, std::vector<Event>& out, int count);

    // Types the rest of the line without the clock moving, but perhaps once:
    // the way to a total time or a mean interval of 0.
    void burst(const Model& m, std::vector<Event>& out);

    // A whole new trial while the clock stands still, but perhaps for one
    // millisecond: a total time of 0, or, over more than 20 intervals, a mean
    // interval that rounds to 0.
    void frozenTrial(const Model& m, std::vector<Event>& out);
    char32_t randomCharacter();
    char32_t wrongCharacter(const Model& m);
    std::u32string randomLine();
    Event lineEvent();
    void controlKey(std::vector<Event>& out);

    // A held key: X11 repeats it as release + press pairs with one timestamp
    // and scan code, some marked as auto-repeat, then one real release.
    void heldKey(const Model& m, std::vector<Event>& out);

    // Press a, press b, release a, release b.
    void overlap(const Model& m, std::vector<Event>& out);
    void commit(const Model& m, std::vector<Event>& out);
    Target randomFocusTarget();
    Qt::FocusReason randomReason();
    static Event focusEvent(Target t, Qt::FocusReason reason);
    Event clickEvent();
    std::uint64_t state_;
    quint64 serverTime_ = 1000;
};

}  // namespace window_model
