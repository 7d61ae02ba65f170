// Docks, toolbars and dockable panels: rows and positions, floating, and positions saved
// and loaded through the callbacks.

#include <gtest/gtest.h>

#include <QImage>

#include "platform/base/Utf.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ToolWin.h"
#include "platform/vcl/testkit/SettingsFake.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "testkit/TestFiles.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Builds one form of 800 by 600 with two toolbars in a top dock and a panel in a right dock. Tests
// move, float, hide or reload these windows and then read back the resulting bounds.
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
    // The panel starts unable to float and is limited to the left and right docks; the tests that
    // expect refused moves rely on both limits.
    panel->SetCanFloat(false);
    panel->SetDockedWidth(196);
    panel->SetCurrentDock(right);
    form->Show();
  }
  // The toolbar's width follows from its number of items, so the counts given in SetUp fix the
  // pixel positions that the tests expect.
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

// The colour of a pixel of a picture, as a COLORREF.
COLORREF PixelAt(const QImage& image, int x, int y) {
  QRgb p = image.pixel(x, y);
  return gfx::RGB(static_cast<uint8_t>(qRed(p)), static_cast<uint8_t>(qGreen(p)), static_cast<uint8_t>(qBlue(p)));
}

TEST_F(Docks, FormsDocksAndPanelsPaintTheirFaceAndAPanelItsCaption) {
  // Nothing set a colour: each paints its class default from creation.
  panel->SetCaption(u"Project");
  auto* content = new TPanel(form);
  content->SetParent(panel);
  content->SetAlign(alClient);
  std::string path = SaveScreenshot(*form, "dock_faces.png");
  // An empty path means no picture was written; stopping here avoids pixel checks on an image that
  // does not exist.
  ASSERT_FALSE(path.empty());
  QImage grab(QString::fromStdString(path));
  ASSERT_FALSE(grab.isNull());
  const COLORREF face = ColorToRGB(clBtnFace);
  EXPECT_EQ(PixelAt(grab, 300, 300), face) << "the form's own face";
  // The two toolbars end at 73 + 50 = 123 and the dock is 26 high, so the point 400, 10 lies on
  // the bare dock.
  EXPECT_EQ(PixelAt(grab, 400, 10), face) << "the top dock past its toolbars";
  EXPECT_EQ(PixelAt(grab, right->Left() + 10, 500), face) << "the right dock below its panel";

  // Docked, the panel keeps a caption bar with its title above its client area.
  EXPECT_GT(panel->ClientRect().Top, 0);
  EXPECT_EQ(content->Top(), panel->ClientRect().Top);
  gfx::RecordingSurface s(gfx::DeviceInfo::Plain(panel->Width(), panel->Height()));
  panel->PaintTo(s);
  // The text alone is not enough: it must also be drawn above the client area, which places it in
  // the caption bar.
  bool title = false;
  for (const auto& c : s.Commands())
    title = title || (c.kind == gfx::CommandKind::Text && c.Text().run.text == u"Project" &&
                      c.Text().deviceOrigin.y < panel->ClientRect().Top);
  EXPECT_TRUE(title) << "the title in the caption bar";
  // Floating, the window's own title bar shows the caption instead.
  panel->SetCanFloat(true);
  // This takes effect only because floating was just allowed; SetUp had turned it off. With no
  // caption bar of its own, the panel's client area and its content move up to 0.
  panel->SetFloating(true);
  EXPECT_EQ(panel->ClientRect().Top, 0);
  EXPECT_EQ(content->Top(), 0);
}

TEST_F(Docks, RowsAndPositionsLayOutTheDock) {
  // Position 10 is a wish, not a guarantee: the standard toolbar covers 0 to 73 in the same row,
  // so this one lands at 73.
  format->SetDockPos(10);
  // The widths fit 23 for each button plus 4: three buttons give 73, two give 50.
  EXPECT_EQ(standard->BoundsRect(), Rect(0, 0, 73, 26));
  EXPECT_EQ(format->Left(), 73) << "pushed on past the toolbar before it";
  EXPECT_EQ(top->Height(), 26);
  // Alone in its row the toolbar gets the position it asked for: left 10, right 10 + 50 = 60, and
  // top 26 below the first row. The dock grows to 2 * 26 = 52.
  format->SetDockRow(1);
  EXPECT_EQ(format->BoundsRect(), Rect(10, 26, 60, 52));
  EXPECT_EQ(top->Height(), 52);
  int changes = 0;
  format->OnVisibleChanged = [&](TObject*) { ++changes; };
  // The return value is the new visibility. Hiding the only toolbar of the second row also removes
  // that row, so the dock shrinks to 26.
  EXPECT_FALSE(ToggleToolbar(*form, u"tlbFormat"));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(top->Height(), 26);
  form->Hide();
  EXPECT_THROW(ToggleToolbar(*form, u"tlbFormat"), FindError) << "no user can reach it";
  form->Show();

  // The right panel: 196 wide, on the left or right only, never floating.
  EXPECT_EQ(right->Width(), 196);
  // The top dock is not among the sides the panel accepts, so the call changes nothing and raises
  // no error.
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

  // Alt and a letter opens the menu-bar item's menu; "&&" is no mnemonic.
  auto* file = new TTBXSubmenuItem(form);
  file->SetName(u"miFile");
  file->SetCaption(u"&File");
  auto* open = new TTBXItem(form);
  open->SetName(u"miOpen");
  int opens = 0;
  open->OnClick = [&](TObject*) { ++opens; };
  file->Add(open);
  auto* rd = new TTBXItem(form);
  rd->SetCaption(u"R&&D");
  int rds = 0;
  rd->OnClick = [&](TObject*) { ++rds; };
  standard->Items()->Add(file);
  standard->Items()->Add(rd);
  // The menu opens inside PressMnemonic, so the item to choose must be named beforehand.
  ExpectPopup(u"miFile", u"miOpen");
  PressMnemonic(u'f');
  EXPECT_EQ(opens, 1);
  PressMnemonic(u'd');
  EXPECT_EQ(rds, 0);
}

