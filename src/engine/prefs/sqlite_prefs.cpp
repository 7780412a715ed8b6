#include "engine/prefs/sqlite_prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/services/private_files.h"

namespace lf {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kInt = "int";
constexpr std::string_view kFloat = "float";
constexpr std::string_view kString = "string";

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
    " int_value INTEGER,"
    " real_value REAL,"
    " text_value TEXT"
    ") WITHOUT ROWID";

constexpr double kRoomyDisk = 4.0 * 1024 * 1024;

constexpr const char* kColumns = "key,type,int_value,real_value,text_value";

// The first column of the first row of a statement ("" when it gives none or NULL).
int FirstRow(sqlite3* db, const char* sql, std::string& out) {
    out.clear();
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(stmt, 0);
        if (text) out = reinterpret_cast<const char*>(text);
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

// How large the WAL may grow before its pages are copied into the database, and the size it
// is cut back to then. The store holds a few hundred bytes of values, so a WAL of 64 pages
// costs a checkpoint every 64 sets at most. Where the folder's disk has less than 4 MiB free,
// every commit is copied at once and the WAL stays at a page or two: with the 32 KiB -shm and
// the 8 KiB database the store then works in a folder of 48 KiB.
const char* WalLimits(const fs::path& file) {
    struct statvfs disk {};
    const bool roomy =
        statvfs(file.parent_path().empty() ? "." : file.parent_path().c_str(), &disk) != 0 ||
        static_cast<double>(disk.f_bavail) * static_cast<double>(disk.f_frsize) > kRoomyDisk;
    return roomy ? "PRAGMA wal_autocheckpoint=64; PRAGMA journal_size_limit=262144"
                 : "PRAGMA wal_autocheckpoint=1; PRAGMA journal_size_limit=8192";
}

// A write that failed for want of space (a full disk, or a file size limit).
bool NeedsRoom(int rc) {
    return (rc & 0xff) == SQLITE_FULL || rc == SQLITE_IOERR_WRITE;
}

// The same at open, where a full disk or a file-size limit also refuses the WAL's shared-memory
// file its first bytes (SHMOPEN, which a file it may not open gives too: trying that again
// costs an open a second, no more).
bool OutOfRoom(int rc) {
    return NeedsRoom(rc) || rc == SQLITE_IOERR_SHMSIZE || rc == SQLITE_IOERR_SHMOPEN ||
           rc == SQLITE_IOERR_TRUNCATE;
}

bool IsCorruption(int rc) {
    int primary = rc & 0xff;
    // SQLITE_ERROR here means a statement of our own schema failed on an existing file: the
    // file holds something that is not our store.
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_ERROR;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::array<char, 32> buf{};
    std::strftime(buf.data(), buf.size(), "%Y%m%dT%H%M%SZ", &utc);
    return buf.data();
}

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += std::string(suffix);
    return out;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

// Why a name of the store is no file, or empty: opening a named pipe waits for a writer for
// ever, and a folder or a device is no store.
std::string NoFileReason(const fs::path& p) {
    const std::string what = NotAFile(p);
    return what.empty() ? what : p.filename().string() + " is " + what + ", not a file";
}

enum class RenameResult { Moved, TargetExists, Failed };

// Renames without ever replacing an existing file.
RenameResult RenameNoReplace(const fs::path& from, const fs::path& to, std::string& error) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return RenameResult::Moved;
    }
    int err = errno;
    if (err == EEXIST) return RenameResult::TargetExists;
    if (err != EINVAL && err != ENOSYS) {
        error = std::strerror(err);
        return RenameResult::Failed;
    }
    // The filesystem cannot refuse to replace by itself; look first.
    if (Exists(to)) return RenameResult::TargetExists;
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) return RenameResult::Moved;
    error = ec.message();
    return RenameResult::Failed;
}

