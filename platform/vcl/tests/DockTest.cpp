// Docks, toolbars and dockable panels: rows and positions, floating, and positions saved
// and loaded through the callbacks.

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "platform/base/Utf.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ToolWin.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "testkit/TestFiles.h"

using namespace vcl;
using namespace vcltest;

namespace {

// A settings fake for the position callbacks: values by "\General\Toolbars\<name>" and
// value name, written out as a small settings file.
struct SettingsFake {
  std::map<std::u16string, std::map<std::u16string, std::u16string>> keys;
  static std::u16string Key(std::u16string_view toolbar) { return u"\\General\\Toolbars\\" + std::u16string(toolbar); }
  TPositionWriteIntProc WriteInt() {
    return [this](auto toolbar, auto value, int data) {
      keys[Key(toolbar)][std::u16string(value)] = platform::FromUtf8(std::to_string(data));
    };
  }
  TPositionWriteStringProc WriteString() {
    return [this](auto toolbar, auto value, auto data) { keys[Key(toolbar)][std::u16string(value)] = data; };
  }
  TPositionReadIntProc ReadInt() {
    return [this](auto toolbar, auto value, int fallback) {
      auto k = keys.find(Key(toolbar));
      if (k == keys.end() || !k->second.count(std::u16string(value))) return fallback;
      try {
        return std::stoi(platform::ToUtf8(k->second[std::u16string(value)]));
      } catch (const std::exception&) {
        return fallback;
      }
    };
  }
  TPositionReadStringProc ReadString() {
    return [this](auto toolbar, auto value, auto fallback) {
      auto k = keys.find(Key(toolbar));
      if (k == keys.end() || !k->second.count(std::u16string(value))) return std::u16string(fallback);
      return k->second[std::u16string(value)];
    };
  }
  // Names are identifiers and values numbers or identifiers: nothing needs escaping.
  void WriteFile(const std::string& path) const {
    std::ofstream out(path);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>\n";
    for (const auto& [key, values] : keys) {
      out << "  <key name=\"" << platform::ToUtf8(key) << "\">\n";
      for (const auto& [name, data] : values)
        out << "    <value name=\"" << platform::ToUtf8(name) << "\">" << platform::ToUtf8(data) << "</value>\n";
      out << "  </key>\n";
    }
    out << "</settings>\n";
  }
};

class Docks : public VclTest {
 protected:
  void SetUp() override {
    form = New<TForm>(Application);
    form->SetBounds(0, 0, 800, 600);
    top = new TTBXDock(form);
    top->SetName(u"dckTop");
    top->SetParent(form);
    right = new TTBXDock(form);
    right->SetName(u"dckRight");
    right->SetParent(form);
    right->SetPosition(dpRight);
    standard = MakeToolbar(u"tlbStandard", 3);
    format = MakeToolbar(u"tlbFormat", 2);
    panel = new TTBXDockablePanel(form);
    panel->SetName(u"pnlDockRight");
    panel->SetDockableTo(dkLeft | dkRight);
    panel->SetCanFloat(false);
    panel->SetDockedWidth(196);
    panel->SetCurrentDock(right);
    form->Show();
  }
  TTBXToolbar* MakeToolbar(const char16_t* name, int buttons) {
    auto* bar = new TTBXToolbar(form);
    bar->SetName(name);
    for (int i = 0; i < buttons; ++i) bar->Items()->Add(new TTBXItem(form));
    bar->SetCurrentDock(top);
    return bar;
  }
  TForm* form = nullptr;
  TTBXDock* top = nullptr;
  TTBXDock* right = nullptr;
  TTBXToolbar* standard = nullptr;
  TTBXToolbar* format = nullptr;
  TTBXDockablePanel* panel = nullptr;
};

TEST_F(Docks, RowsAndPositionsLayOutTheDock) {
  format->SetDockPos(10);
  EXPECT_EQ(standard->BoundsRect(), Rect(0, 0, 73, 26));
  EXPECT_EQ(format->Left(), 73) << "pushed on past the toolbar before it";
  EXPECT_EQ(top->Height(), 26);
  format->SetDockRow(1);
  EXPECT_EQ(format->BoundsRect(), Rect(10, 26, 60, 52));
  EXPECT_EQ(top->Height(), 52);
  int changes = 0;
  format->OnVisibleChanged = [&](TObject*) { ++changes; };
  format->Hide();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(top->Height(), 26);

  // The right panel: 196 wide, on the left or right only, never floating.
  EXPECT_EQ(right->Width(), 196);
  panel->SetCurrentDock(top);
  EXPECT_EQ(panel->CurrentDock(), right);
  panel->SetFloating(true);
  EXPECT_FALSE(panel->Floating());

  // A menu-bar toolbar takes the form's menu shortcuts.
  standard->SetMenuBar(true);
  int runs = 0;
  standard->Items()->Items(0)->SetShortCut(ShortCut(VK_F2, 0));
  standard->Items()->Items(0)->OnClick = [&](TObject*) { ++runs; };
  PressKey(VK_F2);
  EXPECT_EQ(runs, 1);
}

TEST_F(Docks, PositionsSurviveASaveAndLoad) {
  format->SetDockRow(2);
  format->SetDockPos(40);
  standard->SetFloatingRect(Rect(200, 200, 400, 240));
  standard->SetFloating(true);
  panel->Hide();
  SettingsFake settings;
  TBCustomSavePositions(*form, settings.WriteInt(), settings.WriteString());

  format->SetDockRow(0);
  format->SetDockPos(0);
  standard->SetFloating(false);
  panel->Show();
  TBCustomLoadPositions(*form, settings.ReadInt(), settings.ReadString());
  EXPECT_EQ(format->DockRow(), 2);
  EXPECT_EQ(format->DockPos(), 40);
  EXPECT_EQ(format->CurrentDock(), top);
  EXPECT_TRUE(standard->Floating());
  EXPECT_EQ(standard->BoundsRect(), Rect(200, 200, 400, 240));
  EXPECT_FALSE(panel->Visible());

  // The file the settings would be written to, read back by another reader.
  if (!lvtest::RequireTool("python3")) return;
  const std::string path = lvtest::FreshPath("positions.xml");
  settings.WriteFile(path);
  auto result = lvtest::RunCommand(
      "python3 -c \"import sys, xml.etree.ElementTree as E; r = E.parse(sys.argv[1]).getroot(); "
      "print(';'.join(k.get('name') + ':' + ','.join(v.get('name') + '=' + (v.text or '') for v in k) for k in r))\" " +
      lvtest::ShellQuoted(path));
  EXPECT_NE(result.output.find("\\General\\Toolbars\\tlbFormat:Dock=dckTop,"), std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find("Pos=40,Row=2,Visible=1"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("\\General\\Toolbars\\pnlDockRight:"), std::string::npos);
  EXPECT_NE(result.output.find("\\General\\Toolbars\\tlbStandard:"), std::string::npos);
}

TEST_F(Docks, HostileSavedPositionsStayBounded) {
  SettingsFake settings;
  auto& f = settings.keys[SettingsFake::Key(u"tlbFormat")];
  f[u"Row"] = u"2000000000";
  f[u"Pos"] = u"-5";
  f[u"Dock"] = u"frmOther";
  auto& s = settings.keys[SettingsFake::Key(u"tlbStandard")];
  s[u"Floating"] = u"1";
  s[u"Row"] = u"1";
  s[u"FloatLeft"] = u"-90000";
  s[u"FloatTop"] = u"-90000";
  s[u"FloatRight"] = u"-89000";
  s[u"FloatBottom"] = u"-89900";
  auto& p = settings.keys[SettingsFake::Key(u"pnlDockRight")];
  p[u"Dock"] = u"dckTop";
  p[u"Floating"] = u"1";
  TBCustomLoadPositions(*form, settings.ReadInt(), settings.ReadString());
  EXPECT_EQ(format->DockRow(), kMaxDockRow);
  EXPECT_EQ(format->DockPos(), 0);
  EXPECT_EQ(format->CurrentDock(), top) << "a dock that is not the form's leaves the toolbar where it was";
  EXPECT_FALSE(standard->Floating()) << "a float rectangle on no monitor docks the toolbar";
  EXPECT_EQ(standard->DockRow(), 1);
  EXPECT_EQ(panel->CurrentDock(), right);
}

}  // namespace
