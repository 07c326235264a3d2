/*
 * Cuts a failing event list down to a shorter one that fails in the same category. Each attempt
 * drops one chunk and is replayed on a fresh Run, so nothing carries over between attempts. Chunks
 * get smaller when no removal works, until single events have been tried or the time budget runs
 * out.
 */
#include "shrinker.h"

#include "runner.h"

#include <QElapsedTimer>

#include <algorithm>

namespace window_model {

std::string category(const std::string& what)
{
    // "box: Edit2 holds ..." gives "box"; a text without a colon is returned whole.
    return what.substr(0, what.find(':'));
}

std::optional<Failure> replay(const std::vector<Event>& events)
{
    Run run;
    if (!run.ready())
        return Failure{0, "window: not active"};
    for (std::size_t i = 0; i < events.size(); ++i)
        if (std::optional<std::string> what = run.apply(events[i]))
            return Failure{i, *what};
    return std::nullopt;
}

std::vector<Event> shrink(std::vector<Event> events, const std::string& kind, qint64 budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    std::size_t parts = 2;
    while (events.size() >= 2 && clock.elapsed() < budgetMs) {
        // Rounded up: 10 events in 4 parts give chunks of 3, 3, 3 and 1.
        const std::size_t chunk = (events.size() + parts - 1) / parts;
        bool removed = false;
        for (std::size_t start = 0; start < events.size() && clock.elapsed() < budgetMs; start += chunk) {
            std::vector<Event> candidate(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(start));
            candidate.insert(candidate.end(),
                             events.begin() + static_cast<std::ptrdiff_t>(std::min(start + chunk, events.size())),
                             events.end());
            const std::optional<Failure> f = replay(candidate);
            if (f && category(f->what) == kind) {
                // Events after the failing one were never applied, so they can go too.
                candidate.resize(f->index + 1);
                events = std::move(candidate);
                parts = std::max<std::size_t>(parts - 1, 2);
                removed = true;
                break;
            }
        }
        if (!removed) {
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

}  // namespace window_model