// The checks SQLite's own open does not do: a file that is there must start with the
// database header.
std::string HeaderProblem(const fs::path& file) {
    std::error_code ec;
    auto size = fs::file_size(file, ec);
    if (ec) return {};
    if (size == 0) return "the file is empty";
    static constexpr char kMagic[] = "SQLite format 3";
    std::array<char, 16> head{};
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};  // unreadable: SQLite's open reports it, and it is no corruption
    in.read(head.data(), head.size());
    if (in.gcount() < static_cast<std::streamsize>(head.size()) ||
        std::memcmp(head.data(), kMagic, sizeof kMagic) != 0) {
        return "the file is not an SQLite database";
    }
    if (size < 512) return "the file is truncated";
    return {};
}

// Binds text by reference; an empty view may carry no pointer, which SQLite would take as NULL.
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                      SQLITE_STATIC);
}

}  // namespace

fs::path FreeAsideName(const fs::path& file, std::string_view stamp) {
    fs::path base = WithSuffix(file, ".corrupt-" + std::string(stamp));
    for (int n = 0;; ++n) {
        fs::path candidate = n == 0 ? base : WithSuffix(base, "-" + std::to_string(n));
        if (!Exists(candidate) && !Exists(WithSuffix(candidate, "-wal")) &&
            !Exists(WithSuffix(candidate, "-shm"))) {
            return candidate;
        }
    }
}

SqlitePrefs::SqlitePrefs(const fs::path& file, Log& log, Access access, Clock clock)
    : file_(file),
      log_(log),
      clock_(clock ? std::move(clock) : [] { return std::chrono::steady_clock::now(); }),
      readOnly_(access == Access::ReadOnly) {
    lastAttempt_ = clock_();
    if (readOnly_) {
        const int copied = NotAFile(file_).empty() ? CopyIntoMemory() : -1;
        log_.Warning("Preference store " + file_.string() + ": read " +
                     std::to_string(std::max(copied, 0)) +
                     " saved values; this run writes nothing to it");
        return;
    }
    const bool existed = Exists(file_);
    std::string reason;
    // Looked at before anything opens it: opening a named pipe waits for a writer for ever.
    for (std::string_view suffix : {"", "-wal", "-shm"}) {
        if (reason.empty()) reason = NoFileReason(WithSuffix(file_, suffix));
    }
    OpenResult result = reason.empty() ? TryOpen(reason) : OpenResult::Corrupt;
    if (result == OpenResult::Corrupt) {
        Close();
        if (!MoveAside(reason)) return;
        result = TryOpen(reason);
    }
    if (result != OpenResult::Ok) {
        Close();
        // A sound file that cannot be written (a read-only folder, a full disk) still shows the
        // player's progress for this run.
        int copied = result == OpenResult::Unusable && !movedAside_ ? CopyIntoMemory() : 0;
        if (copied > 0) reason += "; read " + std::to_string(copied) + " saved values from it";
        if (!existed) RemoveCreatedStore();
        // A disk without room may get some back while the game runs: what the player does is
        // then written over the values read, so only a file read whole (or none) is retried.
        retryOpen_ = result == OpenResult::Unusable && outOfRoom_ && (copied >= 0 || !existed);
        if (retryOpen_) reason += "; trying the disk again while the game runs";
        FallBackToMemory(reason);
        return;
    }
    if (emptyFile_)
        log_.Warning("Preference store " + file_.string() +
                     " was an empty file (what it held was lost); a new game begins");
}

// What a failed first open leaves (a database without values, its -wal and -shm) goes, so
// that a folder too small or too locked for the store holds nothing of it.
void SqlitePrefs::RemoveCreatedStore() {
    std::error_code ec;
    for (std::string_view suffix : {"", "-wal", "-shm", ".new", ".new-journal"})
        fs::remove(WithSuffix(file_, suffix), ec);
}

