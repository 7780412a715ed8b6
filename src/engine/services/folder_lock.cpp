#include "engine/services/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/services/private_files.h"

namespace lf {

FolderLock::FolderLock(const std::filesystem::path& folder) : file_(folder / kFileName) {
    if (!MakePrivateFolder(folder, &problem_)) return;
    // O_NONBLOCK: a named pipe under the name is refused below instead of waiting for a writer.
    fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0600);
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        problem_ = fd_ < 0 ? std::strerror(errno) : "it is no regular file";
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        return;
    }
    if ((st.st_mode & 077) != 0) ::fchmod(fd_, st.st_mode & 0700);
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::Held;
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd_, 0) != 0 || ::pwrite(fd_, pid.data(), pid.size(), 0) < 0) {
            // The lock holds without its note; a second game just cannot name this one.
        }
        return;
    }
    if (errno == EWOULDBLOCK) {
        state_ = State::TakenByAnother;
        std::array<char, 32> text{};
        const ssize_t n = ::pread(fd_, text.data(), text.size() - 1, 0);
        if (n > 0) holder_ = std::strtol(text.data(), nullptr, 10);
    } else {
        problem_ = std::strerror(errno);
    }
    ::close(fd_);
    fd_ = -1;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace lf
