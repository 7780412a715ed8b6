/*
 * Stores poses at an even time step, interpolates between them and turns them into checksummed
 * bytes and back. No sample carries its own time: its index times step_ is its time, so whatever
 * thins the samples must change the step with them. EncodeInto and Decode mirror each other field
 * by field, so a layout change has to be made in both and in kFileBytes.
 */
#include "game/run/ghost_path.h"

#include <array>
#include <bit>
#include <cmath>
#include <string_view>

namespace lf {

namespace {

constexpr std::string_view kMagic = "LANEFIRE GHOST 1\n";

// The table holds the result of eight shift steps for each byte value, built on the first call, so
// the loop needs one lookup per byte.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xffffffffu;
    for (std::uint8_t b : bytes) c = table[(c ^ b) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // Shifting puts the low byte first whatever the machine's byte order: 0x01020304 is stored as
    // 04 03 02 01.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint32_t GetU32(const std::uint8_t* in) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    return v;
}

}  // namespace

void GhostPath::Begin(int car) {
    car_ = car;
    step_ = kFirstStep;
    samples_.clear();
    samples_.reserve(kCapacity);
}

void GhostPath::Sample(float time, const Pose& pose) {
    if (samples_.capacity() < kCapacity) samples_.reserve(kCapacity);  // Begin was skipped
    // With 5 samples at 0.1 the next is due at 0.5 seconds. A call adds at most one, so after a
    // long frame the following calls catch up.
    if (time < step_ * float(samples_.size())) return;                 // not due yet
    // Sample 2i at the old step has the same time as sample i at the doubled one. 8192 samples at
    // 0.1 become 4096 at 0.2, and the next is still due at 819.2 seconds. Copying forwards in
    // place works because the read index is never behind the write index.
    if (samples_.size() == kCapacity) {
        // Full: keep every other sample and take them twice as far apart from now on.
        for (std::size_t i = 0; 2 * i < samples_.size(); ++i) samples_[i] = samples_[2 * i];
        samples_.resize((samples_.size() + 1) / 2);
        step_ *= 2;
        if (time < step_ * float(samples_.size())) return;
    }
    samples_.push_back(pose);
}

GhostPath::Pose GhostPath::At(float time) const {
    if (samples_.empty()) return {};
    // At step 0.1, time 0.25 gives 2.5: halfway between samples 2 and 3. The clamp also keeps a
    // negative time out of the unsigned cast.
    const float at = Mathf::Clamp(time / step_, 0.0f, float(samples_.size() - 1));
    const std::size_t i = static_cast<std::size_t>(at);
    if (i + 1 >= samples_.size()) return samples_.back();
    const float t = at - float(i);
    const Pose& a = samples_[i];
    const Pose& b = samples_[i + 1];
    return {Vector3::LerpUnclamped(a.position, b.position, t),
            Quaternion::Lerp(a.rotation, b.rotation, t)};
}

std::vector<std::uint8_t> GhostPath::Encode() const {
    std::vector<std::uint8_t> out;
    out.reserve(kFileBytes);
    EncodeInto(out);
    return out;
}

void GhostPath::EncodeInto(std::vector<std::uint8_t>& out) const {
    static_assert(kFileBytes == kMagic.size() + 12 + kCapacity * 28 + 4);
    out.assign(kMagic.begin(), kMagic.end());
    PutU32(out, static_cast<std::uint32_t>(car_));
    PutU32(out, std::bit_cast<std::uint32_t>(step_));
    PutU32(out, static_cast<std::uint32_t>(samples_.size()));
    for (const Pose& p : samples_)
        for (float f : {p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.y,
                        p.rotation.z, p.rotation.w})
            PutU32(out, std::bit_cast<std::uint32_t>(f));
    // The checksum is computed before its own four bytes are appended, so it covers exactly what
    // Decode checks as the body.
    PutU32(out, Crc32(out));
}

bool GhostPath::Decode(std::span<const std::uint8_t> bytes) {
    *this = GhostPath();
    constexpr std::size_t kHead = kMagic.size() + 12, kPose = 28;
    if (bytes.size() < kHead + 4 ||
        std::string_view(reinterpret_cast<const char*>(bytes.data()), kMagic.size()) != kMagic)
        return false;
    const std::size_t body = bytes.size() - 4;
    if (Crc32(bytes.first(body)) != GetU32(&bytes[body])) return false;
    const std::uint8_t* p = bytes.data() + kMagic.size();
    const auto car = static_cast<std::int32_t>(GetU32(p));
    const float step = std::bit_cast<float>(GetU32(p + 4));
    const std::uint32_t count = GetU32(p + 8);
    // Written as !(step > 0), the test also refuses NaN. The exact size match keeps the loop below
    // inside the buffer: 2 samples need a body of 29 + 56 = 85 bytes.
    if (car < 0 || car > 1000 || !(step > 0) || !std::isfinite(step) || count > kCapacity ||
        body != kHead + std::size_t{count} * kPose)
        return false;
    samples_.reserve(kCapacity);
    for (std::uint32_t i = 0; i < count; ++i) {
        float f[7];
        for (int k = 0; k < 7; ++k) f[k] = std::bit_cast<float>(GetU32(p + 12 + i * kPose + 4 * k));
        // A matching checksum does not rule out NaN or infinity, so each float is tested, and a
        // bad one drops the samples already read.
        for (float v : f)
            if (!std::isfinite(v)) {
                *this = GhostPath();
                return false;
            }
        samples_.push_back({{f[0], f[1], f[2]}, Quaternion::Normalize({f[3], f[4], f[5], f[6]})});
    }
    car_ = car;
    step_ = step;
    return true;
}

}  // namespace lf
