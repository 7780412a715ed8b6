/*
 * Loads and stores whole files by name, on disk or in a map. A disk write goes to a neighbouring
 * .part file, renamed over the real one only once every byte is written, flushed and closed, so a
 * failed write leaves the earlier contents in place.
 */
#include "engine/services/game_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/services/private_files.h"

namespace lf {

bool FolderFiles::Read(std::string_view name, std::vector<std::uint8_t>& out) {
    out.clear();
    std::ifstream in(folder_ / std::string(name), std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file still counts as read: true, with out empty.
    return !in.bad();
}

bool FolderFiles::Write(std::string_view name, std::span<const std::uint8_t> bytes) {
    const std::filesystem::path file = folder_ / std::string(name);
    std::filesystem::path part = file;
    part += ".part";
    std::error_code ec;
    MakePrivateFolder(folder_);
    bool ok = false;
    // The player's alone, as every file of the game's (0600).
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    std::FILE* f = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (fd >= 0 && !f) ::close(fd);
    if (f) {
        ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        // The call stands before && ok so that flush and close still run after a short write;
        // otherwise the stream would stay open.
        ok = std::fflush(f) == 0 && ok;
        ok = std::fclose(f) == 0 && ok;
    }
    if (ok) std::filesystem::rename(part, file, ec);
    if (ok && !ec) return true;
    // This overwrites ec, so the rename's outcome has to be tested before it.
    std::filesystem::remove(part, ec);
    log_.Warning("cannot write " + file.string() + "; it is kept as it was");
    return false;
}

bool MemoryFiles::Read(std::string_view name, std::vector<std::uint8_t>& out) {
    auto it = files_.find(name);
    if (it == files_.end()) {
        out.clear();
        return false;
    }
    out = it->second;
    return true;
}

bool MemoryFiles::Write(std::string_view name, std::span<const std::uint8_t> bytes) {
    files_[std::string(name)].assign(bytes.begin(), bytes.end());
    return true;
}

}  // namespace lf
