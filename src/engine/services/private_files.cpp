/*
 * Makes folders and files that only their owner can use, and narrows the rights of ones that are
 * too open. Paths are examined with stat, which follows links. The append opener judges the
 * descriptor it already holds and asks about the name only to word its error.
 */
#include "engine/services/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace lf {

namespace fs = std::filesystem;

bool MakePrivateFolder(const fs::path& dir, std::string* error) {
    std::error_code ec;
    if (dir.empty() || fs::is_directory(dir, ec)) return true;
    // The missing folders from the outermost in.
    std::vector<fs::path> missing;
    // Walks up until something exists: with only /a present, /a/b/c collects /a/b/c and /a/b,
    // which are then created in reverse. The root is its own parent, so the loop has to break
    // there.
    for (fs::path p = dir; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.root_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0700) == 0 || errno == EEXIST) continue;
        if (error)
            *error = "cannot create the folder " + it->string() + ": " + std::strerror(errno);
        return false;
    }
    // Accepting EEXIST above also lets a plain file through, so the result is checked once more.
    if (fs::is_directory(dir, ec)) return true;
    if (error) *error = dir.string() + " is not a folder";
    return false;
}

void KeepPrivate(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || (st.st_mode & 077) == 0) return;
    // 0644 becomes 0600 and 0755 becomes 0700; the mask 07700 leaves the setuid, setgid and sticky
    // bits alone.
    if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) ::chmod(path.c_str(), st.st_mode & 07700);
}

std::string NotAFile(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    return S_ISFIFO(st.st_mode)   ? "a named pipe"
           : S_ISDIR(st.st_mode)  ? "a folder"
           : S_ISSOCK(st.st_mode) ? "a socket"
                                  : "a device";
}

int OpenPrivateAppend(const fs::path& file, std::string* error) {
    // O_NONBLOCK: a named pipe without a reader fails at once instead of waiting for one.
    const int fd =
        ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) {
        if (error) *error = std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const std::string what = NotAFile(file);
        if (error) *error = "it is " + (what.empty() ? std::string("no regular file") : what);
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if ((st.st_mode & 077) != 0) ::fchmod(fd, st.st_mode & 0700);
    return fd;
}

}  // namespace lf
