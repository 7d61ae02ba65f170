#pragma once
// What an assistive client sees: the accessible tree walked through Qt's accessibility
// from the application (its windows) down, as a screen reader walks it over the bus, and
// a search in it by role and name.

#include <QAccessible>
#include <string>
#include <string_view>
#include <vector>

class QObject;

namespace vcltest {

struct AccessibleSeen {
  QAccessible::Role role = QAccessible::NoRole;
  std::u16string name, value;
  QAccessible::State state;
  std::vector<std::u16string> actions;
  int depth = 0;
  // The child's parent is the interface the walk came from (windows and menus aside).
  bool parentMatches = true;
};

// Every interface reached from `root` (the application when null), depth first, children
// in their order; the walk stops at `maxDepth`.
std::vector<AccessibleSeen> WalkAccessible(QObject* root = nullptr, int maxDepth = 40);
// The first one with that role whose name is `name` (or, for a menu item, whose name up to
// its shortcut is); null when there is none.
const AccessibleSeen* FindAccessible(const std::vector<AccessibleSeen>& seen, QAccessible::Role role,
                                     std::u16string_view name);
// The walk as lines ("  role name = value"), for failure messages.
std::string DescribeAccessible(const std::vector<AccessibleSeen>& seen, size_t maxLines = 400);

}  // namespace vcltest
