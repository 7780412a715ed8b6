// The asset registry and the reading of shipped data files.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/data_parser.h"
#include "engine/core/runtime_impl.h"
#include "engine/services/paths.h"
#include "platform/format.h"

namespace lf {

namespace {

// What a name of the data folder is when it is not a regular file.
const char* KindOfFile(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe (FIFO)";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

// Reads a whole regular file. The open never waits: a FIFO would otherwise hold the start-up
// until someone writes to it, and a folder would read as an empty file.
bool ReadRegularFile(const std::string& path, std::string& out, std::string& problem) {
    // O_NONBLOCK is what lets the open of a FIFO with no writer return at once. O_CLOEXEC keeps
    // the descriptor out of programs started later, and O_NOCTTY keeps a terminal from becoming
    // the controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        problem = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    struct stat st {};
    // The check looks at the open descriptor rather than the path, so the kind tested belongs to
    // the very file that is read below.
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && !S_ISREG(st.st_mode)) {
        problem = std::string("is ") + KindOfFile(st.st_mode) + ", not a data file";
        ok = false;
    }
    char buffer[16384];
    // Ends at end of file or at the first real error; a read broken off by a signal (EINTR) is
    // simply tried again. After an error `out` may hold part of the file, which ReadText throws
    // away.
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            problem = std::string("cannot be read: ") + std::strerror(errno);
            ok = false;
        }
    }
    ::close(fd);
    return ok;
}

}  // namespace

void RuntimeResources::RegisterAny(std::string name, std::type_index type,
                                   std::shared_ptr<void> asset) {
    // One name can hold several assets as long as their types differ. Registering the same name
    // and type again replaces the asset, and the registry lets go of its share in the old one.
    auto& entries = assets_[std::move(name)];
    for (auto& e : entries)
        if (e.type == type) {
            e.asset = std::move(asset);
            return;
        }
    entries.push_back({type, std::move(asset)});
}

// The registry keeps ownership: the pointer is good only while the entry, or another shared_ptr,
// holds the asset. An unknown name and a known name of another type both give null.
void* RuntimeResources::LoadAny(std::string_view name, std::type_index type) const {
    auto it = assets_.find(name);
    if (it == assets_.end()) return nullptr;
    for (const auto& e : it->second)
        if (e.type == type) return e.asset.get();
    return nullptr;
}

std::optional<std::string> RuntimeResources::ReadText(std::string_view fileName,
                                                      std::string* error) const {
    auto path = AssetPath(rt_.resourceDir(), fileName);
    if (!path) {
        if (error) *error = QuoteShort(fileName) + " is not a file name inside the data folder";
        return std::nullopt;
    }
    std::string text, problem;
    if (!ReadRegularFile(path->string(), text, problem)) {
        if (error) *error = path->string() + ": " + problem;
        return std::nullopt;
    }
    return text;
}

std::optional<DataValue> RuntimeResources::ReadData(std::string_view fileName,
                                                    std::string* error) const {
    // ReadText has already filled in the error when it returns nothing.
    auto text = ReadText(fileName, error);
    if (!text) return std::nullopt;
    return ParseData(*text, fileName, error);
}

}  // namespace lf
