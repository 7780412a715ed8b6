#pragma once
// One copy of the game per data folder. Two games on one folder would each write their own
// progress over the other's, the last writer winning, so the first one holds a lock on
// <folder>/lanefire.lock (a file of the game's own, holding the holder's process id) for its
// whole run, and a second one learns at start that the folder is taken. The kernel lets go of
// the lock when the process ends, however it ends: a crash leaves no stale lock, only the file.

#include <filesystem>
#include <string>

namespace lf {

class FolderLock {
  public:
    enum class State {
        Held,            // this process holds the folder
        TakenByAnother,  // another process holds it
        Unavailable,     // no lock can be had here (a folder that cannot be written, a file
                         // system without locks): the game goes on without one
    };

    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return state_; }
    // The holder's process id when another holds the folder (0 when it cannot be read).
    long holder() const { return holder_; }
    const std::filesystem::path& file() const { return file_; }
    // Why there is no lock, when Unavailable.
    const std::string& problem() const { return problem_; }

    static constexpr const char* kFileName = "lanefire.lock";

  private:
    std::filesystem::path file_;
    int fd_ = -1;
    State state_ = State::Unavailable;
    long holder_ = 0;
    std::string problem_;
};

}  // namespace lf
