// The out-of-line half of platform/math.h: rotations, matrices and the smoothing helpers.

#include "platform/math.h"

namespace lf {

namespace {

// Floor for smoothTime: a zero or negative value would otherwise make omega = 2 / smoothTime
// infinite or negative. With it omega is at most 20000.
constexpr float kSmallestSmoothTime = 0.0001f;

// The exponential decay of a critically damped spring, e^-x, by the cubic approximation that
// game engines use: cheap and within a fraction of a percent for the x of a frame.
float SpringDecay(float omega, float deltaTime) {
    float x = omega * deltaTime;
    // For x >= 0 the denominator is at least 1, so the decay stays in (0, 1] and a long frame
    // settles the spring instead of blowing it up. With smoothTime 0.3 and a 0.02 s step, x =
    // 0.1333 and the result is 0.8753.
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

// Brings an angle into [0, 360). fmod keeps the sign of its input, so -30 stays -30 and needs the
// added turn to become 330, while 750 gives 30.
float WrapDegrees(float deg) {
    float wrapped = std::fmod(deg, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // fmod of a tiny negative angle plus 360 rounds to exactly 360.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

// Rotation matrix element (row, column) of a unit quaternion.
struct RotationMatrix {
    // Declared row by row, and the brace lists in ToMatrix and LookRotation depend on that order.
    // Each column is the image of one local axis.
    float m00, m01, m02, m10, m11, m12, m20, m21, m22;
};

// Needs a unit quaternion, so callers normalize first. Each term is a product of two components,
// so q and -q give the same matrix.
RotationMatrix ToMatrix(Quaternion q) {
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    return {1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy), 2 * (xy + wz),    1 - 2 * (xx + zz),
            2 * (yz - wx),     2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)};
}

// Shepperd's method: picks the largest diagonal term so the square root never nears zero.
Quaternion FromMatrix(const RotationMatrix& r) {
    // For a rotation the trace equals 4w^2 - 1, so a positive trace means |w| is above one half
    // and is fit to divide by.
    float trace = r.m00 + r.m11 + r.m22;
    Quaternion q;
    if (trace > 0.0f) {
        // s is 4w, and m21 - m12 is 4wx, so the division leaves x. The identity has trace 3, which
        // gives s = 4 and w = 1.
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(r.m21 - r.m12) / s, (r.m02 - r.m20) / s, (r.m10 - r.m01) / s, 0.25f * s};
    } else if (r.m00 > r.m11 && r.m00 > r.m22) {
        // Here s is 4x and the sums of mirrored elements are 4xy and 4xz. A half turn about x has
        // the diagonal (1, -1, -1): s = 4, x = 1, w = 0.
        float s = std::sqrt(1.0f + r.m00 - r.m11 - r.m22) * 2.0f;
        q = {0.25f * s, (r.m01 + r.m10) / s, (r.m02 + r.m20) / s, (r.m21 - r.m12) / s};
    } else if (r.m11 > r.m22) {
        float s = std::sqrt(1.0f + r.m11 - r.m00 - r.m22) * 2.0f;
        q = {(r.m01 + r.m10) / s, 0.25f * s, (r.m12 + r.m21) / s, (r.m02 - r.m20) / s};
    } else {
        float s = std::sqrt(1.0f + r.m22 - r.m00 - r.m11) * 2.0f;
        q = {(r.m02 + r.m20) / s, (r.m12 + r.m21) / s, 0.25f * s, (r.m10 - r.m01) / s};
    }
    return Quaternion::Normalize(q);
}

float Norm(Quaternion q) {
    return std::sqrt(Quaternion::Dot(q, q));
}

}  // namespace

// Moves a critically damped spring one step. The velocity is the spring's only memory, so the
// caller must hand the same variable back on each step.
float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float deltaTime, float maxSpeed) {
    // No time has passed: nothing moves, and the velocity keeps its state.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(kSmallestSmoothTime, smoothTime);
    float omega = 2.0f / smoothTime;
    float decay = SpringDecay(omega, deltaTime);

    // Pull grows with distance, so the speed is limited by shortening the gap the spring sees. The
    // spring then aims at clampedTarget, which equals the target unless the gap was cut.
    float maxChange = maxSpeed * smoothTime;
    float change = Clamp(current - target, -maxChange, maxChange);
    float clampedTarget = current - change;

    // From 0 towards 10 at rest, with smoothTime 0.3, a 0.02 s step and no speed limit reached:
    // temp is -1.333, the velocity becomes 7.78 and the output 0.08. temp reads the old velocity,
    // so it must come before the update.
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = clampedTarget + (change + temp) * decay;

    // The spring may not carry the value past the real target within one step.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    Vector3 toTarget = target - current;
    float sqrDistance = toTarget.sqrMagnitude();
    // Comparing squares saves a root but loses the sign, hence the separate check for a negative
    // delta: a delta of -5 at distance 3 would otherwise pass as 9 <= 25. The zero test also
    // protects the division below.
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    // From the origin towards (10, 0, 0), a delta of 3 gives (3, 0, 0). A negative delta moves
    // away from the target.
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float deltaTime, float maxSpeed) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(kSmallestSmoothTime, smoothTime);
    float omega = 2.0f / smoothTime;
    float decay = SpringDecay(omega, deltaTime);

    // The speed limit bounds the length of the change, so the direction is kept.
    Vector3 change = current - target;
    float maxChange = maxSpeed * smoothTime;
    float sqrChange = change.sqrMagnitude();
    // A change of (6, 8, 0) with a limit of 5 becomes (3, 4, 0). Clamping each axis alone would
    // bend the path.
    if (sqrChange > maxChange * maxChange) change = change / std::sqrt(sqrChange) * maxChange;
    Vector3 clampedTarget = current - change;

    Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vector3 output = clampedTarget + (change + temp) * decay;

    // A positive dot product means the output lies beyond the target along the line of travel:
    // from 0 to 10 with output 10.2 it is 10 * 0.2 = 2. The velocity is cleared so the next step
    // starts at rest.
    if (Dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = Vector3::zero();
    }
    return output;
}

