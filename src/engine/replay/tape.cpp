/*
 * Turns frames of input into a compact byte stream on disk and back. The writer's Put methods
 * build records in one buffer; Flush puts a length and checksum before whatever it holds and
 * appends that to each open file, so a record may straddle two chunks. Parse therefore first
 * verifies and joins the chunks, then walks the records with a Reader. Files must be added before
 * Start, since a flush empties the buffer even with no file to take it. The field order in Frame
 * and ReadEvent must stay the same.
 */
#include "engine/replay/tape.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace lf {

namespace {

constexpr std::string_view kMagic = "LANEFIRE RECORDING\n";
constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr int kFramesPerChunk = 60;  // about a second of play between writes
// A frame claiming more than 1048576 events is treated as damaged before any of them is read.
constexpr std::uint32_t kMaxCount = 1u << 20;

// Entry i is the CRC remainder of the byte i, made by eight shift steps, low bit first. For 128
// the first seven steps only shift it down to 1, and the eighth yields 0xedb88320 itself.
const std::array<std::uint32_t, 256> kCrcTable = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}();

void PutU32(std::uint8_t* out, std::uint32_t v) {
    // Shifting, rather than copying memory, gives the same bytes on any machine: 0x01020304 is
    // stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t GetU32(const std::uint8_t* in) {
    std::uint32_t v = 0;
    // The cast comes before the shift because a byte would otherwise promote to a signed int, and
    // one of 0x80 or more shifted by 24 would reach its sign bit.
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    return v;
}

// Reads the joined stream of records; each read says whether the stream held it whole.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool atEnd() const { return at_ >= bytes_.size(); }
    bool Byte(std::uint8_t& out) {
        if (atEnd()) return false;
        out = bytes_[at_++];
        return true;
    }
    // Seven bits a byte, lowest first, the top bit meaning more follow: AC 02 gives 0x2C + (2 <<
    // 7) = 300. Ten bytes are the limit; if the tenth still asks for more, the read fails just as
    // at the end of the stream.
    bool Varint(std::uint64_t& out) {
        out = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            std::uint8_t b;
            if (!Byte(b)) return false;
            out |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    bool Float(float& out) {
        if (bytes_.size() - at_ < 4) return false;
        out = std::bit_cast<float>(GetU32(bytes_.data() + at_));
        at_ += 4;
        return true;
    }
    bool Text(std::string& out) {
        std::uint64_t n;
        // Compares with what is left instead of adding n to at_, since a huge n from a damaged
        // file could wrap the sum round and pass.
        if (!Varint(n) || n > bytes_.size() - at_) return false;
        out.assign(reinterpret_cast<const char*>(bytes_.data() + at_), n);
        at_ += n;
        return true;
    }

  private:
    // Only a view: the joined stream must outlive the reader and not be resized meanwhile.
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// Whether a read event is one the window layer could have delivered.
bool Plausible(const TapeEvent& e) {
    auto finite = [](Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); };
    auto unit = [](Vector2 v) { return std::fabs(v.x) <= 1 && std::fabs(v.y) <= 1; };
    switch (e.kind) {
        case TapeEvent::Kind::Key:
            return e.key != KeyCodes::None && e.key < KeyCodes::Count;
        case TapeEvent::Kind::Button:
            return e.button != PadButton::None && e.button < PadButton::Count;
        case TapeEvent::Kind::Pointer:
            return e.pointer.phase <= PointerInput::Phase::Up && e.pointer.id >= 0 &&
                   e.pointer.id < 64 && finite(e.pointer.position);
        case TapeEvent::Kind::Sticks:
            return finite(e.left) && finite(e.right) && unit(e.left) && unit(e.right);
        case TapeEvent::Kind::Background:
            return true;
        case TapeEvent::Kind::Screen:
            return e.width >= 1 && e.width <= 16384 && e.height >= 1 && e.height <= 16384;
    }
    return false;
}

