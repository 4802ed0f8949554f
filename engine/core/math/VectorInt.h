/*
 * Provides 2D and 3D integer vectors for use as cell coordinates and container keys. Conversions
 * to the float vectors are implicit, while the way back goes through the FloorToInt, CeilToInt and
 * RoundToInt factories, so the rounding has to be chosen. Arithmetic stays in int, and a root is
 * taken in float just for lengths and distances. The std::hash specialisations at the end mix the
 * same fields that operator== compares, which unordered containers rely on.
 */
#pragma once
// Integer grid coordinates. Exact equality, a total order for std::map and hashes for
// std::unordered_map; they widen implicitly to Vector2 / Vector3.
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"

namespace Engine {

struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}
    // A float holds integers exactly up to 16777216; beyond that neighbouring cells can merge, for
    // example 16777217 becomes 16777216.
    constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

    int& operator[](int index) {
        switch (index) {
            case 0: return x;
            case 1: return y;
            default: throw ArgumentOutOfRangeException("index");
        }
    }
    // Delegates to the non-const overload for the range check and returns a copy, so a const
    // vector cannot be changed through it.
    int operator[](int index) const { return const_cast<Vector2Int&>(*this)[index]; }

    void Set(int newX, int newY) {
        x = newX;
        y = newY;
    }
    float magnitude() const { return std::sqrt(static_cast<float>(sqrMagnitude())); }
    // Computed in int, so the sum of squares must fit: (46340, 0) gives 2147395600, but 46341
    // squared is past the int maximum, and signed overflow is undefined. magnitude() and
    // Distance() have the same limit, as the cast to float comes after the sum.
    constexpr int sqrMagnitude() const { return x * x + y * y; }

    // "(1, 2)"
    std::string ToString() const;

    constexpr Vector2Int operator-() const { return {-x, -y}; }
    friend constexpr Vector2Int operator+(const Vector2Int& a, const Vector2Int& b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2Int operator-(const Vector2Int& a, const Vector2Int& b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2Int operator*(const Vector2Int& a, const Vector2Int& b) { return {a.x * b.x, a.y * b.y}; }
    friend constexpr Vector2Int operator*(const Vector2Int& a, int d) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2Int operator*(int d, const Vector2Int& a) { return {a.x * d, a.y * d}; }
    // Integer division truncates toward zero, so (-3, 3) / 2 is (-1, 1). To map negative
    // coordinates to larger cells, divide as floats and use FloorToInt, which gives (-2, 1). d
    // must not be 0, which is undefined for integers.
    friend constexpr Vector2Int operator/(const Vector2Int& a, int d) { return {a.x / d, a.y / d}; }
    // The sum is complete before it is assigned, so v += v works as expected.
    constexpr Vector2Int& operator+=(const Vector2Int& o) { return *this = *this + o; }
    constexpr Vector2Int& operator-=(const Vector2Int& o) { return *this = *this - o; }
    // Exact, unlike the float vectors, and therefore transitive as hashed and ordered keys
    // require.
    friend constexpr bool operator==(const Vector2Int& a, const Vector2Int& b) { return a.x == b.x && a.y == b.y; }
    // Lexicographic (x, then y): any strict order does for map keys.
    friend constexpr bool operator<(const Vector2Int& a, const Vector2Int& b) {
        // Agrees with operator==: neither of two vectors is less exactly when both fields match,
        // so a map treats equal coordinates as one key. (1, 9) comes before (2, 0), because y
        // matters only when x ties.
        return a.x != b.x ? a.x < b.x : a.y < b.y;
    }

    // The subtraction is done in int first, so the difference on each axis must fit as well as its
    // square.
    static float Distance(const Vector2Int& a, const Vector2Int& b) { return (a - b).magnitude(); }
    static constexpr Vector2Int Min(const Vector2Int& a, const Vector2Int& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2Int Max(const Vector2Int& a, const Vector2Int& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    static constexpr Vector2Int Scale(const Vector2Int& a, const Vector2Int& b) { return a * b; }
    // Changes this vector in place and limits each axis on its own: (7, -2) between (0, 0) and (5,
    // 5) becomes (5, 0). Each min component should not exceed its max.
    void Clamp(const Vector2Int& min, const Vector2Int& max) {
        x = Mathf::Clamp(x, min.x, max.x);
        y = Mathf::Clamp(y, min.y, max.y);
    }
    // Rounds down on both sides of zero, so cells keep equal width: (-0.5, 0.5) gives (-1, 0),
    // where a plain cast would put both in cell 0.
    static Vector2Int FloorToInt(const Vector2& v) { return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)}; }
    static Vector2Int CeilToInt(const Vector2& v) { return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)}; }
    // Halves round to even, as Mathf::RoundToInt.
    static Vector2Int RoundToInt(const Vector2& v) { return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)}; }

    // The struct is incomplete here, so the values are supplied by the inline definitions below.
    static const Vector2Int zero;
    static const Vector2Int one;
    static const Vector2Int up;
    static const Vector2Int down;
    static const Vector2Int left;
    static const Vector2Int right;
};