// The axis may have any length; one that normalizes to zero gives no rotation. A quaternion holds
// half the angle, so 90 degrees about (0, 1, 0) is (0, 0.7071, 0, 0.7071).
Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) return identity();
    float half = deg * Mathf::Deg2Rad * 0.5f;
    float s = Mathf::Sin(half);
    return {n.x * s, n.y * s, n.z * s, Mathf::Cos(half)};
}

// Turns about z first, then x, then y. eulerAngles takes apart exactly this product, so the two
// must change together.
Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    return AngleAxis(yDeg, Vector3::up()) * AngleAxis(xDeg, Vector3::right()) *
           AngleAxis(zDeg, Vector3::forward());
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    // Cross(up, forward), in this order, gives the right-hand axis: (0, 1, 0) x (0, 0, 1) = (1, 0,
    // 0). Swapping the operands would mirror the basis, which no quaternion can represent.
    Vector3 r = Vector3::Cross(up, f).normalized();
    if (r.sqrMagnitude() == 0.0f) {
        // Up is parallel to forward: any right-angle axis will do, pick one that is not.
        Vector3 fallbackUp = std::fabs(f.y) < 0.9f ? Vector3::up() : Vector3::forward();
        r = Vector3::Cross(fallbackUp, f).normalized();
    }
    // f and r are perpendicular unit vectors, so u needs no normalizing. It replaces the caller's
    // up, which only has to be a rough hint.
    Vector3 u = Vector3::Cross(f, r);
    return FromMatrix({r.x, u.x, f.x, r.y, u.y, f.y, r.z, u.z, f.z});
}

// Dividing the conjugate by the squared length makes this right for non-unit quaternions too: (0,
// 0, 0, 2) gives (0, 0, 0, 0.5). Zero has no inverse and yields the identity.
Quaternion Quaternion::Inverse(Quaternion q) {
    float sqr = Dot(q, q);
    if (sqr == 0.0f) return identity();
    return {-q.x / sqr, -q.y / sqr, -q.z / sqr, q.w / sqr};
}

