// The rich-text helpers: streams with their plain-text fallback, header and footer parts
// and fields, a rich edit rendered into a bitmap and stretched onto a canvas, and the
// guard over a canvas's mapping.
#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "lv/diagram/Flowhelpers.h"
#include "platform/base/TextMetrics.h"
#include "platform/base/Utf.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/RichEdit.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "testkit/TestFiles.h"

using namespace vcl;

namespace {

TEST(HeaderFooter, SplitsAtTheAlignmentMarkers) {
  struct Case {
    const char16_t* text;
    const char16_t *left, *centre, *right;
  };
  const Case cases[] = {
      {u"&[l]Left&[c]Page &[page]&[r]Right", u"Left", u"Page &[page]", u"Right"},
      {u"Title&[c]Page &[page] of &[pages]", u"", u"Page &[page] of &[pages]", u""},  // the word is dropped
      {u"&[l]Only left", u"Only left", u"", u""},
      {u"&[l]Left&[r]Right", u"Left", u"", u"Right"},
      {u"No markers", u"", u"", u""},
      // Markers in another order: each part ends at the next marker, none printed twice.
      {u"&[r]Right&[c]Centre&[l]Left", u"Left", u"Centre", u"Right"},
      {u"&[r]R&[l]L&[c]C", u"L", u"C", u"R"},
      {u"&[c]C&[l]L", u"L", u"C", u""},
      {u"&[c]&[r]", u"", u"", u""},
      // A broken code before a late "&[c]": the right part is not also in the left.
      {u"&[l][page] of &[pages]&[r]Rieft&[ct&[c]s=5", u"[page] of &[pages]", u"s=5", u"Rieft&[ct"},
      {u"", u"", u"", u""},
  };
  for (const Case& c : cases) {
    THeaderFooterParts parts = SplitHeaderFooterText(c.text);
    EXPECT_EQ(parts.left, c.left) << lvtest::Utf8(c.text);
    EXPECT_EQ(parts.centre, c.centre) << lvtest::Utf8(c.text);
    EXPECT_EQ(parts.right, c.right) << lvtest::Utf8(c.text);
  }
}

class RichHelpers : public vcltest::VclTest {
 protected:
  void SetUp() override {
    form = new TForm(Application);
    form->SetBounds(0, 0, 700, 300);
  }
  TRichEdit* MakeEdit(std::string_view text) {
    auto* edit = new TRichEdit(form);
    edit->SetParent(form);
    edit->SetBounds(0, 0, 600, 40);
    LoadRichEditText(text, edit);
    return edit;
  }
  static void Fields(TStringList& list, std::initializer_list<const char16_t*> lines) {
    for (const char16_t* line : lines) list.Add(line);
  }
  TForm* form = nullptr;
};

TEST_F(RichHelpers, FieldsAreReplacedWithoutRegardToCaseAndOnlyOnce) {
  struct Case {
    const char* text;
    const char16_t* expected;
  };
  const Case cases[] = {
      {"Page &[page] of &[pages]", u"Page 2 of 5"},
      {"&[PAGE]/&[Page]/&[page]", u"2/2/2"},                     // capitals are replaced too
      {"&[name] by &[author]", u"&[name]&[name] by &[author]"},  // a value with its key; an unlisted code
  };
  TStringList fields;
  Fields(fields, {u"page=2", u"Pages=5", u"name=&[name]&[name]"});
  for (const Case& c : cases) {
    TRichEdit* edit = MakeEdit(c.text);
    ReplaceHeaderFooterFields(edit, fields);
    EXPECT_EQ(edit->Editor().PlainText(), c.expected) << c.text;
  }
  ReplaceHeaderFooterFields(nullptr, fields);  // nothing to do
}

// A stream whose reads fail.
class FailingBuffer : public std::streambuf {
 protected:
  int_type underflow() override { throw std::ios_base::failure("read fault"); }
};

TEST_F(RichHelpers, StreamsFallBackToPlainTextFromTheRememberedPosition) {
  TRichEdit* edit = MakeEdit("");
  // Rich text loads with its formats.
  std::stringstream rich("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Bold {\\b text}\\par}");
  EXPECT_TRUE(StreamInRichText(edit, rich));
  EXPECT_EQ(edit->Editor().PlainText(), u"Bold text");
  // Plain bytes after a prefix already read: the fallback reads them from the same place.
  std::stringstream plain("skip:caf\xC3\xA9 au lait");
  plain.seekg(5);
  EXPECT_TRUE(StreamInRichText(edit, plain));
  EXPECT_EQ(edit->Editor().PlainText(), u"caf\u00E9 au lait");
  // Damaged rich text is taken as its plain bytes.
  std::stringstream damaged("{\\rtf1 unclosed");
  EXPECT_TRUE(StreamInRichText(edit, damaged));
  EXPECT_EQ(edit->Editor().PlainText(), u"{\\rtf1 unclosed");
  // A read fault is a false result, not an exception.
  FailingBuffer failing;
  std::istream broken(&failing);
  EXPECT_FALSE(StreamInRichText(edit, broken));
  EXPECT_FALSE(StreamInRichText(nullptr, rich));

  // The text comes back as rich text that loads to the same content.
  LoadRichEditText("{\\rtf1\\ansi Round {\\i trip}\\par}", edit);
  std::string saved = GetRichEditText(edit);
  EXPECT_TRUE(saved.starts_with("{\\rtf1"));
  TRichEdit* copy = MakeEdit(saved);
  EXPECT_EQ(copy->Editor().PlainText(), u"Round trip");
  EXPECT_EQ(GetRichEditText(nullptr), "");
  LoadRichEditText("", copy);
  EXPECT_EQ(copy->Editor().PlainText(), u"");
}

// The columns of the picture that hold dark pixels, as runs [first, last].
std::vector<std::pair<int, int>> DarkRuns(const gfx::Bitmap& picture) {
  std::vector<std::pair<int, int>> runs;
  for (int x = 0; x < picture.Width(); ++x) {
    bool dark = false;
    for (int y = 0; y < picture.Height() && !dark; ++y) dark = picture.GetPixel(x, y).GetG() < 128;
    if (!dark) continue;
    if (!runs.empty() && x - runs.back().second <= 12)
      runs.back().second = x;
    else
      runs.push_back({x, x});
  }
  return runs;
}

TEST_F(RichHelpers, AHeaderOfThreePartsRendersAtTheLeftTheCentreAndTheRight) {
  const int width = 600;
  THeaderFooterParts parts = SplitHeaderFooterText(u"&[l]Left&[c]Page &[page] of &[pages]&[r]Right");
  TStringList fields;
  Fields(fields, {u"page=2", u"pages=5"});
  TBitmap header;
  header.SetSize(width, 40);
  TRichEdit* centre = nullptr;
  const std::pair<const std::u16string*, TAlignment> placed[] = {{&parts.left, TAlignment::taLeftJustify},
                                                                 {&parts.centre, TAlignment::taCenter},
                                                                 {&parts.right, TAlignment::taRightJustify}};
  for (auto [text, alignment] : placed) {
    TRichEdit* edit = MakeEdit(platform::ToUtf8(*text));
    edit->SelectAll();
    edit->Paragraph().SetAlignment(alignment);
    ReplaceHeaderFooterFields(edit, fields);
    if (alignment == TAlignment::taCenter) centre = edit;
    TRect rect{0, 0, width, 30};
    TBitmap part;
    RenderRichEditToBitmap(edit, rect, &part);
    EXPECT_EQ(rect.Left, 0);
    EXPECT_EQ(part.Width(), rect.Width() * platform::ScreenDpiX() / 1440);
    EXPECT_EQ(part.Height(), rect.Height() * platform::ScreenDpiY() / 1440 + 5);
    EXPECT_TRUE(part.Transparent());
    EXPECT_EQ(part.PixelFormat(), pf24bit);
    StretchBitmapToCanvas(&header.Canvas(), {0, 0, part.Width(), part.Height()}, &part,
                          {0, 0, part.Width(), part.Height()});
  }
  // The parts keep each other: the transparent white leaves what lies under it.
  std::vector<std::pair<int, int>> runs = DarkRuns(header.Image());
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_LE(runs[0].first, 4);
  EXPECT_LE(std::abs((runs[1].first + runs[1].second) / 2 - width / 2), 4);
  EXPECT_GE(runs[2].second, width - 6);

  // Outside checks: the PNG is sound, PIL finds the same places, unrtf reads the centre.
  std::string png = lvtest::FreshPath("header/header.png");
  ASSERT_TRUE(header.Image().Save(png, gfx::ImageFormat::Png));
  EXPECT_EQ(lvtest::RunCommand("pngcheck -q " + png).status, 0);
  const std::string python = "/usr/bin/python3";
  std::string script =
      "from PIL import Image\n"
      "im = Image.open('" +
      png +
      "').convert('RGB')\n"
      "cols = [x for x in range(im.width) if any(im.getpixel((x, y))[1] < 128 for y in range(im.height))]\n"
      "runs = []\n"
      "for x in cols:\n"
      "    if runs and x - runs[-1][1] <= 12: runs[-1][1] = x\n"
      "    else: runs.append([x, x])\n"
      "print(len(runs), runs[0][0], (runs[1][0] + runs[1][1]) // 2, runs[-1][1], im.width)\n";
  lvtest::WriteAll(lvtest::Scratch("header/check.py"), script);
  lvtest::CommandResult pil = lvtest::RunCommand(python + " " + lvtest::Scratch("header/check.py"));
  ASSERT_EQ(pil.status, 0);
  std::istringstream answer(pil.output);
  int count = 0, leftEdge = 0, middle = 0, rightEdge = 0, pictureWidth = 0;
  answer >> count >> leftEdge >> middle >> rightEdge >> pictureWidth;
  EXPECT_EQ(count, 3);
  EXPECT_LE(leftEdge, 4);
  EXPECT_LE(std::abs(middle - pictureWidth / 2), 4);
  EXPECT_GE(rightEdge, pictureWidth - 6);

  ASSERT_NE(centre, nullptr);
  std::string rtfPath = lvtest::Scratch("header/centre.rtf");
  lvtest::WriteAll(rtfPath, GetRichEditText(centre));
  EXPECT_NE(lvtest::RunTool("unrtf --text " + rtfPath).find("Page 2 of 5"), std::string::npos);
}

TEST_F(RichHelpers, AllOfTheContentRendersWhenNoRectangleIsGiven) {
  std::string lines = "{\\rtf1\\ansi";
  for (int i = 0; i < 12; ++i) lines += " Line\\par";
  TRichEdit* edit = MakeEdit(lines + "}");
  TRect rect{0, 0, 0, 0};
  TBitmap bitmap;
  RenderRichEditToBitmap(edit, rect, &bitmap);
  // Twelve lines are far taller than the 40 units of the edit.
  EXPECT_GT(rect.Height(), 40 * 15 * 3);
  EXPECT_EQ(bitmap.Height(), rect.Height() * platform::ScreenDpiY() / 1440 + 5);
  RenderRichEditToBitmap(nullptr, rect, &bitmap);
  RenderRichEditToBitmap(edit, rect, nullptr);
}

TEST_F(RichHelpers, OpaqueBitmapsCoverTheDestinationAndTheMappingGuardRestores) {
  TBitmap target;
  target.SetSize(40, 20);
  target.Canvas().Brush().SetColor(clRed);
  target.Canvas().FillRect({0, 0, 40, 20});
  TBitmap white;
  white.SetSize(10, 10);  // white, opaque
  StretchBitmapToCanvas(&target.Canvas(), {0, 0, 20, 20}, &white, {0, 0, 10, 10});
  gfx::Bitmap pixels = target.Image();
  EXPECT_EQ(pixels.GetPixel(5, 5), gfx::Color(255, 255, 255));
  EXPECT_EQ(pixels.GetPixel(30, 5), gfx::Color(255, 0, 0));
  white.SetTransparent(true);
  StretchBitmapToCanvas(&target.Canvas(), {20, 0, 40, 20}, &white, {0, 0, 10, 10});
  EXPECT_EQ(target.Image().GetPixel(30, 5), gfx::Color(255, 0, 0));

  gfx::DeviceContext& dc = *target.Canvas().Handle();
  const int mode = dc.GetMapMode();
  const gfx::Size windowExt = dc.GetWindowExt(), viewportExt = dc.GetViewportExt();
  {
    TCanvasDCReset reset(&target.Canvas());
    dc.SetMapMode(gfx::MM_ANISOTROPIC);
    dc.SetWindowExtEx(1440, 1440);
    dc.SetViewportExtEx(96, 96);
    dc.SetWindowOrgEx(100, 50);
    dc.SetViewportOrgEx(3, 4);
  }
  EXPECT_EQ(dc.GetMapMode(), mode);
  EXPECT_EQ(dc.GetWindowExt(), windowExt);
  EXPECT_EQ(dc.GetViewportExt(), viewportExt);
  EXPECT_EQ(dc.GetWindowOrg(), gfx::Point());
  EXPECT_EQ(dc.GetViewportOrg(), gfx::Point());
  TCanvasDCReset none(nullptr);  // nothing to save
}

}  // namespace
