// Replays a stream on a fresh window and shrinks a failing one to a short
// stream that still fails the same way.
#pragma once

#include "event.h"

#include <QtGlobal>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace window_model {

struct Failure {
    std::size_t index;  // of the event after which the window differed
    std::string what;
};

// The kind of a difference: the part of its message before the colon.
std::string category(const std::string& what);

// The first difference a fresh window shows on the stream, if any.
std::optional<Failure> replay(const std::vector<Event>& events);

// Delta debugging: drops chunks of the stream while the same kind of
// difference still shows, within a time budget.
std::vector<Event> shrink(std::vector<Event> events, const std::string& kind, qint64 budgetMs);

// One numbered line per event.
std::string listing(const std::vector<Event>& events);

}  // namespace window_model
