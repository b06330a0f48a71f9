/*
 * Value types for positions, rotations and colours, with the arithmetic the transforms need.
 * Angles are in degrees at the interface and radians inside. Rotations are built by `euler`,
 * combined with `*` and applied by `rotate`; these formulas rely on unit length, which nothing
 * here restores by normalising.
 */
#pragma once
// Small vector and rotation types for scene transforms.
#include <cmath>

namespace engine {

struct vec2 {
    float x = 0, y = 0;
    constexpr vec2() = default;
    constexpr vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr vec2 operator+(vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr vec2 operator-(vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr vec2 operator-() const { return {-x, -y}; }
    vec2& operator+=(vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    friend constexpr bool operator==(vec2, vec2) = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct vec3 {
    float x = 0, y = 0, z = 0;
    constexpr vec3() = default;
    constexpr vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a `vec2` can be passed where a `vec3` is expected, with z 0.
    constexpr vec3(vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr vec3 operator+(vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr vec3 operator-(vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr vec3 operator-() const { return {-x, -y, -z}; }
    vec3& operator+=(vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr vec2 xy() const { return {x, y}; }
    friend constexpr bool operator==(vec3, vec3) = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
};

/// Component-wise product and quotient (for scales).
constexpr vec3 scale_mul(vec3 a, vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline vec3 scale_div(vec3 a, vec3 b) {
    // A zero divisor gives 0 rather than infinity or NaN, so an axis scaled to nothing stays
    // finite; multiplying back does not recover its value.
    auto d = [](float p, float q) { return q != 0 ? p / q : 0.f; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}

/// A unit quaternion rotation.
struct quat {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr quat identity() { return {}; }
    /// Rotation from Euler angles in degrees, applied about z, then x, then y.
    static quat euler(float x_deg, float y_deg, float z_deg);
    /// Rotation of `deg` degrees about the z axis (the 2D rotation).
    static quat about_z(float deg) { return euler(0, 0, deg); }

    // `a * b` turns by `b` first, then by `a`; the order matters.
    quat operator*(const quat& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // The conjugate, which equals the inverse only at unit length.
    quat inverse() const { return {-x, -y, -z, w}; }
    vec3 rotate(vec3 v) const;
    /// Euler angles in degrees (0..360), the inverse of `euler`.
    vec3 to_euler() const;
    /// The angle about z in degrees of the rotated x axis as seen in the plane.
    float angle_z() const;
};

inline quat quat::euler(float x_deg, float y_deg, float z_deg) {
    constexpr float rad = 3.14159265358979323846f / 180.f;
    auto axis = [](float deg, int which) {
        // Quaternions hold the sine and cosine of half the angle: 90 degrees about z gives z = w =
        // 0.7071, which turns (1, 0, 0) into (0, 1, 0).
        const float h = deg * rad * 0.5f;
        quat q{0, 0, 0, std::cos(h)};
        (which == 0 ? q.x : which == 1 ? q.y : q.z) = std::sin(h);
        return q;
    };
    // The rightmost factor acts first, hence z, x, y. `to_euler` is derived from this exact
    // product, so the two must change together.
    return axis(y_deg, 1) * axis(x_deg, 0) * axis(z_deg, 2);
}

inline vec3 quat::rotate(vec3 v) const {
    // v' = q v q*, expanded.
    const vec3 u{x, y, z};
    auto dot = [](vec3 a, vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    auto cross = [](vec3 a, vec3 b) {
        return vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    // For a quaternion that is not of unit length the result is also scaled by the squared length:
    // length 2 makes the vector 4 times as long.
    return u * (2.f * dot(u, v)) + v * (w * w - dot(u, u)) + cross(u, v) * (2.f * w);
}

inline vec3 quat::to_euler() const {
    constexpr float deg = 180.f / 3.14159265358979323846f;
    // Inverse of q = qy * qx * qz.
    const float sx = 2.f * (w * x - y * z);
    // Rounding can push the sine just past 1, where `asin` gives NaN, so it is pinned to 90
    // degrees. As `asin` stays within -90..90, other angles come back as an equal rotation: (100,
    // 0, 0) returns as (80, 180, 180).
    const float ax = std::abs(sx) >= 1.f ? std::copysign(90.f, sx) : std::asin(sx) * deg;
    const float ay = std::atan2(2.f * (w * y + x * z), 1.f - 2.f * (x * x + y * y)) * deg;
    const float az = std::atan2(2.f * (w * z + x * y), 1.f - 2.f * (x * x + z * z)) * deg;
    auto wrap = [](float a) { return a < 0 ? a + 360.f : a; };
    return {wrap(ax), wrap(ay), wrap(az)};
}

inline float quat::angle_z() const {
    const vec3 r = rotate({1, 0, 0});
    // Within -180..180, unlike `to_euler`: a turn of 270 degrees reads as -90.
    return std::atan2(r.y, r.x) * (180.f / 3.14159265358979323846f);
}

/// Colour with channels 0..1.
struct color {
    float r = 1, g = 1, b = 1, a = 1;
    friend constexpr bool operator==(color, color) = default;
};

// `t` is not clamped, so values outside 0..1 extrapolate; the colour and vector overloads inherit
// this.
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
// NaN fails both comparisons and is returned unchanged.
inline float clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }
inline color lerp(color a, color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}
inline vec3 lerp(vec3 a, vec3 b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t)}; }

}  // namespace engine