inline constexpr Vector2Int Vector2Int::zero{0, 0};
inline constexpr Vector2Int Vector2Int::one{1, 1};
inline constexpr Vector2Int Vector2Int::up{0, 1};
inline constexpr Vector2Int Vector2Int::down{0, -1};
inline constexpr Vector2Int Vector2Int::left{-1, 0};
inline constexpr Vector2Int Vector2Int::right{1, 0};

struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr Vector3Int() = default;
    // The default z lets two ints build a cell in the z = 0 layer. A single int does not convert,
    // since y has no default.
    constexpr Vector3Int(int x_, int y_, int z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit because widening loses nothing; the opposite conversion below is explicit.
    constexpr Vector3Int(const Vector2Int& v) : x(v.x), y(v.y), z(0) {}
    // Reaching a Vector2 from here would take two user-defined conversions, which C++ does not
    // chain implicitly, so z is not dropped by accident.
    constexpr operator Vector3() const {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }
    // Dropping z must be asked for.
    explicit constexpr operator Vector2Int() const { return {x, y}; }

    int& operator[](int index) {
        switch (index) {
            case 0: return x;
            case 1: return y;
            case 2: return z;
            default: throw ArgumentOutOfRangeException("index");
        }
    }
    // Reads through the checked non-const overload and hands back a copy.
    int operator[](int index) const { return const_cast<Vector3Int&>(*this)[index]; }

    void Set(int newX, int newY, int newZ) {
        x = newX;
        y = newY;
        z = newZ;
    }
    float magnitude() const { return std::sqrt(static_cast<float>(sqrMagnitude())); }
    // Three squares share the int range, so the limit is lower than in 2D: with equal components
    // 26754 still fits, while 26755 overflows.
    constexpr int sqrMagnitude() const { return x * x + y * y + z * z; }

    // "(1, 2, 3)"
    std::string ToString() const;

    constexpr Vector3Int operator-() const { return {-x, -y, -z}; }
    friend constexpr Vector3Int operator+(const Vector3Int& a, const Vector3Int& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend constexpr Vector3Int operator-(const Vector3Int& a, const Vector3Int& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    friend constexpr Vector3Int operator*(const Vector3Int& a, const Vector3Int& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    friend constexpr Vector3Int operator*(const Vector3Int& a, int d) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3Int operator*(int d, const Vector3Int& a) { return {a.x * d, a.y * d, a.z * d}; }
    // Truncates each component toward zero, so -1 / 2 is 0 and not -1. A zero d is undefined.
    friend constexpr Vector3Int operator/(const Vector3Int& a, int d) { return {a.x / d, a.y / d, a.z / d}; }
    // Builds a full temporary from both operands before assigning, so o may be this same vector.
    constexpr Vector3Int& operator+=(const Vector3Int& o) { return *this = *this + o; }
    constexpr Vector3Int& operator-=(const Vector3Int& o) { return *this = *this - o; }
    friend constexpr bool operator==(const Vector3Int& a, const Vector3Int& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }
    // Lexicographic (x, y, then z).
    friend constexpr bool operator<(const Vector3Int& a, const Vector3Int& b) {
        // Each later field is consulted only on a tie: (1, 5, 0) is less than (1, 5, 2) through z,
        // while (0, 9, 9) is less than (1, 0, 0) through x. Any field added to operator== must be
        // added here too, or a map would merge distinct keys.
        if (a.x != b.x) return a.x < b.x;
        return a.y != b.y ? a.y < b.y : a.z < b.z;
    }

    static float Distance(const Vector3Int& a, const Vector3Int& b) { return (a - b).magnitude(); }
    static constexpr Vector3Int Min(const Vector3Int& a, const Vector3Int& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3Int Max(const Vector3Int& a, const Vector3Int& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static constexpr Vector3Int Scale(const Vector3Int& a, const Vector3Int& b) { return a * b; }
    // Axes are limited independently and in place, so the result lies in the box spanned by min
    // and max, both ends included, provided min does not exceed max on any axis.
    void Clamp(const Vector3Int& min, const Vector3Int& max) {
        x = Mathf::Clamp(x, min.x, max.x);
        y = Mathf::Clamp(y, min.y, max.y);
        z = Mathf::Clamp(z, min.z, max.z);
    }
    static Vector3Int FloorToInt(const Vector3& v) {
        return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
    }
    static Vector3Int CeilToInt(const Vector3& v) {
        return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)};
    }
    // Halves go to the even neighbour on each axis: (0.5, 1.5, 2.5) becomes (0, 2, 2).
    static Vector3Int RoundToInt(const Vector3& v) {
        return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
    }

    static const Vector3Int zero;
    static const Vector3Int one;
    static const Vector3Int up;
    static const Vector3Int down;
    static const Vector3Int left;
    static const Vector3Int right;
    // The z directions follow Vector3, with forward as +z, so converting these constants gives the
    // matching float ones.
    static const Vector3Int forward;
    static const Vector3Int back;
};

// Defined once the type is complete; inline avoids duplicate symbols when several files include
// this header.
inline constexpr Vector3Int Vector3Int::zero{0, 0, 0};
inline constexpr Vector3Int Vector3Int::one{1, 1, 1};
inline constexpr Vector3Int Vector3Int::up{0, 1, 0};
inline constexpr Vector3Int Vector3Int::down{0, -1, 0};
inline constexpr Vector3Int Vector3Int::left{-1, 0, 0};
inline constexpr Vector3Int Vector3Int::right{1, 0, 0};
inline constexpr Vector3Int Vector3Int::forward{0, 0, 1};
inline constexpr Vector3Int Vector3Int::back{0, 0, -1};

}  // namespace Engine

// Sits outside the Engine namespace because it specialises a std template. It must be visible
// before the first unordered container keyed by Vector2Int is instantiated.
template <>
struct std::hash<Engine::Vector2Int> {
    std::size_t operator()(const Engine::Vector2Int& v) const noexcept {
        std::size_t h = std::hash<int>{}(v.x);
        // Shifting the x hash into the sum makes the mix depend on order. A plain XOR of the two
        // hashes would make (1, 2) and (2, 1) collide and send each (n, n) to 0. The arithmetic is
        // unsigned, so wrap-around is well defined.
        return h ^ (std::hash<int>{}(v.y) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
    }
};

template <>
struct std::hash<Engine::Vector3Int> {
    std::size_t operator()(const Engine::Vector3Int& v) const noexcept {
        std::size_t h = std::hash<int>{}(v.x);
        // The right side reads h before the XOR updates it, so y is mixed with the hash of x
        // alone.
        h ^= std::hash<int>{}(v.y) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        // Here h already combines x and y, so z depends on both and swapping any two coordinates
        // changes the inputs to the mix. Equal vectors follow the same steps and get equal hashes,
        // as operator== requires.
        h ^= std::hash<int>{}(v.z) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        return h;
    }
};
