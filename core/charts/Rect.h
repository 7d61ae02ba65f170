#pragma once
// The rectangle record of chart geometry: left, right, top, bottom in chart coordinates
// (y grows downward). Both edges belong to the rectangle, so its width is right - left + 1.
// A line travels as a rectangle whose (left, top) is its start and (right, bottom) its end;
// its values then need not be ordered.

namespace Corvanta {

template <class T>
struct Rect {
  T left{};
  T right{};
  T top{};
  T bottom{};

  constexpr Rect() = default;
  constexpr Rect(T l, T r, T t, T b) : left(l), right(r), top(t), bottom(b) {}

  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace Corvanta