Quaternion Quaternion::Normalize(Quaternion q) {
    float n = Norm(q);
    if (n < 1e-12f) return identity();
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    // q and -q are the same rotation, so a negative dot product means b is written on the far
    // side. Flipping it makes the blend take the shorter way round.
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    float s = 1.0f - t;
    return Normalize({a.x * s + b.x * sign * t, a.y * s + b.y * sign * t, a.z * s + b.z * sign * t,
                      a.w * s + b.w * sign * t});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float cosTheta = Dot(a, b);
    if (cosTheta < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // Nearly the same rotation: the sine below vanishes and the straight blend is exact enough.
    if (cosTheta > 0.9995f) return Lerp(a, b, t);
    float theta = Mathf::Acos(std::min(cosTheta, 1.0f));
    float sinTheta = Mathf::Sin(theta);
    // The weights keep the turning speed even over t. For rotations 90 degrees apart theta is 45
    // degrees, and at t = 0.5 both weights are 0.541.
    float wa = Mathf::Sin((1.0f - t) * theta) / sinTheta;
    float wb = Mathf::Sin(t * theta) / sinTheta;
    return Normalize(
        {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float n = Norm(a) * Norm(b);
    if (n == 0.0f) return 0.0f;
    // The absolute value treats q and -q as equal, which keeps the result within 0 to 180 degrees.
    // The cap matters because rounding can push the ratio just over 1, where Acos returns NaN.
    float d = std::min(std::fabs(Dot(a, b)) / n, 1.0f);
    return 2.0f * Mathf::Acos(d) * Mathf::Rad2Deg;
}

Vector3 Quaternion::eulerAngles() const {
    RotationMatrix r = ToMatrix(Normalize(*this));
    // The rotation is R = Ry * Rx * Rz, so its forward column gives x and y, its middle row z.
    float sinX = Mathf::Clamp(-r.m12, -1.0f, 1.0f);
    // Asin gives x only from -90 to 90 degrees, so the angles may differ from those given to Euler
    // while meaning the same rotation: Euler(100, 0, 0) reads back as about (80, 180, 180).
    float x = Mathf::Asin(sinX);
    float y, z;
    if (std::fabs(sinX) < 0.99999f) {
        // m02 and m22 are sin y and cos y, both times cos x, which Atan2 cancels. Near the poles
        // cos x vanishes and leaves only rounding noise, hence the other branch.
        y = Mathf::Atan2(r.m02, r.m22);
        z = Mathf::Atan2(r.m10, r.m11);
    } else {
        // Looking straight up or down: y and z turn about the same axis, so z takes none.
        y = Mathf::Atan2(-r.m20, r.m00);
        // With x at 90 degrees only y - z can be recovered, and y carries it: Euler(90, 50, 20)
        // reads back as about (90, 30, 0).
        z = 0.0f;
    }
    return {WrapDegrees(x * Mathf::Rad2Deg), WrapDegrees(y * Mathf::Rad2Deg),
            WrapDegrees(z * Mathf::Rad2Deg)};
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
    RotationMatrix rm = ToMatrix(Quaternion::Normalize(r));
    // Storage is m[column][row]. The bottom row, m[c][3], is not written below, so it keeps
    // Matrix4x4's initial values, which must be 0, 0, 0, 1 for an affine result.
    Matrix4x4 out;
    // Each scale factor multiplies a whole column, so a point is scaled along its local axes
    // first, then rotated, then moved.
    out.m[0][0] = rm.m00 * s.x;
    out.m[0][1] = rm.m10 * s.x;
    out.m[0][2] = rm.m20 * s.x;
    out.m[1][0] = rm.m01 * s.y;
    out.m[1][1] = rm.m11 * s.y;
    out.m[1][2] = rm.m21 * s.y;
    out.m[2][0] = rm.m02 * s.z;
    out.m[2][1] = rm.m12 * s.z;
    out.m[2][2] = rm.m22 * s.z;
    out.m[3][0] = t.x;
    out.m[3][1] = t.y;
    out.m[3][2] = t.z;
    return out;
}

// The product applies o first and this matrix second, so a parent's matrix goes on the left of its
// child's.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 out;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            out.m[c][r] = m[0][r] * o.m[c][0] + m[1][r] * o.m[c][1] + m[2][r] * o.m[c][2] +
                          m[3][r] * o.m[c][3];
        }
    }
    return out;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector3 out{m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
                m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
                m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
    float w = m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3];
    // Affine matrices (every world transform) have w == 1; projective ones are divided out.
    if (w != 1.0f && w != 0.0f) out = out / w;
    return out;
}

// Leaves out the translation column, for directions and offsets. Scale still applies, so a unit
// vector may not stay one.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Cofactor expansion on the flat column-major array a[c * 4 + r].
    const float* a = &m[0][0];
    // Holds the transposed cofactors in the same column-major layout, still to be divided by the
    // determinant.
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];

    // Reuses the cofactors of the first column instead of expanding again. For a uniform scale of
    // 2, inv[0] is 4 and det is 8, so the inverse scale is 0.5.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    float invDet = 1.0f / det;
    // The finite check also catches NaN and a determinant so small that its reciprocal overflows.
    // Callers get the identity then, with no other sign of failure.
    if (det == 0.0f || !std::isfinite(invDet)) return Identity();
    Matrix4x4 out;
    float* o = &out.m[0][0];
    for (int i = 0; i < 16; ++i) o[i] = inv[i] * invDet;
    return out;
}

Bounds Bounds::Transformed(const Matrix4x4& mat) const {
    // Each world half-extent is the sum of the local extents projected on that world axis.
    Vector3 e;
    for (int row = 0; row < 3; ++row) {
        // Absolute values pick the farthest corner on each axis. Extents (1, 2, 3) turned 90
        // degrees about y become (3, 2, 1). At other angles the box grows to enclose the turned
        // one, so repeated transforms can keep enlarging it.
        e[row] = std::fabs(mat.m[0][row]) * extents.x + std::fabs(mat.m[1][row]) * extents.y +
                 std::fabs(mat.m[2][row]) * extents.z;
    }
    return {mat.MultiplyPoint(center), e};
}

Color32 Color32::FromColor(Color c) {
    auto channel = [](float v) {
        // Clamping first keeps the rounded value within 0 to 255, so the narrowing cast cannot
        // wrap. lround takes halves away from zero: 0.5 becomes 127.5, then 128.
        return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
    };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

}  // namespace lf