// A new store is made whole under a name of its own (a rollback journal, so no WAL is left to
// lose) and renamed into place: the store's name never holds an empty or half-made file, and a
// game killed while making it leaves only <name>.new, which the next start replaces. An empty
// file under the store's name is therefore a lost save, never a first start cut short.
SqlitePrefs::OpenResult SqlitePrefs::CreateStore(std::string& reason) {
    const fs::path fresh = WithSuffix(file_, ".new");
    std::error_code ec;
    fs::remove(fresh, ec);
    fs::remove(WithSuffix(fresh, "-journal"), ec);
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(fresh.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        KeepPrivate(fresh);
        sqlite3_extended_result_codes(db, 1);
        rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK)
        reason = std::string("create: ") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    if (sqlite3_close(db) != SQLITE_OK && rc == SQLITE_OK) {
        rc = SQLITE_IOERR;
        reason = "create: the new file could not be closed";
    }
    std::string error;
    if (rc == SQLITE_OK && RenameNoReplace(fresh, file_, error) == RenameResult::Failed) {
        rc = SQLITE_CANTOPEN;
        reason = "create: " + error;
    }
    // Renamed, or another copy of the game made the store first: either way the name is taken.
    fs::remove(fresh, ec);
    fs::remove(WithSuffix(fresh, "-journal"), ec);
    if (rc == SQLITE_OK) return OpenResult::Ok;
    outOfRoom_ = OutOfRoom(rc);
    return OpenResult::Unusable;
}

int SqlitePrefs::CopyIntoMemory() {
    // A read-only connection sees what another process has in its WAL too; where even that is
    // refused (a lock, no right to the -shm), immutable=1 reads the file itself: no lock, no
    // -shm, no write of any kind.
    for (const char* mode : {"?mode=ro", "?immutable=1"}) {
        const int copied = CopyIntoMemory(mode);
        if (copied >= 0) return copied;
    }
    return -1;
}

// The rows read through a connection opened with the URI parameters, or -1 when it fails.
int SqlitePrefs::CopyIntoMemory(const char* parameters) {
    std::string uri = "file:";
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : fs::absolute(file_).string()) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            uri.push_back(static_cast<char>(c));
        } else {
            uri += {'%', kHex[c >> 4], kHex[c & 0xf]};
        }
    }
    uri += parameters;
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    int copied = -1;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
            SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT key, type, int_value, text_value FROM prefs", -1, &stmt,
                           nullptr) == SQLITE_OK) {
        fallback_.DeleteAll();
        int rc = SQLITE_ROW;
        for (copied = 0; (rc = sqlite3_step(stmt)) == SQLITE_ROW; ++copied)
            CopyRow(stmt, fallback_);
        if (rc != SQLITE_DONE) copied = -1;
    }
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    return copied;
}

void SqlitePrefs::CopyRow(sqlite3_stmt* row, MemoryPrefs& into) {
    auto text = [row](int column) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
        return std::string_view(t ? t : "",
                                static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
    };
    std::string key(text(0));
    std::string_view type = text(1);
    std::int64_t number = sqlite3_column_int64(row, 2);
    if (type == kInt) {
        into.SetInt(key, Narrow(key, number));
    } else if (type == kFloat) {
        into.SetFloat(key, std::bit_cast<float>(static_cast<std::uint32_t>(number)));
    } else if (type == kString) {
        into.SetString(key, text(3));
    }
}

void SqlitePrefs::CopyTo(MemoryPrefs& out) {
    out.DeleteAll();
    if (!db_) {
        fallback_.ForEach(
            [&](std::string_view key, const MemoryPrefs::Value& v) { out.Set(key, v); });
        return;
    }
    sqlite3_stmt* stmt = nullptr;
    if (!unsavedClear_ &&
        sqlite3_prepare_v2(db_, "SELECT key, type, int_value, text_value FROM prefs", -1, &stmt,
                           nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) CopyRow(stmt, out);
    }
    sqlite3_finalize(stmt);
    for (const auto& [key, change] : unsaved_) {
        if (const auto* i = std::get_if<std::int32_t>(&change))
            out.SetInt(key, *i);
        else if (const auto* f = std::get_if<float>(&change))
            out.SetFloat(key, *f);
        else if (const auto* t = std::get_if<std::string>(&change))
            out.SetString(key, *t);
        else
            out.DeleteKey(key);
    }
}