// One event; false when the stream ends inside it, and `bad` when it makes no sense.
bool ReadEvent(Reader& r, TapeEvent& e, bool& bad) {
    std::uint8_t kind, a;
    if (!r.Byte(kind)) return false;
    e = {};
    e.kind = static_cast<TapeEvent::Kind>(kind);
    std::uint64_t u, v;
    switch (e.kind) {
        case TapeEvent::Kind::Key:
            if (!r.Varint(u) || !r.Byte(a)) return false;
            // An out-of-range number is replaced here by a value Plausible refuses, because
            // narrowing it first could turn it into a valid one.
            e.key = u < KeyCodes::Count ? static_cast<KeyCode>(u) : KeyCodes::None;
            e.on = a != 0;
            break;
        case TapeEvent::Kind::Button:
            if (!r.Byte(a)) return false;
            e.button = static_cast<PadButton>(a);
            if (!r.Byte(a)) return false;
            e.on = a != 0;
            break;
        case TapeEvent::Kind::Pointer:
            if (!r.Byte(a) || !r.Varint(u)) return false;
            e.pointer.phase = static_cast<PointerInput::Phase>(a);
            // For example 4294967301 (2^32 + 5) would narrow to id 5; it becomes -1 and the event
            // is refused.
            e.pointer.id = u < 64 ? static_cast<int>(u) : -1;
            if (!r.Float(e.pointer.position.x) || !r.Float(e.pointer.position.y)) return false;
            break;
        case TapeEvent::Kind::Sticks:
            if (!r.Float(e.left.x) || !r.Float(e.left.y) || !r.Float(e.right.x) ||
                !r.Float(e.right.y))
                return false;
            break;
        case TapeEvent::Kind::Background:
            if (!r.Byte(a)) return false;
            e.on = a != 0;
            break;
        case TapeEvent::Kind::Screen:
            if (!r.Varint(u) || !r.Varint(v)) return false;
            e.width = u <= 16384 ? static_cast<int>(u) : 0;
            e.height = v <= 16384 ? static_cast<int>(v) : 0;
            break;
        default:
            // The length of an unknown kind cannot be known, so reading cannot go on past it.
            // Returning true with bad set makes Parse report damage rather than a stream that
            // merely ended.
            bad = true;
            return true;
    }
    bad = !Plausible(e);
    return true;
}

}  // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    // Starting from all ones and inverting at the end makes leading zero bytes count; an empty
    // span gives 0.
    std::uint32_t c = 0xffffffffu;
    for (std::uint8_t b : bytes) c = kCrcTable[(c ^ b) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

// ---- writing

TapeWriter::TapeWriter() {
    chunk_.reserve(kChunkBytes);
}

TapeWriter::~TapeWriter() {
    Close();
}

bool TapeWriter::AddFile(const std::string& path, std::string* error) {
    // A recording holds the player's whole store: it is theirs alone (0600), as the store is.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // The mode given to open applies only to a file it creates, so one that already existed is
    // narrowed here.
    if (fd >= 0) ::fchmod(fd, 0600);
    std::FILE* f = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!f) {
        // A successful fdopen hands the descriptor to the FILE, whose fclose closes it; only when
        // fdopen fails is it still ours to close.
        if (fd >= 0) ::close(fd);
        if (error) *error = "cannot write " + path;
        return false;
    }
    std::fwrite(kMagic.data(), 1, kMagic.size(), f);
    files_.push_back(f);
    return true;
}

void TapeWriter::PutByte(std::uint8_t b) {
    // Flushing at full capacity keeps push_back from ever reallocating. It can happen in the
    // middle of a record, even inside a float, which is why the chunks are joined before reading.
    if (chunk_.size() == chunk_.capacity()) Flush();
    chunk_.push_back(b);
}

void TapeWriter::Put(std::span<const std::uint8_t> bytes) {
    for (std::uint8_t b : bytes) PutByte(b);
}

