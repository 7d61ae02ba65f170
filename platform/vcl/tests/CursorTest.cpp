// The program's cursors: cursor files with their hot spots and masks, the screen's cursor
// table filled from a folder, controls and the override cursor showing them, the
// hourglass guard; and the Windows version the layer reports.

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <filesystem>
#include <fstream>

#include "platform/base/Utf.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/QtPeer.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SystemFacts.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;

namespace {

// Builds a small cursor file byte by byte and follows it through the layer: decoded alone, loaded
// from a folder into the screen's table, then shown by a button and by nested guards. The two Put
// helpers write numbers low byte first, as the format requires. Because the table and the current
// cursor belong to the global Screen, the fixture clears both after each test. A separate test
// pins the reported Windows version.
void Put16(std::vector<uint8_t>& b, int v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// A 4 x 4 cursor of 24 bits, red, its hot spot at (1, 2); the mask makes the top row
// transparent.
std::vector<uint8_t> CursorFile() {
  std::vector<uint8_t> image;
  Put32(image, 40);
  Put32(image, 4);
  // The height counts the colour rows and the mask rows together, 4 + 4.
  Put32(image, 8);  // both parts
  Put16(image, 1);
  Put16(image, 24);
  for (int i = 0; i < 6; ++i) Put32(image, 0);
  // Pixels are stored as blue, green, red, so 0, 0, 255 is red. Four of them make 12 bytes,
  // already a multiple of four, so rows need no padding.
  for (int row = 0; row < 4; ++row)
    for (int x = 0; x < 4; ++x) image.insert(image.end(), {0, 0, 255});   // rows of 12 bytes
  for (int row = 0; row < 4; ++row) Put32(image, row == 3 ? 0xFFu : 0u);  // bottom row first
  std::vector<uint8_t> file;
  Put16(file, 0);
  Put16(file, 2);
  Put16(file, 1);
  file.insert(file.end(), {4, 4, 0, 0});
  // In a cursor's directory entry these two fields hold the hot spot, x and then y.
  Put16(file, 1);
  Put16(file, 2);
  Put32(file, uint32_t(image.size()));
  // The image follows the 6-byte header and one 16-byte entry, hence 22.
  Put32(file, 22);
  file.insert(file.end(), image.begin(), image.end());
  return file;
}

class CursorTest : public vcltest::VclTest {
 protected:
  void TearDown() override {
    for (TCursor id : {TCursor(1100), TCursor(1150), TCursor(10200)}) Screen->SetCursors(id, nullptr);
    Screen->SetCursor(crDefault);
    vcltest::VclTest::TearDown();
  }
};

TEST_F(CursorTest, CursorFilesGiveTheirPictureAndHotSpot) {
  HCURSOR cursor = LoadCursorFromBytes(CursorFile());
  ASSERT_TRUE(cursor);
  EXPECT_EQ(cursor->image.Width(), 4);
  EXPECT_EQ(cursor->image.Height(), 4);
  EXPECT_EQ(cursor->hotSpot.X, 1);
  EXPECT_EQ(cursor->hotSpot.Y, 2);
  EXPECT_EQ(cursor->image.GetPixel(2, 3), gfx::Color(255, 255, 0, 0));
  EXPECT_EQ(cursor->image.GetPixel(2, 0).GetA(), 0) << "masked";

  std::vector<uint8_t> outside = CursorFile();
  // The offset field starts at 6 + 12 = 18. Its low byte goes from 22 to 255, past the end of the
  // 126-byte file.
  outside[18] = 0xFF;  // the image's offset beyond the file
  std::vector<uint8_t> huge = CursorFile();
  huge[22 + 4] = 0;
  huge[22 + 5] = 0x10;  // 4096 pixels wide
  for (const auto& bad : {std::vector<uint8_t>(), std::vector<uint8_t>(30, 0), outside, huge})
    EXPECT_FALSE(LoadCursorFromBytes(bad));
}

TEST_F(CursorTest, TheScreensCursorsComeFromTheResourceFolderAndShow) {
  std::string folder = lvtest::HomeDir() + "cursors/";
  std::filesystem::create_directories(folder);
  for (const char* name : {"1100.cur", "1150.cur", "10200.cur", "notes.cur", "99999.cur"})
    std::ofstream(folder + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(CursorFile().data()), long(CursorFile().size()));
  // Five files but three cursors: "notes" is not a number, and 99999 is not accepted as an id.
  EXPECT_EQ(LoadCursorResources(folder), 3);
  ASSERT_TRUE(Screen->Cursors(1150));
  EXPECT_EQ(Screen->Cursors(1150)->hotSpot.Y, 2);
  EXPECT_FALSE(Screen->Cursors(1101));

  TForm form(nullptr);
  TButton& button = *new TButton(&form);
  button.SetParent(&form);
  button.SetCursor(1100);
  QWidget* widget = button.Peer();
  EXPECT_EQ(widget->cursor().shape(), Qt::BitmapCursor);
  EXPECT_EQ(widget->cursor().hotSpot(), QPoint(1, 2));
  button.SetCursor(crHandPoint);
  EXPECT_EQ(widget->cursor().shape(), Qt::PointingHandCursor);

  {
    TCursorGuard busy;
    EXPECT_EQ(Screen->Cursor(), crHourGlass);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Guards nest: the inner one shows its own cursor, and leaving the block destroys it first,
    // then the hourglass, which restores the default.
    TCursorGuard own(10200);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BitmapCursor);
  }
  EXPECT_EQ(Screen->Cursor(), crDefault);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(WindowsVersion, IsSevenOnNt) {
  EXPECT_EQ(Win32Platform, VER_PLATFORM_WIN32_NT);
  EXPECT_EQ(Win32MajorVersion, 6);
  EXPECT_EQ(Win32MinorVersion, 1);
  EXPECT_TRUE(CheckWin32Version(6));
  // The major number decides first: 5.1 is met by 6.1, while 6.2 fails on the minor number.
  EXPECT_TRUE(CheckWin32Version(5, 1));
  EXPECT_FALSE(CheckWin32Version(6, 2));
}

}  // namespace
