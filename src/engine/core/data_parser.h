#pragma once
// Parses the text of a JSON data file into the engine's read-only value tree.
//
// Beyond JSON's grammar it refuses what no data file of ours holds and what would hurt the
// game: a number beyond the range of doubles (1e999), nesting deeper than kMaxDataDepth, and
// a key given twice in one object (JSON readers disagree on which one wins). A failure gives
// one message that names the file, where in it (a path such as levels[2].map, and the line
// and column for a syntax error), and at most a short escaped piece of the text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/data.h"

namespace lf {

// Deep enough for any table of records of lists; shallow enough that the recursive walks over
// the tree (its destruction, the loaders) never come near the end of the stack.
inline constexpr std::size_t kMaxDataDepth = 32;

std::optional<DataValue> ParseData(std::string_view text, std::string_view fileName,
                                   std::string* error);

}  // namespace lf