TEST_F(Docks, ADockedPanelFillsTheLengthOfItsDockAsTheDockResizes) {
  const int before = right->Height();
  EXPECT_EQ(panel->Height(), before);
  // The form loses 150 in height and the right dock with it. The panel must follow along the
  // dock's length while its width of 196 stays.
  form->SetHeight(form->Height() - 150);
  ASSERT_EQ(right->Height(), before - 150);
  EXPECT_EQ(panel->Height(), before - 150);
  EXPECT_EQ(panel->Width(), 196);
  EXPECT_EQ(standard->Width(), 73) << "toolbars keep the length of their items";
}

TEST_F(Docks, PositionsSurviveASaveAndLoad) {
  format->SetDockRow(2);
  format->SetDockPos(40);
  standard->SetFloatingRect(Rect(200, 200, 400, 240));
  standard->SetFloating(true);
  panel->Hide();
  // Stands in for the settings store: the save and load functions reach it only through the
  // integer and string callbacks it hands out.
  SettingsFake settings;
  TBCustomSavePositions(*form, settings.WriteInt(), settings.WriteString());

  // Everything saved is changed again first, so the values checked below can only come from the
  // load.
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

  // The settings file, read back by another reader: every toolbar's values under
  // "\General\Toolbars\" and its name.
  if (!lvtest::RequireTool("python3")) return;
  const std::string path = lvtest::FreshPath("settings.xml");
  ASSERT_TRUE(settings.Save(path));
  // The script prints the root tag with its version and then one line for each toolbar, its name
  // followed by its values as name=value pairs. The searches below match pieces of those lines.
  auto result = lvtest::RunCommand(
      "python3 -c \"import sys, xml.etree.ElementTree as E; r = E.parse(sys.argv[1]).getroot(); "
      "t = r.find(\\\"Key[@name='General']/Key[@name='Toolbars']\\\"); "
      "print(r.tag, r.get('version')); "
      "[print(k.get('name') + ':' + ','.join(i.get('name') + '=' + (i.text or '') for i in k.findall('Item'))) "
      "for k in t.findall('Key')]\" " +
      lvtest::ShellQuoted(path));
  EXPECT_EQ(result.output.rfind("Preferences 1\n", 0), 0u) << result.output;
  EXPECT_NE(result.output.find("tlbFormat:Dock=dckTop,FloatBottom="), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("Floating=0,Pos=40,Row=2,Visible=1"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("pnlDockRight:Dock=dckRight,"), std::string::npos) << result.output;
  // A floating toolbar is saved with an empty dock name, and its rectangle carries the position
  // instead; 240 is the bottom set above.
  EXPECT_NE(result.output.find("tlbStandard:Dock=,FloatBottom=240,"), std::string::npos) << result.output;
  // 3 * 9 = 27. The nine are the dock, the four sides of the float rectangle, and the floating,
  // position, row and visible values.
  EXPECT_EQ(settings.writes, 27) << "nine values of each of the three windows";
}

TEST_F(Docks, HostileSavedPositionsStayBounded) {
  SettingsFake settings;
  // The values go straight into the store, past the save function, so they can be ones that saving
  // would not produce.
  auto& f = settings.keys[SettingsFake::ToolbarKey(u"tlbFormat")];
  f[u"Row"] = u"2000000000";
  f[u"Pos"] = u"-5";
  f[u"Dock"] = u"frmOther";
  auto& s = settings.keys[SettingsFake::ToolbarKey(u"tlbStandard")];
  s[u"Floating"] = u"1";
  // The row is read even though floating is refused, so the toolbar comes back docked in row 1.
  s[u"Row"] = u"1";
  // The rectangle is well formed, 1000 wide and 100 high, but lies far off to the upper left where
  // a user could not reach it.
  s[u"FloatLeft"] = u"-90000";
  s[u"FloatTop"] = u"-90000";
  s[u"FloatRight"] = u"-89000";
  s[u"FloatBottom"] = u"-89900";
  auto& p = settings.keys[SettingsFake::ToolbarKey(u"pnlDockRight")];
  // This dock does exist on the form, unlike frmOther, but the panel may not dock at the top.
  // Loading has to respect the panel's own limits, so it stays in the right dock.
  p[u"Dock"] = u"dckTop";
  p[u"Floating"] = u"1";
  TBCustomLoadPositions(*form, settings.ReadInt(), settings.ReadString());
  // A row that is too large is cut to the limit, and the negative position is raised to 0.
  EXPECT_EQ(format->DockRow(), kMaxDockRow);
  EXPECT_EQ(format->DockPos(), 0);
  EXPECT_EQ(format->CurrentDock(), top) << "a dock that is not the form's leaves the toolbar where it was";
  EXPECT_FALSE(standard->Floating()) << "a float rectangle on no monitor docks the toolbar";
  EXPECT_EQ(standard->DockRow(), 1);
  EXPECT_EQ(panel->CurrentDock(), right);
}

}  // namespace
