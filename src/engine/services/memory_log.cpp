// MemoryLog (log.h) on its own, so builds without spdlog (the browser's) have it too.

#include "engine/services/log.h"

namespace lf {

void MemoryLog::Write(LogLevel level, std::string_view message) {
    // Locked before level_ is read, because SetLevel may change it from another thread.
    std::lock_guard lock(mutex_);
    if (level < level_) return;
    lines_.push_back({level, std::string(message)});
}

void MemoryLog::SetLevel(LogLevel level) {
    std::lock_guard lock(mutex_);
    level_ = level;
}

// Returns a copy made under the lock, so the caller can walk it while others write.
std::vector<MemoryLog::Line> MemoryLog::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> MemoryLog::texts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (const auto& line : lines_) out.push_back(line.text);
    return out;
}

bool MemoryLog::Contains(std::string_view text, LogLevel atLeast) const {
    // Takes no lock itself: Count locks the same non-recursive mutex, and holding it here would
    // deadlock.
    return Count(text, atLeast) > 0;
}

int MemoryLog::Count(std::string_view text, LogLevel atLeast) const {
    std::lock_guard lock(mutex_);
    int count = 0;
    for (const auto& line : lines_) {
        // Counts matching lines, not occurrences; an empty text matches each line at or above the
        // level.
        if (line.level >= atLeast && line.text.find(text) != std::string::npos) ++count;
    }
    return count;
}

void MemoryLog::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace lf
