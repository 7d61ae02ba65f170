#pragma once
// A text picture of a view's menus: every item of its menu containers and pop-up menus,
// depth first, with what a user sees of it (caption, key, shown, enabled, checked) and what
// a click runs (a handler or an action). Kept beside the tests in lv/tests/data/menus/, it
// pins the menus a view builds: a change of the menu code must leave the picture as it was.
// LV_WRITE_MENU_DUMPS=1 writes the pictures instead of comparing them. The commands a view
// serves through the router are pictured the same way, beside its menus.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "lv/viewbase/EventHandler.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Menus.h"
#include "testkit/TestFiles.h"

namespace lvtest {

inline void DumpMenuItem(const vcl::TMenuItem& item, int depth, std::ostringstream& out) {
  out << std::string(depth * 2, ' ') << platform::ToUtf8(item.Name()) << " \"" << platform::ToUtf8(item.Caption())
      << '"';
  if (item.Tag()) out << " tag=" << item.Tag();
  if (item.ShortCut()) out << " key=" << platform::ToUtf8(vcl::ShortCutToText(item.ShortCut()));
  if (!item.Visible()) out << " hidden";
  if (!item.Enabled()) out << " disabled";
  if (item.Checked()) out << " checked";
  if (item.Default()) out << " default";
  if (item.OnClick) out << " click";
  if (vcl::TBasicAction* action = item.Action()) out << " action=" << platform::ToUtf8(action->Name());
  out << '\n';
  for (int i = 0; i < item.Count(); ++i) DumpMenuItem(*item.Items(i), depth + 1, out);
}

// The menus the component owns, in the order it made them.
inline std::string DumpMenus(const vcl::TComponent& owner) {
  std::ostringstream out;
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    vcl::TComponent* component = owner.Components(i);
    vcl::TMenuItem* root = nullptr;
    if (auto* container = dynamic_cast<vcl::TTBItemContainer*>(component)) root = container->Items();
    if (auto* popup = dynamic_cast<vcl::TPopupMenu*>(component)) root = popup->Items();
    if (!root) continue;
    out << "[" << platform::ToUtf8(component->Name()) << "]\n";
    for (int j = 0; j < root->Count(); ++j) DumpMenuItem(*root->Items(j), 1, out);
  }
  return out.str();
}

// The picture `dump` equals the one of that name kept with the tests.
inline void ExpectDumpAsKept(const std::string& dump, const std::string& name) {
  const std::string path = SourceFile("lv/tests/data/menus/" + name + ".txt");
  if (const char* write = std::getenv("LV_WRITE_MENU_DUMPS"); write && *write == '1') {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << dump;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  std::ostringstream kept;
  kept << in.rdbuf();
  EXPECT_EQ(dump, kept.str()) << name;
}

// The view's menus equal the picture `name` kept with the tests.
inline void ExpectMenusAsKept(const vcl::TComponent& owner, const std::string& name) {
  ExpectDumpAsKept(DumpMenus(owner), name);
}

// The view's commands as the router holds them: one id a line, in the order registered.
inline std::string DumpCommands(TBaseView* view) {
  std::ostringstream out;
  out << "[commands]\n";
  for (int id : CEventHandler::Instance().ViewCommands(view)) out << "  " << id << '\n';
  return out.str();
}

// The commands the view serves equal the picture "<name>.commands" kept with the tests.
inline void ExpectCommandsAsKept(TBaseView* view, const std::string& name) {
  ExpectDumpAsKept(DumpCommands(view), name + ".commands");
}

}  // namespace lvtest
