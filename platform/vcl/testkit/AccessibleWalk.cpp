/*
 * Flattens Qt's accessible tree into a list of records that can be searched or printed. The
 * recursive walk copies what it needs from each interface into plain strings and values, so the
 * search and the printout work on the list alone and never go back to Qt.
 */
#include "platform/vcl/testkit/AccessibleWalk.h"

#include <QAccessibleInterface>
#include <QApplication>
#include <QMetaEnum>

namespace vcltest {

namespace {

std::u16string Text(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), text.size());
}

void Walk(QAccessibleInterface* node, int depth, int maxDepth, std::vector<AccessibleSeen>& seen) {
  // The limit applies to the node being expanded. Its children are recorded at this same depth, so
  // a limit of 0 still yields the root's direct children, while the root itself is never recorded.
  if (!node || !node->isValid() || depth > maxDepth) return;
  const int count = node->childCount();
  for (int i = 0; i < count; ++i) {
    QAccessibleInterface* child = node->child(i);
    if (!child || !child->isValid()) continue;
    AccessibleSeen one;
    one.role = child->role();
    one.name = Text(child->text(QAccessible::Name));
    one.value = Text(child->text(QAccessible::Value));
    one.state = child->state();
    one.depth = depth;
    if (QAccessibleActionInterface* actions = child->actionInterface())
      for (const QString& action : actions->actionNames()) one.actions.push_back(Text(action));
    const bool window = child->role() == QAccessible::PopupMenu || child->role() == QAccessible::Window ||
                        child->role() == QAccessible::Dialog;
    QAccessibleInterface* parent = child->parent();
    // Windows, dialogs, popup menus and the root's direct children skip this check and keep the
    // default of true.
    if (!window && depth > 0)
      one.parentMatches = parent && QAccessible::uniqueId(parent) == QAccessible::uniqueId(node);
    // Recorded before descending, so a parent precedes its descendants.
    seen.push_back(std::move(one));
    Walk(child, depth + 1, maxDepth, seen);
  }
}

}  // namespace

std::vector<AccessibleSeen> WalkAccessible(QObject* root, int maxDepth) {
  std::vector<AccessibleSeen> seen;
  Walk(QAccessible::queryAccessibleInterface(root ? root : qApp), 0, maxDepth, seen);
  return seen;
}

const AccessibleSeen* FindAccessible(const std::vector<AccessibleSeen>& seen, QAccessible::Role role,
                                     std::u16string_view name) {
  for (const AccessibleSeen& one : seen) {
    if (one.role != role) continue;
    std::u16string_view shown = one.name;
    // "Open\tCtrl+O" is compared as "Open"; without a tab, find gives npos and substr keeps the
    // whole name.
    if (role == QAccessible::MenuItem) shown = shown.substr(0, shown.find(u'\t'));
    // Points into the caller's vector, so it is valid only while that vector lives unchanged.
    if (shown == name) return &one;
  }
  return nullptr;
}

std::string DescribeAccessible(const std::vector<AccessibleSeen>& seen, size_t maxLines) {
  const QMetaEnum roles = QMetaEnum::fromType<QAccessible::Role>();
  std::string out;
  for (size_t i = 0; i < seen.size() && i < maxLines; ++i) {
    const AccessibleSeen& one = seen[i];
    // Null for a value the enum has no key for, which prints as "?".
    const char* role = roles.valueToKey(one.role);
    out += std::string(static_cast<size_t>(one.depth) * 2, ' ') + (role ? role : "?") + " \"" +
           QString::fromStdU16String(one.name).toStdString() + "\"";
    if (!one.value.empty()) out += " = \"" + QString::fromStdU16String(one.value).toStdString() + "\"";
    out += "\n";
  }
  return out;
}

}  // namespace vcltest
