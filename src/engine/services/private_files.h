#pragma once
// The player's saved data is theirs alone: the folders the game makes are 0700 and its files
// 0600, and a file or folder of the game's own that an older version left open to others loses
// their rights. Names of the game's files that are no file (a named pipe, which would block an
// open for good, a folder, a device) are found before anything opens them.

#include <filesystem>
#include <string>

namespace lf {

// Creates the folder and every missing parent, each 0700. False (with *error) when it cannot.
bool MakePrivateFolder(const std::filesystem::path& dir, std::string* error = nullptr);

// Takes the group's and others' rights from an existing file or folder (the owner's stay).
void KeepPrivate(const std::filesystem::path& path);

// What the name is when it is there but no regular file, through a link too ("a named pipe",
// "a folder", "a socket", "a device"); empty for a regular file or a name that is not there.
std::string NotAFile(const std::filesystem::path& path);

// Opens the file for appending (created 0600, an existing one kept private) without ever
// blocking; -1 (with *error) when it cannot be opened or is no regular file.
int OpenPrivateAppend(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace lf
