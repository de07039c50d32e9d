/*
 * Supplies the value types for positions, sizes, rectangles and 2D transforms, in a space where y
 * points up. Rect is stored as a lower-left Vec2 plus a Size, and its edges are computed on
 * demand. AffineTransform composes right to left and maps points directly, or rectangles by way of
 * their corners. Nothing here allocates or keeps shared state, so values can be copied freely.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace wick {

// A point or vector in framework coordinates: x to the right, y up, origin at the lower left.
struct Vec2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vec2() = default;
    constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Exact comparison of floats with no tolerance, so results of different calculations may
    // differ by rounding.
    constexpr bool operator==(const Vec2&) const = default;
    [[nodiscard]] float length() const { return std::sqrt(x * x + y * y); }
};

struct Size {
    float width = 0.f;
    float height = 0.f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size&) const = default;
};

// An axis-aligned rectangle; origin is its lower-left corner.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}

    [[nodiscard]] constexpr float minX() const { return origin.x; }
    [[nodiscard]] constexpr float minY() const { return origin.y; }
    [[nodiscard]] constexpr float maxX() const { return origin.x + size.width; }
    [[nodiscard]] constexpr float maxY() const { return origin.y + size.height; }
    [[nodiscard]] constexpr float midX() const { return origin.x + size.width * 0.5f; }
    [[nodiscard]] constexpr float midY() const { return origin.y + size.height * 0.5f; }
    // Edges are inclusive so that a tap on the border of an element still hits it.
    [[nodiscard]] constexpr bool containsPoint(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    // True unless a gap separates the two on some axis. Rectangles that only touch therefore
    // intersect: x from 0 to 10 and x from 10 to 20 gives true, although intersection() returns
    // zero width for them.
    [[nodiscard]] constexpr bool intersects(const Rect& o) const {
        return !(o.minX() > maxX() || o.maxX() < minX() || o.minY() > maxY() || o.maxY() < minY());
    }
    [[nodiscard]] Rect intersection(const Rect& o) const {
        const float x0 = std::max(minX(), o.minX());
        const float y0 = std::max(minY(), o.minY());
        const float x1 = std::min(maxX(), o.maxX());
        const float y1 = std::min(maxY(), o.maxY());
        // Separate or merely touching rectangles give a zero size instead of a negative one. The
        // origin is then no meaningful corner, so test the size.
        if (x1 <= x0 || y1 <= y0)
            return Rect(x0, y0, 0.f, 0.f);
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    constexpr bool operator==(const Rect&) const = default;
};

// 2D affine transform: [a c tx; b d ty; 0 0 1]. Applied to column vectors.
struct AffineTransform {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    static constexpr AffineTransform identity() { return {}; }
    static constexpr AffineTransform translation(float x, float y) { return {1.f, 0.f, 0.f, 1.f, x, y}; }
    static constexpr AffineTransform scaling(float sx, float sy) { return {sx, 0.f, 0.f, sy, 0.f, 0.f}; }
    // Rotation by `degrees` clockwise, as node rotation turns.
    static AffineTransform rotationClockwise(float degrees) {
        // With y up, a positive angle turns anticlockwise, hence the minus. For 90 degrees cs is
        // about 0 and sn is -1, so (1, 0) maps to (0, -1): right turns to down.
        const float r = -degrees * 3.14159265358979f / 180.f;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0.f, 0.f};
    }

    // Returns this * o: o is applied first.
    constexpr AffineTransform operator*(const AffineTransform& o) const {
        // The order matters: translation(10, 0) * scaling(2, 2) sends (3, 0) to (16, 0), doubling
        // first and then shifting. The reverse product gives (26, 0).
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    [[nodiscard]] constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    [[nodiscard]] AffineTransform inverted() const {
        const float det = a * d - b * c;
        // A transform that flattens the plane, such as a scale of 0, has no inverse. Identity is
        // returned in its place, so callers get finite numbers but no sign of the failure.
        if (std::fabs(det) < 1e-12f)
            return identity();
        const float inv = 1.f / det;
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
    // Axis-aligned bounds of `r` after the transform.
    [[nodiscard]] Rect applyToRect(const Rect& r) const {
        // All four corners are needed because a rotation can make any of them the extreme one.
        // Turning Rect(0, 0, 2, 1) by 90 degrees clockwise gives Rect(0, -2, 1, 2). At slanted
        // angles the result is larger than the shape itself.
        const Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.minX(), r.maxY()}),
                           apply({r.maxX(), r.maxY()})};
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (const Vec2& q : p) {
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
};

} // namespace wick
