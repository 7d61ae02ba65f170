// The process map saved as another file: the save dialog's answers, every picture format,
// the web page and archive, the single-tool file and template, and the resolver; outside
// programs judge what was written.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/document/PageSetup.h"
#include "lv/services/PrintService.h"
#include "lv/tests/processmap/FlowProjectFixture.h"
#include "lv/tests/viewbase/PictureMargins.h"
#include "lv/viewbase/DiagramSaveAs.h"
#include "lv/viewbase/SaveDlgOptionsWrapper.h"
#include "platform/gfx/Image.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/testkit/FakePrinter.h"
#include "presenters/application/InterfaceIds.h"

namespace {

using presenters::satAll;
using presenters::satSelection;
using presenters::scNone;

class FlowExport : public FlowProjectTest {
 protected:
  void SetUp() override {
    FlowProjectTest::SetUp();
    view = Open(flow);
    first = AddShape(view, ntRectangle, "Plan");
    AddShape(view, ntDiamond, "Check", 4320);
    folder = lvtest::FreshFolder("processmap/export/");
  }
  static int Run(const std::string& command) { return lvtest::RunCommand(command).status; }
  static std::string Q(const std::string& path) { return lvtest::ShellQuoted(path); }

  TFlowView* view = nullptr;
  TFlowShape* first = nullptr;
  std::string folder;
};

// The page must be read as the UTF-8 it declares, and its picture found through a "/"
// reference with the folder name percent-encoded: a page of two-byte units with "\" in
// the reference shows nothing in any browser.
TEST_F(FlowExport, the_web_page_is_utf8_and_names_its_picture_through_an_encoded_folder) {
  view->SaveAs().SaveWebPage(platform::FromUtf8(folder + "my map & co").c_str(), satAll, scNone);
  const std::string page = folder + "my map & co.htm";
  const std::string bytes = lvtest::ReadAll(page);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.find('\0'), std::string::npos) << "no UTF-16 units";
  EXPECT_EQ(bytes.find('\\'), std::string::npos);
  const std::string script =
      "import sys, html.parser, urllib.parse\n"
      "class P(html.parser.HTMLParser):\n"
      "  def handle_starttag(self, tag, attrs):\n"
      "    if tag == 'img': print(dict(attrs)['src'])\n"
      "P().feed(open(sys.argv[1], encoding='utf-8', errors='strict').read())\n";
  std::string src = lvtest::RunTool("python3 -c " + Q(script) + " " + Q(page));
  if (src.ends_with('\n')) src.pop_back();
  EXPECT_EQ(src, "my%20map%20%26%20co_files/Slide1.png");
  EXPECT_EQ(Run("pngcheck -q " + Q(folder + "my map & co_files/Slide1.png")), 0);
}

TEST_F(FlowExport, the_web_archive_parses_as_mime) {
  view->SaveAs().SaveWebArchive(platform::FromUtf8(folder + "map").c_str(), satAll, scNone);
  const std::string script =
      "import sys, email\n"
      "m = email.message_from_binary_file(open(sys.argv[1], 'rb'))\n"
      "parts = [p.get_content_type() for p in m.walk()]\n"
      "sys.exit(0 if 'text/html' in parts and 'image/png' in parts else 1)\n";
  EXPECT_EQ(Run("python3 -c " + Q(script) + " " + Q(folder + "map.mht")), 0);
}

// PNG and WMF are judged by outside readers; JPEG and BMP by their framing, as no reader
// of those is on the machine.
bool IsJpeg(const std::string& bytes) { return bytes.starts_with("\xFF\xD8\xFF") && bytes.ends_with("\xFF\xD9"); }
bool IsBmp(const std::string& bytes) {
  if (bytes.size() < 6 || !bytes.starts_with("BM")) return false;
  const auto byte = [&](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])); };
  return (byte(2) | byte(3) << 8 | byte(4) << 16 | byte(5) << 24) == bytes.size();
}

