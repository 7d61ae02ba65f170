// What a screen reader finds of the program through the desktop's accessibility: the main
// window on the sample project (menu bar, toolbar, project tree, task pane), the File menu
// while it is open, the Options dialog and a form's fields in fill-out mode, each by its
// role and its name, walked as a client walks the tree (Qt's accessibility, no bus).

#include <gtest/gtest.h>

#include <QAccessible>
#include <QString>
#include <string>
#include <vector>

#include "lv/tests/e2e/E2eFixture.h"
#include "platform/vcl/testkit/AccessibleWalk.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace {

using vcltest::AccessibleSeen;

struct Named {
  QAccessible::Role role;
  std::u16string name;
  std::u16string value;  // empty: not checked
  const char* what;
};

class ScreenReader : public e2e::E2eTest {
 protected:
  // Each control of `expected` is in the tree as a client walks it now.
  static void ExpectFound(const std::vector<Named>& expected, const char* where) {
    const std::vector<AccessibleSeen> seen = vcltest::WalkAccessible();
    for (const Named& e : expected) {
      const AccessibleSeen* found = vcltest::FindAccessible(seen, e.role, e.name);
      EXPECT_NE(found, nullptr) << where << ": no " << e.what << " \""
                                << QString::fromStdU16String(e.name).toStdString() << "\"; a client sees:\n"
                                << vcltest::DescribeAccessible(seen);
      if (found && !e.value.empty()) EXPECT_EQ(e2e::Utf8(found->value), e2e::Utf8(e.value)) << where << ": " << e.what;
    }
  }
};

TEST_F(ScreenReader, FindsTheNamedControlsOfTheWindowTheFileMenuTheOptionsAndAFormsFields) {
  Start();
  ExpectFound(
      {
          {QAccessible::Window, u"Demo.lvp - Lumivane", u"", "main window"},
          {QAccessible::MenuBar, u"Menu", u"", "menu bar"},
          {QAccessible::MenuItem, u"File", u"", "menu of the menu bar"},
          {QAccessible::MenuItem, u"Tools", u"", "menu of the menu bar"},
          {QAccessible::ToolBar, u"Standard", u"", "toolbar"},
          {QAccessible::Button, u"Save", u"", "toolbar button"},
          {QAccessible::Tree, u"", u"", "project tree"},
          {QAccessible::TreeItem, u"Project Charter", u"", "project tree node"},
          {QAccessible::Document, u"Getting Started", u"", "task pane page"},
          {QAccessible::Link, u"Blank project", u"", "task pane link"},
          {QAccessible::StaticText, u"New Project", u"", "task pane text"},
      },
      "the main window");

  bool looked = false;
  WhileMenuOpen(u"File", [&] {
    looked = true;
    ExpectFound(
        {
            {QAccessible::PopupMenu, u"", u"", "open menu"},
            {QAccessible::MenuItem, u"Save", u"", "item of the open menu"},
            {QAccessible::MenuItem, u"Exit", u"", "item of the open menu"},
        },
        "the File menu");
  });
  EXPECT_TRUE(looked);

  looked = false;
  vcltest::ExpectModal(u"TOptionsDialog", [&](vcl::TCustomForm& form) {
    looked = true;
    ExpectFound(
        {
            {QAccessible::Dialog, u"Options", u"", "dialog"},
            {QAccessible::PageTab, u"General", u"", "tab"},
            {QAccessible::PageTab, u"Spelling", u"", "tab"},
            {QAccessible::EditableText, u"Name", u"Ann Lee", "edit named by its label"},
            {QAccessible::ComboBox, u"Display units", u"", "combo box named by its label"},
            {QAccessible::CheckBox, u"Hide inactive toolbars", u"", "check box"},
            {QAccessible::Button, u"OK", u"", "button"},
            {QAccessible::Button, u"Cancel", u"", "button"},
        },
        "Tools > Options");
    form.SetModalResult(vcl::mrCancel);
  });
  ClickMenu(u"Tools", u"Options...");
  EXPECT_TRUE(looked);

  OpenPageView(u"Project Charter");
  ExpectFound(
      {
          {QAccessible::Document, u"Project Charter", u"", "form page"},
          {QAccessible::EditableText, u"Project name", u"Shorten order cycle time", "form field"},
          {QAccessible::EditableText, u"Sponsor", u"Maria Gomez", "form field"},
          {QAccessible::EditableText, u"Goal statement", u"", "form field"},
      },
      "the charter in fill-out mode");
}

}  // namespace