SqlitePrefs::~SqlitePrefs() {
    if (!db_ && retryOpen_) RetryOpen(true);
    if (readOnly_ && unsavedChanges() > 0)
        log_.Warning("Preference store " + file_.string() + " was read only: " +
                     std::to_string(unsavedChanges()) + " changes of this run are not kept");
    else if (!(db_ && Flush()) && unsavedChanges() > 0)
        log_.Error("Preference store " + file_.string() + ": " + std::to_string(unsavedChanges()) +
                   " changes could not be saved (" + std::to_string(failedWrites_) +
                   " failed attempts); they are lost, and the file keeps what it held before "
                   "them");
    if (failedReads_ > 1)
        log_.Error("Preference store " + file_.string() + ": " + std::to_string(failedReads_) +
                   " reads failed in all");
    Close();
}

SqlitePrefs::OpenResult SqlitePrefs::TryOpen(std::string& reason) {
    outOfRoom_ = false;
    if (file_.has_parent_path() && !MakePrivateFolder(file_.parent_path(), &reason))
        return OpenResult::Unusable;
    if (!Exists(file_)) {
        OpenResult created = CreateStore(reason);
        if (created != OpenResult::Ok) return created;
    }
    // An empty file is a save the disk lost (the game never leaves one): SQLite takes it for
    // the empty database it is, and the player is told of the new game.
    std::error_code ec;
    const auto size = Exists(file_) ? fs::file_size(file_, ec) : 0;
    bool holdsData = !ec && size > 0;
    emptyFile_ = Exists(file_) && !ec && size == 0;
    if (holdsData) {
        reason = HeaderProblem(file_);
        if (!reason.empty()) return OpenResult::Corrupt;
        OpenResult checked = CheckWithoutWriting(reason);
        if (checked != OpenResult::Ok) return checked;
    }
    return OpenForWriting(reason, holdsData);
}

// Checked through a read-only connection first, so that nothing is written into a bad file
// (nor its WAL) before it is moved aside.
SqlitePrefs::OpenResult SqlitePrefs::CheckWithoutWriting(std::string& reason) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::string check;
    std::string columns;
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 200);
        rc = FirstRow(db, "PRAGMA quick_check", check);
    }
    if (rc == SQLITE_OK) {
        rc = FirstRow(db,
                      "SELECT group_concat(name, ',') FROM (SELECT name FROM "
                      "pragma_table_info('prefs') ORDER BY cid)",
                      columns);
    }
    std::string error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK) outOfRoom_ = OutOfRoom(rc);
    // A read-only connection cannot roll back a journal left by a crash; the writing open
    // below does that and checks again.
    if ((rc & 0xff) == SQLITE_READONLY) return OpenResult::Ok;
    if (rc != SQLITE_OK) {
        reason = "check: " + error;
        return IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Unusable;
    }
    if (check != "ok") {
        reason = "integrity check: " + check;
        return OpenResult::Corrupt;
    }
    if (!columns.empty() && columns != kColumns) {
        reason = "its prefs table has the columns " + columns;
        return OpenResult::Corrupt;
    }
    return OpenResult::Ok;
}