TEST_F(FlowExport, each_picture_gets_its_extension_and_passes_a_reader) {
  struct Case {
    void (CDiagramSaveAs::*save)(const char16_t*, presenters::ESaveAsSelectionType);
    const char *given, *written, *check;
    bool (*framed)(const std::string&);
  } cases[] = {
      {&CDiagramSaveAs::SavePngPicture, "plain", "plain.png", "pngcheck -q ", nullptr},
      {&CDiagramSaveAs::SaveJpegPicture, "photo", "photo.jpg", nullptr, IsJpeg},
      {&CDiagramSaveAs::SaveJpegPicture, "kept.jpeg", "kept.jpeg", nullptr, IsJpeg},
      {&CDiagramSaveAs::SaveBitmapPicture, "bits", "bits.bmp", nullptr, IsBmp},
      {&CDiagramSaveAs::SaveMetafilePicture, "vector", "vector.wmf", "wmf2svg -o /dev/null ", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    (view->SaveAs().*c.save)(platform::FromUtf8(folder + c.given).c_str(), satAll);
    const std::string file = folder + c.written;
    ASSERT_TRUE(std::filesystem::exists(file));
    if (c.check) {
      EXPECT_EQ(Run(c.check + Q(file)), 0);
    }
    if (c.framed) {
      EXPECT_TRUE(c.framed(lvtest::ReadAll(file)));
    }
  }
}

TEST_F(FlowExport, a_picture_of_the_selection_is_smaller_than_one_of_the_whole_map) {
  Select(view, {first});
  view->SaveAs().SavePngPicture(platform::FromUtf8(folder + "part.png").c_str(), satSelection);
  view->SaveAs().SavePngPicture(platform::FromUtf8(folder + "all.png").c_str(), satAll);
  vcl::TPNGObject part, all;
  part.LoadFromFile(platform::FromUtf8(folder + "part.png"));
  all.LoadFromFile(platform::FromUtf8(folder + "all.png"));
  EXPECT_LT(part.Width(), all.Width());
}

// A picture holds all that the map draws: the thick borders' outer halves, the diamond's
// tips and the shadows, not only the shapes' boxes. The two shapes' boxes span 288 x 48
// pixels; each has a red border 10 pixels wide and a shadow 8 pixels to the lower right.
// Only what lies at a picture's edge may be cut, so nothing drawn may touch the far edges.
TEST_F(FlowExport, a_picture_holds_the_borders_and_shadows_beyond_the_shapes_boxes) {
  for (int i = 0; i < view->fcFlow->Items().GetCount(); ++i) {
    auto* shape = dynamic_cast<TFlowShape*>(view->fcFlow->Items().GetItem(i));
    if (!shape) continue;
    shape->GetPen().SetColor(vcl::TColor(0x0000FF));
    shape->GetPen().SetWidth(150);
    shape->GetShadow().SetVisible(true);
    shape->GetShadow().SetOffset(120);
  }
  view->SaveAs().SavePngPicture(platform::FromUtf8(folder + "whole.png").c_str(), satAll);
  if (!lvtest::RequireTool("python3")) return;
  // The box of the red pixels and the one of the shadow's grey, and the picture's size.
  const std::string script =
      "import sys\n"
      "from PIL import Image\n"
      "im = Image.open(sys.argv[1]).convert('RGB'); w, h = im.size; px = im.load()\n"
      "def box(test):\n"
      "  pts = [(x, y) for y in range(h) for x in range(w) if test(px[x, y])]\n"
      "  return min(p[0] for p in pts), min(p[1] for p in pts), max(p[0] for p in pts), max(p[1] for p in pts)\n"
      "red = box(lambda p: p[0] > 180 and p[1] < 90 and p[2] < 90)\n"
      "grey = box(lambda p: p[0] == p[1] == p[2] and 40 < p[0] < 235)\n"
      "print(w, h, *red, *grey)\n";
  std::istringstream found(lvtest::RunTool("/usr/bin/python3 -c " + Q(script) + " " + Q(folder + "whole.png")));
  int width = 0, height = 0, redLeft = 0, redTop = 0, redRight = 0, redBottom = 0, greyRight = 0, greyBottom = 0, skip;
  ASSERT_TRUE(found >> width >> height >> redLeft >> redTop >> redRight >> redBottom >> skip >> skip >> greyRight >>
              greyBottom);
  // The borders' outer halves lie beyond the boxes (the diamond's right tip further, by
  // its mitre), and nothing of them is cut.
  EXPECT_GE(redRight - redLeft + 1, 288 + 10 - 2);
  EXPECT_GE(redBottom - redTop + 1, 48 + 10 - 2);
  EXPECT_GT(redLeft, 0);
  EXPECT_GT(redTop, 0);
  EXPECT_LT(redRight, width - 1);
  // The shadows reach 8 pixels below the boxes, past the borders' 5, inside the picture.
  EXPECT_GE(greyBottom, redBottom + 2);
  EXPECT_LT(greyRight, width - 1);
  EXPECT_LT(greyBottom, height - 1);
}

// A picture leaves a margin of a few pixels round all that the map draws: no outer line
// lies on the picture's edge, at the left and top no more than at the right and bottom.
TEST_F(FlowExport, a_picture_keeps_a_margin_round_what_it_draws) {
  view->SaveAs().SavePngPicture(platform::FromUtf8(folder + "margin.png").c_str(), satAll);
  if (!lvtest::RequireTool("python3")) return;
  std::array<int, 4> margins{};
  ASSERT_TRUE(lvtest::PictureMargins(folder + "margin.png", margins));
  for (const int margin : margins)
    EXPECT_GE(margin, 3) << margins[0] << ' ' << margins[1] << ' ' << margins[2] << ' ' << margins[3];
}

// Chinese text in a shape is drawn from a fallback font, each character a piece of the
// line: measured with the shape's own face, every character after the first started
// inside the one before. Six characters then stand about six times as wide as one.
TEST_F(FlowExport, a_picture_draws_chinese_characters_side_by_side) {
  for (int i = 0; i < view->fcFlow->Items().GetCount(); ++i)
    if (auto* shape = dynamic_cast<TFlowShape*>(view->fcFlow->Items().GetItem(i)))
      shape->GetPen().SetColor(vcl::TColor(0x0000FF));  // red borders: the text alone is dark
  first->SetText("库");
  TFlowShape* line = AddShape(view, ntRectangle, "库存检查确认", 8640);
  line->GetPen().SetColor(vcl::TColor(0x0000FF));
  for (int i = 0; i < view->fcFlow->Items().GetCount(); ++i)
    if (auto* shape = dynamic_cast<TFlowShape*>(view->fcFlow->Items().GetItem(i));
        shape && shape != first && shape != line)
      shape->SetText("");
  view->SaveAs().SavePngPicture(platform::FromUtf8(folder + "chinese.png").c_str(), satAll);
  const std::optional<gfx::Bitmap> picture = gfx::Bitmap::Load(folder + "chinese.png");
  ASSERT_TRUE(picture);
  // The columns holding dark pixels, in runs apart by more than a character's width.
  std::vector<std::pair<int, int>> texts;
  for (int x = 0; x < picture->Width(); ++x) {
    bool dark = false;
    for (int y = 0; y < picture->Height() && !dark; ++y) {
      const gfx::Color c = picture->GetPixel(x, y);
      dark = c.GetR() < 110 && c.GetG() < 110 && c.GetB() < 110;
    }
    if (!dark) continue;
    if (texts.empty() || x - texts.back().second > 40)
      texts.push_back({x, x});
    else
      texts.back().second = x;
  }
  ASSERT_EQ(texts.size(), 2u) << "one character, then six";
  const int one = texts[0].second - texts[0].first + 1, six = texts[1].second - texts[1].first + 1;
  EXPECT_GE(six, 5.5 * one) << one << " and " << six << " pixels";
}

// The metafile keeps a shape's text in any script: 8-bit text in the code page of its
// font's character set, which a reader decodes (Python's codecs, by the font selected
// at each text record); libwmf's converter takes the file as well.
TEST_F(FlowExport, the_metafile_keeps_cyrillic_greek_and_chinese_text) {
  first->SetText("Склад Ωμέγα 库存");
  view->SaveAs().SaveMetafilePicture(platform::FromUtf8(folder + "scripts").c_str(), satAll);
  const std::string file = folder + "scripts.wmf";
  const std::string script = lvtest::SourceFile("platform/gfx/tests/data/wmf_text.py");
  std::string text = lvtest::RunTool("python3 " + Q(script) + " " + Q(file));
  std::erase(text, '\n');  // a record for each piece of the line
  EXPECT_NE(text.find("Склад Ωμέγα 库存"), std::string::npos) << text;
  EXPECT_EQ(Run("wmf2svg -o /dev/null " + Q(file)), 0);
}

TEST_F(FlowExport, the_tool_file_and_the_template_are_packages_with_the_map) {
  view->SaveAs().SaveToolFile(platform::FromUtf8(folder + "alone").c_str(), satAll);
  auto& templates = static_cast<presenters::ISaveAsTemplateCallback&>(view->SaveAs());
  EXPECT_TRUE(templates.SaveAsTemplate(platform::FromUtf8(folder + "pattern").c_str()));
  for (const char* file : {"alone.lvf", "pattern.lvt"}) {
    SCOPED_TRACE(file);
    const std::string path = folder + file;
    EXPECT_EQ(Run("unzip -tq " + Q(path)), 0);
    EXPECT_EQ(Run("unzip -p " + Q(path) + " Contents.xml | xmllint --noout -"), 0);
    EXPECT_NE(lvtest::RunTool("unzip -p " + Q(path) + " Contents.xml").find("Plan"), std::string::npos)
        << "the stored diagram goes with the file";
  }
  ASSERT_FALSE(views.statusTexts.empty());
  EXPECT_NE(std::find(views.statusTexts.begin(), views.statusTexts.end(), u"Saving File 'Flow'"),
            views.statusTexts.end());
  EXPECT_EQ(views.statusTexts.back(), u"") << "the status text is taken off again";
}

TEST_F(FlowExport, the_selection_is_saved_only_when_there_is_one_and_the_user_chose_it) {
  struct Case {
    const char* what;
    bool selectFirst, chooseSelection;
    presenters::ESaveAsSelectionType expected;
  } cases[] = {
      {"nothing selected, whatever is chosen", false, true, satAll},
      {"a selection, the whole map chosen", true, false, satAll},
      {"a selection, chosen", true, true, satSelection},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Select(view, c.selectFirst ? std::initializer_list<TFlowItem*>{first} : std::initializer_list<TFlowItem*>{});
    presenters::CSaveToolAsDialogState state(u"Save As", u"Flow", u"Picture (*.png)|*.png", u"1", 1);
    vcltest::ExpectDialog(u"dlgSave", [&](vcl::TComponent& component) {
      auto& dialog = static_cast<vcl::TSaveDialog&>(component);
      dialog.SetFolder(platform::FromUtf8(folder));
      dialog.Controls().SetSelectedItem(kSaveOptionsList, c.chooseSelection ? kSaveOptionSelection : kSaveOptionAll);
      return dialog.PressOk();
    });
    ASSERT_TRUE(view->SaveAs().ShowSaveAsDialog(&state));
    EXPECT_EQ(state.GetSaveAsSelectionType(), c.expected);
    EXPECT_EQ(state.GetFilterIndex(), 1);
    EXPECT_EQ(std::u16string(state.GetFilePath()), platform::FromUtf8(folder + "Flow.png"));
  }
}

TEST_F(FlowExport, the_resolver_answers_the_callbacks_and_the_name_and_nothing_else) {
  presenters::IDependencyResolver& resolver = view->SaveAs();
  void* out = nullptr;
  ASSERT_TRUE(resolver.Resolve(presenters::IID_IToolSaveAsCallback, &out));
  EXPECT_EQ(out, static_cast<presenters::IToolSaveAsCallback*>(&view->SaveAs()));
  ASSERT_TRUE(resolver.Resolve(presenters::IID_ISaveAsTemplateCallback, &out));
  EXPECT_EQ(out, static_cast<presenters::ISaveAsTemplateCallback*>(&view->SaveAs()));
  ASSERT_TRUE(resolver.Resolve(IID_INameProvider, &out));
  EXPECT_EQ(std::u16string(static_cast<INameProvider*>(out)->GetName()), u"Flow");
  EXPECT_FALSE(resolver.Resolve(presenters::IID_IProductNameProvider, &out));
  EXPECT_EQ(out, nullptr);
}

TEST_F(FlowExport, the_slide_picture_is_the_whole_map_and_needs_a_picture) {
  int state = 0;
  EXPECT_FALSE(view->RenderToPicture(nullptr, &state));
  EXPECT_EQ(state, -1);
  vcl::TPicture picture;
  EXPECT_TRUE(view->RenderToPicture(&picture, &state));
  EXPECT_NE(dynamic_cast<vcl::TMetafile*>(picture.Graphic()), nullptr);
  EXPECT_GT(picture.Width(), 0);
}

// The header names the tool and the footer the date of the job, both filled in when the
// print settings are prepared; a reader of the PDF finds them.
TEST_F(FlowExport, printing_to_pdf_puts_the_tool_name_and_date_into_header_and_footer) {
  const std::string pdf = folder + "map.pdf";
  vcltest::FakePrintSystem printers;
  vcltest::FakePrinterSpec office;
  office.name = u"Office";
  office.pdfPath = pdf;
  printers.Add(office);
  vcl::SetPrintSystem(&printers);
  CPageSetup& setup = *flow->GetPageSetup();
  setup.SetTopMargin(1440);
  setup.SetBottomMargin(1440);
  setup.SetHeaderMargin(360);
  setup.SetFooterMargin(360);
  setup.SetHeader(u"&[c]Tool: &[tool]");
  setup.SetFooter(u"&[l]Printed &[date]");
  CServiceObject<CPrintService> print;
  print.SetPrintSource(static_cast<IPrintEvents*>(view->GetEventSink(IID_IPrintEvents)));
  print.Print(/*showDialog=*/false);
  vcl::SetPrintSystem(&vcltest::TestPrintSystem());
  const std::string text = lvtest::RunTool("pdftotext " + Q(pdf) + " -");
  EXPECT_NE(text.find("Tool: Flow"), std::string::npos) << text;
  const std::size_t printed = text.find("Printed ");
  ASSERT_NE(printed, std::string::npos) << text;
  EXPECT_LT(text.find_first_of("0123456789", printed), text.find('\n', printed)) << "the date is filled in: " << text;
}

}  // namespace
