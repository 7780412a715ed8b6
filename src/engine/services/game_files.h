/*
 * A name leads to a file under the folder or to an entry in a map that dies with its object; in
 * both, reading a missing name returns false and empties out.
 */
#pragma once
// The GameFiles service (platform/files.h): files in a folder, or in memory.

#include <filesystem>
#include <map>
#include <string>

#include "platform/files.h"
#include "platform/log.h"

namespace lf {

class FolderFiles final : public GameFiles {
  public:
    FolderFiles(std::filesystem::path folder, Log& log) : folder_(std::move(folder)), log_(log) {}
    bool Read(std::string_view name, std::vector<std::uint8_t>& out) override;
    bool Write(std::string_view name, std::span<const std::uint8_t> bytes) override;

  private:
    std::filesystem::path folder_;
    // Held by reference, so the log must outlive this object.
    Log& log_;
};

class MemoryFiles final : public GameFiles {
  public:
    bool Read(std::string_view name, std::vector<std::uint8_t>& out) override;
    bool Write(std::string_view name, std::span<const std::uint8_t> bytes) override;

  private:
    // std::less<> lets Read search by string_view without building a std::string.
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> files_;
};

}  // namespace lf