SqlitePrefs::OpenResult SqlitePrefs::OpenForWriting(std::string& reason, bool holdsData) {
    int rc =
        sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](const char* step) {
        reason = std::string(step) + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        outOfRoom_ = OutOfRoom(rc);
        return holdsData && IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Unusable;
    };
    if (rc != SQLITE_OK) return fail("open");
    // Before the WAL and its shared memory exist: SQLite gives them the database's mode.
    for (std::string_view suffix : {"", "-wal", "-shm"}) KeepPrivate(WithSuffix(file_, suffix));
    sqlite3_extended_result_codes(db_, 1);
    // Another copy of the game holding the file for a moment; not worth more than a frame.
    sqlite3_busy_timeout(db_, 200);

    std::string check;
    if ((rc = FirstRow(db_, "PRAGMA quick_check", check)) != SQLITE_OK) return fail("check");
    if (check != "ok") {
        reason = "integrity check: " + check;
        return holdsData ? OpenResult::Corrupt : OpenResult::Unusable;
    }
    std::string mode;
    if ((rc = FirstRow(db_, "PRAGMA journal_mode=WAL", mode)) != SQLITE_OK) {
        return fail("journal mode");
    }
    // Without WAL (a filesystem without shared memory) only a full sync keeps commits safe.
    const char* sync = mode == "wal" ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL";
    if ((rc = sqlite3_exec(db_, sync, nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return fail("synchronous");
    }
    sqlite3_exec(db_, WalLimits(file_), nullptr, nullptr, nullptr);
    if ((rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return fail("create table");
    }
    if (!PrepareStatements(reason)) {
        return holdsData ? OpenResult::Corrupt : OpenResult::Unusable;
    }
    return CheckWritable(reason);
}

// SQLite opens a file it may not write (its mode, an immutable flag) read-only without a word,
// a file locked by another process reads fine until the first write, and a folder too small
// for the WAL takes the schema but no value: all three are found here, by a write that leaves
// nothing behind, before the game takes the store for writable.
SqlitePrefs::OpenResult SqlitePrefs::CheckWritable(std::string& reason) {
    if (sqlite3_db_readonly(db_, "main") == 1) {
        reason = "the file can be read but not written";
        return OpenResult::Unusable;
    }
    // Writing the header's user version back unchanged is a real commit that no value sees.
    std::string version;
    if (FirstRow(db_, "PRAGMA user_version", version) != SQLITE_OK || version.empty())
        version = "0";
    const std::string probe = "PRAGMA user_version=" + version;
    const int rc = WriteMakingRoom([&] {
        const int r = sqlite3_exec(db_, probe.c_str(), nullptr, nullptr, nullptr);
        if (r == SQLITE_OK) return SQLITE_DONE;
        reason = std::string("a test write failed: ") + sqlite3_errmsg(db_);
        return r;
    });
    if (rc != SQLITE_DONE) {
        outOfRoom_ = OutOfRoom(rc);
        return OpenResult::Unusable;
    }
    reason.clear();
    return OpenResult::Ok;
}

bool SqlitePrefs::PrepareStatements(std::string& reason) {
    struct Statement {
        sqlite3_stmt** slot;
        const char* sql;
    };
    const Statement statements[] = {
        {&get_, "SELECT int_value, text_value FROM prefs WHERE key = ?1 AND type = ?2"},
        {&set_,
         "INSERT OR REPLACE INTO prefs (key, type, int_value, real_value, text_value) "
         "VALUES (?1, ?2, ?3, ?4, ?5)"},
        {&has_, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&deleteKey_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
    };
    for (const auto& s : statements) {
        if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.slot, nullptr) !=
            SQLITE_OK) {
            reason = std::string("prepare: ") + sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

void SqlitePrefs::Close() {
    for (sqlite3_stmt** stmt : {&get_, &set_, &has_, &deleteKey_, &deleteAll_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SqlitePrefs::MoveAside(const std::string& reason) {
    std::string error = "no free name";
    fs::path aside;
    RenameResult result = RenameResult::TargetExists;
    // A name taken between the look and the rename is simply skipped.
    for (int attempt = 0; attempt < 100 && result == RenameResult::TargetExists; ++attempt) {
        aside = FreeAsideName(file_, UtcStamp());
        result = RenameNoReplace(file_, aside, error);
    }
    if (result != RenameResult::Moved) {
        FallBackToMemory(reason + "; moving it aside failed: " + error);
        return false;
    }
    // A WAL left behind would be replayed into the new file, so it must go with the old one.
    for (std::string_view suffix : {"-wal", "-shm"}) {
        fs::path companion = WithSuffix(file_, suffix);
        if (Exists(companion) &&
            RenameNoReplace(companion, WithSuffix(aside, suffix), error) != RenameResult::Moved) {
            FallBackToMemory(reason + "; moved it to " + aside.string() + " but not its " +
                             std::string(suffix) + " file: " + error);
            return false;
        }
    }
    movedAside_ = aside;
    log_.Error("Preference store " + file_.string() + " is unreadable (" + reason +
               "); moved it to " + aside.string() + " and started an empty store");
    return true;
}

void SqlitePrefs::FallBackToMemory(const std::string& reason) {
    log_.Error("Preference store " + file_.string() + " cannot be used (" + reason +
               "); keeping preferences in memory for this run only");
}

std::string SqlitePrefs::ErrorText(int rc) const {
    return db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
}

void SqlitePrefs::ReadFailed(int rc) {
    if (failedReads_++ == 0)
        log_.Error("Preference store " + file_.string() + ": a read failed (" + ErrorText(rc) +
                   "); it reads as absent, and later failed reads are counted");
}

void SqlitePrefs::WriteFailed(int rc) {
    lastAttempt_ = clock_();
    if (failedWrites_++ == 0)
        log_.Error("Preference store " + file_.string() + ": a change could not be saved (" +
                   ErrorText(rc) + "); the game keeps it and tries again when the disk allows");
}

// An int the file holds past the 32 bits the game stores (a save edited by hand) reads as the
// nearest int, not as its low bits (4294967295 would read -1).
std::int32_t SqlitePrefs::Narrow(std::string_view key, std::int64_t stored) {
    constexpr std::int64_t kLeast = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMost = std::numeric_limits<std::int32_t>::max();
    const std::int64_t value = std::clamp(stored, kLeast, kMost);
    if (value != stored && !saidNarrowed_) {
        saidNarrowed_ = true;
        log_.Warning("Preference store " + file_.string() + ": \"" + std::string(key) +
                     "\" holds " + std::to_string(stored) + ", which no int holds; it reads as " +
                     std::to_string(value) + " (later such values are not logged)");
    }
    return static_cast<std::int32_t>(value);
}

void SqlitePrefs::Done(sqlite3_stmt* stmt) {
    sqlite3_reset(stmt);
}

bool SqlitePrefs::Lookup(std::string_view key, std::string_view type) {
    BindText(get_, 1, key);
    BindText(get_, 2, type);
    int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) ReadFailed(rc);
    return false;
}

const SqlitePrefs::Unsaved* SqlitePrefs::FindUnsaved(std::string_view key, bool& found) const {
    auto it = unsaved_.find(key);
    found = it != unsaved_.end() || unsavedClear_;
    return it == unsaved_.end() ? nullptr : &it->second;
}

std::int32_t SqlitePrefs::GetInt(std::string_view key, std::int32_t def) {
    if (!db_) return fallback_.GetInt(key, def);
    bool found = false;
    if (const Unsaved* u = FindUnsaved(key, found); found)
        return u && std::holds_alternative<std::int32_t>(*u) ? std::get<std::int32_t>(*u) : def;
    std::int32_t value = def;
    if (Lookup(key, kInt)) value = Narrow(key, sqlite3_column_int64(get_, 0));
    Done(get_);
    return value;
}

float SqlitePrefs::GetFloat(std::string_view key, float def) {
    if (!db_) return fallback_.GetFloat(key, def);
    bool found = false;
    if (const Unsaved* u = FindUnsaved(key, found); found)
        return u && std::holds_alternative<float>(*u) ? std::get<float>(*u) : def;
    float value = def;
    if (Lookup(key, kFloat)) {
        auto bits = static_cast<std::uint32_t>(sqlite3_column_int64(get_, 0));
        value = std::bit_cast<float>(bits);
    }
    Done(get_);
    return value;
}

std::string SqlitePrefs::GetString(std::string_view key, std::string_view def) {
    if (!db_) return fallback_.GetString(key, def);
    bool found = false;
    if (const Unsaved* u = FindUnsaved(key, found); found)
        return u && std::holds_alternative<std::string>(*u) ? std::get<std::string>(*u)
                                                            : std::string(def);
    std::string value(def);
    if (Lookup(key, kString)) {
        const auto* text = sqlite3_column_text(get_, 1);
        int bytes = sqlite3_column_bytes(get_, 1);
        value.assign(text ? reinterpret_cast<const char*>(text) : "",
                     static_cast<std::size_t>(bytes));
    }
    Done(get_);
    return value;
}

int SqlitePrefs::Write(std::string_view key, const Unsaved& value) {
    if (std::holds_alternative<std::monostate>(value)) {
        BindText(deleteKey_, 1, key);
        const int rc = sqlite3_step(deleteKey_);
        sqlite3_reset(deleteKey_);
        return rc;
    }
    BindText(set_, 1, key);
    sqlite3_bind_null(set_, 3);
    sqlite3_bind_null(set_, 4);
    sqlite3_bind_null(set_, 5);
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        BindText(set_, 2, kInt);
        sqlite3_bind_int64(set_, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        BindText(set_, 2, kFloat);
        sqlite3_bind_int64(set_, 3, std::bit_cast<std::uint32_t>(*f));
        if (!std::isnan(*f)) sqlite3_bind_double(set_, 4, *f);
    } else {
        BindText(set_, 2, kString);
        BindText(set_, 5, std::get<std::string>(value));
    }
    const int rc = sqlite3_step(set_);
    sqlite3_reset(set_);
    return rc;
}

// A full disk is often a full WAL: copying it into the database and cutting it back to
// nothing makes room, so that is tried once before a write counts as failed.
template <class WriteOnce>
int SqlitePrefs::WriteMakingRoom(WriteOnce write) {
    int rc = write();
    if (rc == SQLITE_DONE || !NeedsRoom(rc)) return rc;
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    return write();
}

void SqlitePrefs::Change(std::string_view key, Unsaved value) {
    if (unsaved_.empty() && !unsavedClear_) {
        const int rc = WriteMakingRoom([&] { return Write(key, value); });
        if (rc == SQLITE_DONE) return;
        unsaved_.insert_or_assign(std::string(key), std::move(value));
        return WriteFailed(rc);
    }
    // Later changes wait behind the unsaved ones, so the file never sees them out of order.
    unsaved_.insert_or_assign(std::string(key), std::move(value));
    SaveUnsaved(false);
}

bool SqlitePrefs::SaveUnsaved(bool now) {
    if (!db_ || (unsaved_.empty() && !unsavedClear_)) return true;
    const auto time = clock_();
    if (!now && time - lastAttempt_ < kRetryInterval) return false;
    const int rc = WriteMakingRoom([this] { return WriteUnsavedAtOnce(); });
    if (rc != SQLITE_DONE) {
        WriteFailed(rc);
        return false;
    }
    log_.Warning("Preference store " + file_.string() + ": saved the " +
                 std::to_string(unsaved_.size() + unsavedClear_) + " changes kept in memory (" +
                 std::to_string(failedWrites_) + " failed attempts)");
    unsaved_.clear();
    unsavedClear_ = false;
    failedWrites_ = 0;
    return true;
}

// All kept changes in one transaction: they reach the file together or not at all.
int SqlitePrefs::WriteUnsavedAtOnce() {
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = SQLITE_DONE;
    if (unsavedClear_) {
        rc = sqlite3_step(deleteAll_);
        sqlite3_reset(deleteAll_);
    }
    for (auto it = unsaved_.begin(); rc == SQLITE_DONE && it != unsaved_.end(); ++it)
        rc = Write(it->first, it->second);
    if (rc == SQLITE_DONE) {
        rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) return SQLITE_DONE;
    }
    const int failed = rc;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return failed;
}

bool SqlitePrefs::Flush() {
    return SaveUnsaved(true);
}

std::size_t SqlitePrefs::unsavedChanges() const {
    return unsaved_.size() + (unsavedClear_ ? 1 : 0);
}

void SqlitePrefs::SetInt(std::string_view key, std::int32_t value) {
    if (db_) return Change(key, value);
    fallback_.SetInt(key, value);
    KeepInMemory(key, value);
}

void SqlitePrefs::SetFloat(std::string_view key, float value) {
    if (db_) return Change(key, value);
    fallback_.SetFloat(key, value);
    KeepInMemory(key, value);
}

void SqlitePrefs::SetString(std::string_view key, std::string_view value) {
    if (db_) return Change(key, std::string(value));
    fallback_.SetString(key, value);
    KeepInMemory(key, std::string(value));
}

// Without a file, every change is noted too: to be written once the disk has room, and counted
// at close when it never has.
void SqlitePrefs::KeepInMemory(std::string_view key, Unsaved value) {
    unsaved_.insert_or_assign(std::string(key), std::move(value));
    if (retryOpen_) RetryOpen(false);
}

// The file again, once a second at most: when it opens for writing, the changes kept since
// the start go into it in one transaction, over the values it held, and the store works on the
// file from then on.
bool SqlitePrefs::RetryOpen(bool now) {
    const auto time = clock_();
    if (!now && time - lastAttempt_ < kRetryInterval) return false;
    lastAttempt_ = time;
    const bool existed = Exists(file_);
    std::string reason;
    OpenResult result = NoFileReason(file_).empty() ? TryOpen(reason) : OpenResult::Corrupt;
    if (result != OpenResult::Ok) {
        Close();
        if (!existed) RemoveCreatedStore();
        ++failedWrites_;
        // Anything but room (a file damaged or locked meanwhile) ends the tries.
        retryOpen_ = result == OpenResult::Unusable && outOfRoom_;
        return false;
    }
    retryOpen_ = false;
    fallback_.DeleteAll();
    // What fails here is kept and tried again as any change in play.
    return SaveUnsaved(true);
}

PrefsNotice SqlitePrefs::TakeNotice() {
    if (std::exchange(noticeTaken_, true)) return PrefsNotice::None;
    if (readOnly_) return PrefsNotice::NotSaved;
    if (movedAside_ || emptyFile_) return PrefsNotice::NewGame;
    return PrefsNotice::None;
}

bool SqlitePrefs::HasKey(std::string_view key) {
    if (!db_) return fallback_.HasKey(key);
    bool found = false;
    if (const Unsaved* u = FindUnsaved(key, found); found)
        return u && !std::holds_alternative<std::monostate>(*u);
    BindText(has_, 1, key);
    int rc = sqlite3_step(has_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) ReadFailed(rc);
    sqlite3_reset(has_);
    return rc == SQLITE_ROW;
}

void SqlitePrefs::DeleteKey(std::string_view key) {
    if (db_) return Change(key, std::monostate{});
    fallback_.DeleteKey(key);
    KeepInMemory(key, std::monostate{});
}

void SqlitePrefs::DeleteAll() {
    if (!db_) {
        fallback_.DeleteAll();
        unsaved_.clear();
        unsavedClear_ = true;
        if (retryOpen_) RetryOpen(false);
        return;
    }
    if (unsaved_.empty() && !unsavedClear_) {
        const int rc = WriteMakingRoom([this] {
            const int r = sqlite3_step(deleteAll_);
            sqlite3_reset(deleteAll_);
            return r;
        });
        if (rc == SQLITE_DONE) return;
        unsavedClear_ = true;
        return WriteFailed(rc);
    }
    unsaved_.clear();
    unsavedClear_ = true;
    SaveUnsaved(false);
}

}  // namespace lf
