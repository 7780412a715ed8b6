#pragma once
// The preference store on disk: one SQLite file in the player's data folder.
//
// Table prefs (WITHOUT ROWID):
//   key         TEXT PRIMARY KEY  the key exactly as the game spells it
//   type        TEXT              'int', 'float' or 'string'; a read of another type misses
//   int_value   INTEGER           the int; for a float its 32-bit pattern (0 .. 2^32 - 1),
//                                 which gives back every float bit for bit (-0, denormals)
//   real_value  REAL              for a float the value itself, for people reading the file
//                                 (SQLite has no NaN, so it is NULL then); never read back
//   text_value  TEXT              the string
//
// Journal WAL with synchronous=NORMAL: a commit has reached the operating system (written to
// the WAL file) when the set returns, so a crash or SIGKILL of the game loses nothing, and
// no set waits for the disk's flush in the middle of a frame. Only a power cut can drop
// the last sets before a checkpoint; the file stays consistent even then.
//
// A file that is not a readable database (no SQLite header, a failed quick_check, a prefs
// table of another shape), or a name of the store that is no file at all (a named pipe, which
// would block the open for good, a folder, a device), is moved aside as <name>.corrupt-<UTC
// time> (with its -wal and -shm files) and the store starts empty; so does an empty file, with
// nothing to move. Either is a new game the player is told of (notice()). When the file cannot
// be written (a folder that cannot be written, another process holding the file, a full disk)
// the store works in memory, starting from the values it can still read. Each case is logged in
// one line. The file is tried for writing at open (its mode, an immutable flag, another
// process's lock, its room), so a store that cannot be written is known at once. A disk
// without room is tried again, once a second at most, at the next change: once it takes the
// store, the changes of the run go into it together and the store works on the file again.
//
// A set that fails later (a full disk, an I/O error) is kept in memory, so the running game
// reads what it wrote whatever the disk does; it is written with the next set once a second
// has passed, together with every change kept since, in one transaction. The first failure is
// logged, then the count when the changes reach the file, or at close the count of those that
// never did (in memory as on the file).
// A full disk first gets its WAL checkpointed and cut back, which is often all it needs.
//
// Read only (another copy of the game holds the data folder): the saved values are read into
// memory and nothing is ever written; the player is told (notice()).
//
// The store's files are the player's alone (0600, whatever an older version made). An int
// stored beyond 32 bits (an edited file) reads as the nearest int, with a log line.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/prefs/memory_prefs.h"
#include "platform/log.h"
#include "platform/prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace lf {

class SqlitePrefs : public Prefs {
  public:
    enum class Access { ReadWrite, ReadOnly };
    // What the store tells the time by, for its tries of the disk once a second at most: the
    // steady clock, unless a test hands it a clock it moves by hand.
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    SqlitePrefs(const std::filesystem::path& file, Log& log, Access access = Access::ReadWrite,
                Clock clock = {});
    ~SqlitePrefs() override;
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    std::int32_t GetInt(std::string_view key, std::int32_t def = 0) override;
    float GetFloat(std::string_view key, float def = 0.0f) override;
    std::string GetString(std::string_view key, std::string_view def = {}) override;
    void SetInt(std::string_view key, std::int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    PrefsNotice TakeNotice() override;

    // Writes the changes that an earlier failure left in memory. True when every change the
    // game made is in the file; the destructor tries once more and logs what it could not save.
    bool Flush();
    // Changes the game has made that are not in the file yet (kept in memory, retried at the
    // next set after a second, and at Flush).
    std::size_t unsavedChanges() const;

    // Every value the game would read now, unsaved changes included, into `out` (emptied
    // first): what a recording of a run keeps of the store.
    void CopyTo(MemoryPrefs& out);

    const std::filesystem::path& file() const { return file_; }
    // True when the file could not be used and this run keeps its values in memory.
    bool inMemory() const { return db_ == nullptr; }
    // Where a bad file found at open was moved to.
    const std::optional<std::filesystem::path>& movedAside() const { return movedAside_; }
    // True while the store, in memory for want of room, tries the disk again.
    bool retryingDisk() const { return retryOpen_; }

  private:
    enum class OpenResult { Ok, Corrupt, Unusable };
    // A change not yet in the file: a value, or (monostate) a removed key.
    using Unsaved = std::variant<std::monostate, std::int32_t, float, std::string>;
    static constexpr std::chrono::seconds kRetryInterval{1};

    OpenResult TryOpen(std::string& reason);
    OpenResult CreateStore(std::string& reason);
    OpenResult CheckWithoutWriting(std::string& reason);
    OpenResult OpenForWriting(std::string& reason, bool holdsData);
    OpenResult CheckWritable(std::string& reason);
    bool PrepareStatements(std::string& reason);
    void Close();
    bool MoveAside(const std::string& reason);
    void FallBackToMemory(const std::string& reason);
    void RemoveCreatedStore();
    // The rows copied from the file into memory, or -1 when it could not be read.
    int CopyIntoMemory();
    int CopyIntoMemory(const char* parameters);
    void CopyRow(sqlite3_stmt* row, MemoryPrefs& into);
    std::int32_t Narrow(std::string_view key, std::int64_t stored);
    void KeepInMemory(std::string_view key, Unsaved value);
    bool RetryOpen(bool now);

    // Steps the get statement for a key of a type; a found row stays current until Done.
    bool Lookup(std::string_view key, std::string_view type);
    void Done(sqlite3_stmt* stmt);
    // The unsaved change of a key; found is also true (with null) after an unsaved DeleteAll.
    const Unsaved* FindUnsaved(std::string_view key, bool& found) const;
    void Change(std::string_view key, Unsaved value);
    int Write(std::string_view key, const Unsaved& value);
    template <class WriteOnce>
    int WriteMakingRoom(WriteOnce write);
    int WriteUnsavedAtOnce();
    // Writes the unsaved changes; unless now, at most once per kRetryInterval.
    bool SaveUnsaved(bool now);
    void WriteFailed(int rc);
    void ReadFailed(int rc);
    std::string ErrorText(int rc) const;

    std::filesystem::path file_;
    Log& log_;
    Clock clock_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* has_ = nullptr;
    sqlite3_stmt* deleteKey_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    MemoryPrefs fallback_;
    std::optional<std::filesystem::path> movedAside_;
    std::map<std::string, Unsaved, std::less<>> unsaved_;
    bool unsavedClear_ = false;  // a DeleteAll not yet in the file, before unsaved_
    std::chrono::steady_clock::time_point lastAttempt_;
    int failedWrites_ = 0;  // since the last save that worked
    int failedReads_ = 0;
    bool readOnly_ = false;
    bool emptyFile_ = false;  // the file was there, empty
    bool outOfRoom_ = false;  // the last open failed for want of room
    bool retryOpen_ = false;  // in memory, trying the disk again
    bool saidNarrowed_ = false;
    bool noticeTaken_ = false;
};

// The first free name <file>.corrupt-<stamp>, then <file>.corrupt-<stamp>-1, -2, ...: a name
// that neither it nor its -wal or -shm companion uses yet.
std::filesystem::path FreeAsideName(const std::filesystem::path& file, std::string_view stamp);

}  // namespace lf
