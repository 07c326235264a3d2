// Intervals are kept as one text of whole milliseconds separated by spaces:
// compact, exact, and readable with any SQLite tool.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tastoro {

std::string intervalsText(const std::vector<std::int64_t>& intervalsMs);
std::optional<std::vector<std::int64_t>> parseIntervals(std::string_view text);

}  // namespace tastoro