// Low seven bits first, with the top bit set on each byte but the last: 300 goes out as AC, then
// 02. Values below 128, zero included, take one byte.
void TapeWriter::PutVarint(std::uint64_t v) {
    while (v >= 0x80) {
        PutByte(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    PutByte(static_cast<std::uint8_t>(v));
}

void TapeWriter::PutFloat(float f) {
    std::uint8_t b[4];
    PutU32(b, std::bit_cast<std::uint32_t>(f));
    Put(b);
}

void TapeWriter::PutText(char tag, std::string_view text) {
    PutByte(static_cast<std::uint8_t>(tag));
    PutVarint(text.size());
    Put({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

void TapeWriter::Start(std::string_view version, std::string_view runJson) {
    nlohmann::ordered_json start;
    start["format"] = kTapeFormat;
    start["version"] = version;
    // runJson must be valid JSON, as parse throws otherwise, and an object, as Tape::Parse refuses
    // any other kind. The ordered type keeps its keys in the order given.
    start["run"] = nlohmann::ordered_json::parse(runJson);
    PutText('S', start.dump());
    // Written at once, so a run that stops within its first second still leaves a start to read.
    Flush();
}

void TapeWriter::Frame(float delta, std::span<const TapeEvent> events) {
    // Without files, as after Finish, nothing is collected and the frame is not counted.
    if (files_.empty()) return;
    PutByte('F');
    PutFloat(delta);
    PutVarint(events.size());
    for (const TapeEvent& e : events) {
        PutByte(static_cast<std::uint8_t>(e.kind));
        switch (e.kind) {
            case TapeEvent::Kind::Key:
                PutVarint(e.key);
                PutByte(e.on ? 1 : 0);
                break;
            case TapeEvent::Kind::Button:
                PutByte(static_cast<std::uint8_t>(e.button));
                PutByte(e.on ? 1 : 0);
                break;
            case TapeEvent::Kind::Pointer:
                PutByte(static_cast<std::uint8_t>(e.pointer.phase));
                PutVarint(static_cast<std::uint64_t>(e.pointer.id));
                PutFloat(e.pointer.position.x);
                PutFloat(e.pointer.position.y);
                break;
            case TapeEvent::Kind::Sticks:
                for (float f : {e.left.x, e.left.y, e.right.x, e.right.y}) PutFloat(f);
                break;
            case TapeEvent::Kind::Background:
                PutByte(e.on ? 1 : 0);
                break;
            case TapeEvent::Kind::Screen:
                PutVarint(static_cast<std::uint64_t>(e.width));
                PutVarint(static_cast<std::uint64_t>(e.height));
                break;
        }
    }
    ++frames_;
    // A frame without events takes 6 bytes (tag, four of delta, a zero count), so 60 quiet ones
    // make 360 and this count, not the buffer's size, triggers the write. A flush forced partway
    // through a frame restarts the count, and that frame then counts as the first.
    if (++framesInChunk_ >= kFramesPerChunk) Flush();
}

void TapeWriter::Flush() {
    framesInChunk_ = 0;
    if (chunk_.empty()) return;
    std::uint8_t head[8];
    PutU32(head, static_cast<std::uint32_t>(chunk_.size()));
    PutU32(head + 4, Crc32(chunk_));
    for (std::FILE* f : files_) {
        std::fwrite(head, 1, sizeof head, f);
        std::fwrite(chunk_.data(), 1, chunk_.size(), f);
        // Passes the chunk on to the system now, so a later crash of the process loses only what
        // was collected since.
        std::fflush(f);
    }
    // Clearing keeps the reserved capacity, which PutByte relies on as the chunk's size.
    chunk_.clear();
}

void TapeWriter::Finish(std::string_view endJson) {
    if (files_.empty()) return;
    PutText('E', endJson);
    Close();
}

void TapeWriter::Close() {
    // Must come before the files are closed, as it writes to them. After Finish the destructor
    // gets here again and finds no bytes and no files.
    Flush();
    for (std::FILE* f : files_) std::fclose(f);
    files_.clear();
}

// ---- reading

bool Tape::Load(const std::string& path, std::string_view gameVersion, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + path;
        return false;
    }
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    std::string why;
    if (Parse(bytes, gameVersion, &why)) return true;
    // Parse words its reasons to follow the path, hence their openings such as "is damaged".
    if (error) *error = path + " " + why;
    return false;
}

bool Tape::Parse(std::span<const std::uint8_t> bytes, std::string_view gameVersion,
                 std::string* error) {
    *this = Tape();
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        *this = Tape();
        return false;
    };
    if (bytes.size() < kMagic.size() ||
        std::string_view(reinterpret_cast<const char*>(bytes.data()), kMagic.size()) != kMagic)
        return fail("is not a Lanefire recording");

    // The chunks, checked and joined.
    std::vector<std::uint8_t> stream;
    std::size_t at = kMagic.size();
    for (int chunk = 1; at < bytes.size(); ++chunk) {
        // Too few bytes for a chunk's length and checksum: the write was interrupted, and the
        // chunks before it are still used.
        if (bytes.size() - at < 8) {
            cutShort_ = true;
            break;
        }
        const std::uint32_t length = GetU32(&bytes[at]), crc = GetU32(&bytes[at + 4]);
        // The check above ensures the subtraction cannot wrap. With 108 bytes left and a length of
        // 300, only 100 of the body are there, so this chunk is dropped whole.
        if (length > bytes.size() - at - 8) {
            cutShort_ = true;
            break;
        }
        const auto body = bytes.subspan(at + 8, length);
        // A chunk of full length with the wrong sum is damage, not an interrupted write, so the
        // whole recording is refused.
        if (Crc32(body) != crc)
            return fail("is damaged: its part " + std::to_string(chunk) +
                        " does not match its checksum");
        stream.insert(stream.end(), body.begin(), body.end());
        at += 8 + length;
    }

    Reader r(stream);
    std::uint8_t tag;
    std::string start;
    // A file holding nothing but the opening line also ends here, its stream being empty.
    if (!r.Byte(tag) || tag != 'S' || !r.Text(start)) return fail("is damaged: it has no start");
    // With exceptions off, bad JSON gives a discarded value, which is not an object and so fails
    // the next test. The types are checked there because get throws on a mismatch.
    const auto head = nlohmann::json::parse(start, nullptr, false);
    if (!head.is_object() || !head.contains("format") || !head["format"].is_number_integer() ||
        !head.contains("version") || !head["version"].is_string() || !head.contains("run") ||
        !head["run"].is_object())
        return fail("is damaged: its start does not say what it holds");
    if (head["format"].get<int>() != kTapeFormat)
        return fail("is a recording of format " + std::to_string(head["format"].get<int>()) +
                    ", which this version of the game does not read (it reads format " +
                    std::to_string(kTapeFormat) + ")");
    const std::string version = head["version"].get<std::string>();
    if (version != gameVersion)
        return fail("was recorded by Lanefire " + version + " and this is Lanefire " +
                    std::string(gameVersion) + ": its run would not repeat here");
    // This JSON type sorts its keys, so runJson may list them in another order than Start was
    // given.
    run_ = head["run"].dump();

    while (r.Byte(tag)) {
        if (tag == 'E') {
            std::string end;
            if (!r.Text(end)) break;  // cut off inside its end
            if (!r.atEnd()) return fail("is damaged: something follows its end");
            end_ = std::move(end);
            return true;
        }
        if (tag != 'F')
            return fail("is damaged after frame " + std::to_string(frames_.size()) +
                        " (a record of unknown kind)");
        float delta;
        std::uint64_t count;
        if (!r.Float(delta) || !r.Varint(count)) break;
        // Also turns away NaN and infinite deltas; one of exactly 0 or 60 seconds passes.
        if (!std::isfinite(delta) || delta < 0 || delta > 60 || count > kMaxCount)
            return fail("is damaged at frame " + std::to_string(frames_.size() + 1));
        // The record notes where its events begin in the shared array; its count is set once they
        // have all been read.
        FrameRecord frame{delta, static_cast<std::uint32_t>(events_.size()), 0};
        bool whole = true;
        for (std::uint64_t i = 0; i < count && whole; ++i) {
            TapeEvent e;
            bool bad = false;
            whole = ReadEvent(r, e, bad);
            if (whole && bad)
                return fail("is damaged at frame " + std::to_string(frames_.size() + 1) +
                            " (an input event that cannot be)");
            if (whole) events_.push_back(e);
        }
        if (!whole) {
            // Drops the events of the unfinished frame, so that events_ holds just those the
            // stored frames refer to.
            events_.resize(frame.first);
            break;
        }
        frame.count = static_cast<std::uint32_t>(count);
        frames_.push_back(frame);
    }
    // The stream stopped inside a record, or before an end: the run did not end normally.
    cutShort_ = true;
    return true;
}

}  // namespace lf
