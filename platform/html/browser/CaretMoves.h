#pragma once
// Where the caret keys take the caret in the rendered text of a scope (the body, a text
// control): pure functions of the scope's text map and of the page's layout. Without a
// layout (or where it places nothing), the lines are what the breaks of the text divide.
// Positions are units of the text map (see dom/Range.h).

#include <cstddef>

#include "platform/html/dom/Range.h"
#include "platform/html/mshtml/EditEngine.h"

namespace html::browser {

// The most units a line walk looks at (for Home, End, Up and Down in very long lines).
constexpr size_t kMaxLineWalk = 4096;
// The page a Page Up or Page Down moves when the body has no client box, in pixels.
constexpr LONG kDefaultPageHeight = 600;

// The point of the caret at position `p` of a text map: after the unit before it, so that
// the caret at the end of a line stays on that line; before unit `p` at the start of a
// scope or line.
Point CaretPoint(const TextMap& map, size_t p);

enum class CaretKey { kLeft, kRight, kHome, kEnd, kUp, kDown, kPageUp, kPageDown };
// How far a key reaches: Ctrl makes Left and Right go by words and Home and End go to the
// ends of the scope.
enum class CaretReach { kNear, kFar };

struct CaretMove {
  const TextMap& map;
  ILayoutProvider* layout;  // null without a layout
  Node& scope;              // the scope of `map`
  size_t from;              // the caret's position
  CaretKey key;
  CaretReach reach = CaretReach::kNear;
};

// The position the key takes the caret to.
size_t CaretTarget(const CaretMove& move);

}  // namespace html::browser
