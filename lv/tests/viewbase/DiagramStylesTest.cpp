// The diagram view's styles: applied to shapes, connectors and their labels, read back,
// shared through the document's style list and removed once unused; picture layouts,
// label positions and the exports.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/document/Style.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/HtmlExport.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowShape.h"
#include "lv/tests/viewbase/DiagramViewFixture.h"
#include "platform/base/Folders.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Graphics.h"
#include "testkit/TestFiles.h"

using namespace vcl;

namespace {

// A view that exports one picture per selected shape and writes a page naming them.
class TExportingView : public TDiagramView {
 public:
  using TDiagramView::TDiagramView;
  // Adds one metafile and one name per call. The two lists have to grow together, since a picture
  // and its name are matched by position.
  void GetExportMetafiles(TMetafiles& metafiles, std::vector<std::u16string>& names, EExportItems items) override {
    metafiles.push_back(CreateMetafile(items));
    names.push_back(u"Slide1");
  }
  // Writes an image tag for each name, but uses only the number of names: the files are numbered
  // from 1 inside the page's companion folder, so the first picture of Map.htm is
  // Map_files/Slide1.png. The result is the state of the stream, false if the page could not be
  // opened.
  bool WriteExportPage(const std::vector<std::u16string>& names, const std::u16string& pagePath, int,
                       EExportItems) override {
    pages.push_back(pagePath);
    const std::u16string thicket = groundwork::GetHtmlThicketName(pagePath.c_str());
    std::ofstream page(platform::ToUtf8(pagePath));
    page << "<html><body>";
    for (std::size_t i = 0; i < names.size(); ++i)
      page << "<img src=\"" << platform::ToUtf8(thicket) << "/Slide" << i + 1 << ".png\">";
    page << "</body></html>";
    return static_cast<bool>(page);
  }
  // Keeps the path of each page written, so that a test can still ask where a page was after its
  // folder has been removed.
  std::vector<std::u16string> pages;
};

// Puts an exporting view over the fixture's document. Shapes and links go straight into the view's
// chart, while shared styles collect in the document's list.
class DiagramStylesTest : public DiagramViewTest {
 protected:
  void SetUp() override {
    DiagramViewTest::SetUp();
    view = vcl::New<TExportingView>(main, &document);
    view->SetBounds(0, 0, 640, 480);
    view->Show();
    view->Activate();
  }
  // The default bounds end at x 4320, and the tests that need a second shape start it at 5760, so
  // the two do not overlap.
  TFlowShape* Shape(TRect bounds = {1440, 1440, 4320, 2880}) {
    auto* shape = new TFlowShape(view->fcFlow, ntRectangle, bounds);
    shape->UpdatePolygon();
    view->fcFlow->Items().Add(shape);
    return shape;
  }
  TFlowLink* Link() {
    auto* link = new TFlowLink(view->fcFlow, ltLine, TRect{0, 0, 2880, 2880}, true);
    view->fcFlow->Items().Add(link);
    return link;
  }
  // A style that carries only the masked attributes given.
  static std::unique_ptr<CStyle> Style(const char16_t* name) {
    // The mask is emptied last, and each setter called afterwards turns on the bit of its own
    // attribute. A test's style therefore changes just what the test sets on it.
    auto style = std::make_unique<CStyle>();
    style->SetName(name);
    style->ClearMask();
    return style;
  }
  // Adds to the selection; SetSelected would replace it.
  void Select(TFlowItem* item) { view->fcFlow->Selection().Add(item); }
  CStyles& Styles() { return *document.GetStyles(); }
  TExportingView* view = nullptr;
};

}  // namespace

TEST_F(DiagramStylesTest, AppliesOnlyTheMaskedAttributesToAShape) {
  TFlowShape* shape = Shape();
  // Taken before the style is applied, so that the later comparison is with the shape's own colour
  // and not with an assumed default.
  const TColor fontColor = shape->GetAttributes().GetFont().Color();
  auto style = Style(u"Red");
  // Colours hold red in the lowest byte, so 0x0000FF is red and 0xFF0000 would be blue.
  style->SetBackgroundColor(0x0000FF);
  style->SetBold(true);
  style->SetFontSize(14);
  style->SetTextAlign(CStyle::txaCenter);
  view->ApplyStyle(style.get(), shape);
  EXPECT_EQ(shape->Style(), u"Red");
  EXPECT_EQ(shape->GetBackground().Color(), 0x0000FFu);
  EXPECT_TRUE(shape->GetAttributes().GetFont().Style() & fsBold);
  EXPECT_EQ(shape->GetAttributes().GetFont().Size(), 14);
  EXPECT_EQ(shape->GetAttributes().GetHorizontalAlign(), haCenter);
  EXPECT_EQ(shape->GetAttributes().GetFont().Color(), fontColor) << "no colour bit, no colour change";

  auto plain = Style(u"Plain");
  // Turns the bit on without giving a value. Mask and value are separate: a bit that is set with
  // the flag off means "not bold", while a missing bit means "leave it as it is".
  plain->SetMask(CStyle::mskBold);  // bold off, as the default has it
  view->ApplyStyle(plain.get(), shape);
  EXPECT_FALSE(shape->GetAttributes().GetFont().Style() & fsBold) << "an off flag removes the font style";
}

TEST_F(DiagramStylesTest, TheBorderSetsTheTextPadding) {
  TFlowShape* shape = Shape();
  auto clear = Style(u"No line");
  // No border means a clear pen and no padding. The solid style below is applied to the same
  // shape, so its padding of 72 must come back from 0; only the horizontal side gets any.
  clear->SetBorderStyle(CStyle::bdrNone);
  view->ApplyStyle(clear.get(), shape);
  EXPECT_EQ(shape->GetPen().Style(), psClear);
  EXPECT_EQ(shape->TextPaddingX(), 0);
  EXPECT_EQ(shape->TextPaddingY(), 0);
  auto solid = Style(u"Line");
  solid->SetMask(CStyle::mskBorderStyle | CStyle::mskBorderColor);  // the defaults: solid black
  view->ApplyStyle(solid.get(), shape);
  EXPECT_EQ(shape->TextPaddingX(), 72);
  EXPECT_EQ(shape->TextPaddingY(), 0);
}

TEST_F(DiagramStylesTest, ConnectorsTakeTheirTypeOnlyWithTheConnectorBit) {
  TFlowLink* link = Link();
  auto style = Style(u"Arrows");
  style->SetArrowEnd(CStyle::arrFilledArrow);
  style->SetArrowEndSize(3);
  style->SetBorderWidth(30);
  style->SetFontName(u"Courier New");
  style->SetConnectorStyle(CStyle::conRightAngle);
  // Takes away the bit but leaves the value conRightAngle in the style. That is why setting the
  // bit again further down is enough to turn the link from ltLine into ltOrthogonal.
  style->UnsetMask(CStyle::mskConnectorStyle);
  view->ApplyStyle(style.get(), link);
  EXPECT_EQ(link->Type(), ltLine) << "the connector type stays without its bit";
  EXPECT_EQ(link->EndArrow().Type(), atFilledArrow);
  EXPECT_EQ(link->EndArrow().Size(), 3);
  EXPECT_EQ(link->Pen().Width(), 30);
  // Has to be an assertion, since the next checks go through the pointer.
  ASSERT_NE(link->GetTextNode(), nullptr);
  EXPECT_EQ(link->GetTextNode()->GetAttributes().GetFont().Name(), u"Courier New") << "the label takes the text";
  // A link spreads one style over two places: the font goes to its text node, the width of 30 to
  // its own pen.
  EXPECT_NE(link->GetTextNode()->GetPen().Width(), 30) << "but not the border";
  style->SetMask(CStyle::mskConnectorStyle);
  view->ApplyStyle(style.get(), link);
  EXPECT_EQ(link->Type(), ltOrthogonal);
}

TEST_F(DiagramStylesTest, ReadStyleGivesBackWhatApplyStyleSet) {
  TFlowShape* shape = Shape();
  auto style = Style(u"All");
  // The numbers differ from one another, so two attributes swapped on the way in or out would be
  // noticed. No attribute is checked at a value that another one also has.
  style->SetBackgroundColor(0x00FF00);
  style->SetBorderColor(0x0000FF);
  style->SetBorderWidth(20);
  style->SetFontName(u"Arial");
  style->SetItalic(true);
  style->SetIndentLeft(360);
  style->SetSpacingAfter(120);
  style->SetShadow(true);
  view->ApplyStyle(style.get(), shape);
  CStyle read;
  view->ReadStyle(shape, &read);
  EXPECT_EQ(read.GetBackgroundColor(), 0x00FF00u);
  EXPECT_EQ(read.GetBorderColor(), 0x0000FFu);
  EXPECT_EQ(read.GetBorderWidth(), 20);
  EXPECT_EQ(std::u16string(read.GetFontName()), u"Arial");
  EXPECT_TRUE(read.GetItalic());
  EXPECT_EQ(read.GetIndentLeft(), 360);
  EXPECT_EQ(read.GetSpacingAfter(), 120);
  EXPECT_TRUE(read.GetShadow());
  // A missing item or a missing target must be accepted quietly. The test passes here simply by
  // not crashing, so these calls come after all the comparisons.
  view->ReadStyle(nullptr, &read);
  view->ReadStyle(shape, nullptr);
}

TEST_F(DiagramStylesTest, AnEqualFormatReusesItsEntryWithoutTellingTheMainWindow) {
  TFlowShape* first = Shape();
  TFlowShape* second = Shape({5760, 1440, 8640, 2880});
  auto style = Style(u"");
  style->AssignName();
  style->SetBackgroundColor(0x00FFFF);
  CStyle* taken = style.get();
  // The return value tells who owns the style. True means the document's list has taken it, hence
  // release(); the raw pointer kept above stays usable because the list holds the object.
  ASSERT_TRUE(view->ApplyStyleToItem(style.release(), first));
  EXPECT_EQ(main->styleMessages, std::vector<int>{1});
  EXPECT_EQ(taken->GetMask(), 0u) << "the mask is cleared after the apply";

  auto equal = std::make_unique<CStyle>();
  // The copy looks the same but gets a name of its own, so a match can only come from the
  // attributes. Its colour is set once more because the mask of the first style is empty by now,
  // and a style passes on only what its mask names.
  equal->CopyStyleAttrs(taken, CStyle::cpyAll);
  equal->AssignName();
  equal->SetBackgroundColor(0x00FFFF);
  // False means an equal entry was found and this object was not taken, so the unique_ptr keeps it
  // and frees it. The second shape then refers to the first entry by name.
  EXPECT_FALSE(view->ApplyStyleToItem(equal.get(), second));
  EXPECT_EQ(Styles().GetCount(), 1);
  EXPECT_EQ(main->styleMessages.size(), 1u);
  EXPECT_EQ(second->Style(), std::u16string(taken->GetName()));
  EXPECT_EQ(second->GetBackground().Color(), 0x00FFFFu);
}

TEST_F(DiagramStylesTest, AnAutomaticStyleLeavesWithItsLastUserAndANamedOneStays) {
  // The list is followed through three applies to one shape. The first style makes 1 entry;
  // Highlight comes in and the first goes, still 1; the third comes in while Highlight stays,
  // making 2.
  TFlowShape* shape = Shape();
  auto automatic = std::make_unique<CStyle>();
  automatic->AssignName();
  automatic->SetType(CStyle::styUserDefined);
  automatic->SetBackgroundColor(0x123456);
  ASSERT_TRUE(view->ApplyStyleToItem(automatic.release(), shape));
  ASSERT_EQ(Styles().GetCount(), 1);

  auto named = Style(u"Highlight");
  // Both kinds carry the type styUserDefined, so the type does not decide which one is removed.
  // The difference is the name: one came from AssignName, the other was given.
  named->SetType(CStyle::styUserDefined);
  named->SetBackgroundColor(0x00FFFF);
  ASSERT_TRUE(view->ApplyStyleToItem(named.release(), shape));
  EXPECT_EQ(Styles().GetCount(), 1) << "the automatic style went with its last user";
  EXPECT_EQ(std::u16string(Styles().GetAt(0)->GetName()), u"Highlight");

  auto other = std::make_unique<CStyle>();
  other->AssignName();
  other->SetType(CStyle::styUserDefined);
  other->SetBackgroundColor(0x654321);
  ASSERT_TRUE(view->ApplyStyleToItem(other.release(), shape));
  EXPECT_EQ(Styles().GetCount(), 2) << "a style the user named stays";
  EXPECT_EQ(std::u16string(Styles().GetAt(0)->GetName()), u"Highlight");
}

TEST_F(DiagramStylesTest, ApplyStyleToAllGivesEachSelectedItemItsOwnStyle) {
  TFlowShape* first = Shape();
  TFlowShape* second = Shape({5760, 1440, 8640, 2880});
  TFlowShape* unselected = Shape({1440, 5760, 4320, 7200});
  // Gives the first shape a look of its own before the style is applied. Bold then leads to two
  // results, red with bold and the default background with bold, and hence to two entries in the
  // list.
  first->GetBackground().SetColor(0x0000FF);
  Select(first);
  Select(second);
  auto style = Style(u"");
  style->SetBold(true);
  // The style is only lent here: it serves as a pattern from which the entry for each item is
  // made, and the test still owns it afterwards.
  view->ApplyStyleToAll(style.get());
  EXPECT_TRUE(first->GetAttributes().GetFont().Style() & fsBold);
  EXPECT_TRUE(second->GetAttributes().GetFont().Style() & fsBold);
  EXPECT_FALSE(unselected->GetAttributes().GetFont().Style() & fsBold);
  EXPECT_EQ(first->GetBackground().Color(), 0x0000FFu) << "what the style leaves out stays";
  EXPECT_EQ(Styles().GetCount(), 2) << "two different looks, two entries";
  // A name that parses to something other than GUID_NULL is a generated one, so the shape refers
  // to an automatic style.
  EXPECT_NE(groundwork::StringToGUID(first->Style().c_str()), GUID_NULL);
}

TEST_F(DiagramStylesTest, SelectionStyleMarksWhatVariesAcrossTheSelection) {
  TFlowShape* first = Shape();
  TFlowShape* second = Shape({5760, 1440, 8640, 2880});
  // The shapes differ in background alone, red and green. The overlay mask must therefore have the
  // background bit, and not the font name bit, as both fonts are the same.
  for (auto [shape, colour] : {std::pair{first, 0x0000FFu}, std::pair{second, 0x00FF00u}}) {
    auto style = std::make_unique<CStyle>();
    style->AssignName();
    style->SetBackgroundColor(colour);
    ASSERT_TRUE(view->ApplyStyleToItem(style.release(), shape));
  }
  Select(first);
  Select(second);
  CStyle selection;
  view->GetSelectionStyle(&selection);
  EXPECT_EQ(selection.GetBackgroundColor(), 0x0000FFu) << "the focused item's format";
  EXPECT_TRUE(selection.GetOverlayMask() & CStyle::mskBackgroundColor);
  EXPECT_FALSE(selection.GetOverlayMask() & CStyle::mskFontName);
}

TEST_F(DiagramStylesTest, PictureLayoutsAndRemovingThePictureOfAnEmptyShape) {
  TFlowShape* shape = Shape();
  Select(shape);
  // Stands in for the menu entry that was clicked; the view reads the command from its tag. It has
  // no owner, so it can live on the stack without being deleted twice.
  TComponent menuItem(nullptr);
  const struct {
    int tag;
    TPictureMode mode;
    int x, y;
  } layouts[] = {{1, pmCustomPercent, 50, 50}, {2, pmCustomTwip, 60, 60}, {3, pmStretch, 0, 0}};
  // Tags 1 to 3 choose a layout along with its numbers: 50 by 50 in percent, 60 by 60 in twips, or
  // stretched with both at 0. Each round overwrites the one before on the same shape.
  for (const auto& layout : layouts) {
    menuItem.SetTag(layout.tag);
    view->SetPictureLayout(&menuItem);
    EXPECT_EQ(shape->PictureMode(), layout.mode) << layout.tag;
    EXPECT_EQ(shape->PictureX(), layout.x) << layout.tag;
    EXPECT_EQ(shape->PictureY(), layout.y) << layout.tag;
  }
  TFlowShape* kept = Shape({5760, 1440, 8640, 2880});
  Select(kept);
  // Both shapes get a clear pen and a white background, so neither has anything visible left. Only
  // the auto-delete flag set below tells them apart.
  for (TFlowShape* s : {shape, kept}) {
    s->GetPen().SetStyle(psClear);
    s->GetBackground().SetColor(0xFFFFFF);
  }
  shape->SetAutoDelete(true);
  // Tag 4 removes the picture instead of laying it out. The shape with the flag is deleted by this
  // call, so its pointer must not be used afterwards.
  menuItem.SetTag(4);
  view->SetPictureLayout(&menuItem);
  EXPECT_EQ(view->fcFlow->Items().GetCount(), 1) << "the empty shape marked for deletion went";
  EXPECT_EQ(view->fcFlow->Items().GetItem(0), kept);
}

TEST_F(DiagramStylesTest, LabelPositionsFollowTheTag) {
  TFlowLink* link = Link();
  // The command works on the selection, so the link has to be selected first.
  link->SetSelected(true);
  TComponent menuItem(nullptr);
  // Tag 9 follows 3 and the label is still at the end. The middle is tried last, coming from
  // tpEnd, so it cannot pass merely because the label was there already.
  for (auto [tag, position] :
       {std::pair{2, tpBegin}, std::pair{3, tpEnd}, std::pair{9, tpEnd}, std::pair{1, tpMiddle}}) {
    menuItem.SetTag(tag);
    view->SetConnectorTextPosition(&menuItem);
    EXPECT_EQ(link->GetTextNode()->Position(), position) << tag;
  }
}

TEST_F(DiagramStylesTest, AWebPageHoldsItsSlidesAsPng) {
  // The fill gives the exported picture some content.
  Shape()->GetBackground().SetColor(0x0000FF);
  const std::string folder = lvtest::FreshFolder("diagram-web-page");
  const std::u16string page = platform::FromUtf8(folder + "Map.htm");
  ASSERT_TRUE(view->SaveAsWebPage(page, eiAll, 0));
  const std::string slide = folder + "Map_files/Slide1.png";
  ASSERT_TRUE(std::filesystem::exists(slide));
  // Existence alone would accept an empty or broken file, so an external checker reads the PNG.
  // The result is 0 only if the tool could be run and found the file valid; a machine without
  // pngcheck fails here.
  EXPECT_EQ(std::system(("pngcheck -q '" + slide + "' >/dev/null").c_str()), 0);
}

TEST_F(DiagramStylesTest, TheArchiveIsWrittenFromAPrivateFolderThatIsRemovedAfterwards) {
  Shape();
  const std::string folder = lvtest::FreshFolder("diagram-archive");
  // The name has two dots on purpose: the page inside the archive is called Process.htm, not
  // Process.v2.htm.
  const std::u16string archive = platform::FromUtf8(folder + "Process.v2.mht");
  // Counts the entries directly in the temporary folder. The same count after the save shows that
  // nothing else was left there beside the page's own folder.
  const auto before = std::distance(std::filesystem::directory_iterator(platform::PrivateTempFolder()),
                                    std::filesystem::directory_iterator());
  ASSERT_TRUE(view->SaveAsWebArchive(archive, eiAll, 0));
  // Asserted, because the path of the first page is read on the next line.
  ASSERT_EQ(view->pages.size(), 1u);
  const std::filesystem::path page(platform::ToUtf8(view->pages[0]));
  EXPECT_EQ(page.filename(), "Process.htm") << "named up to the first dot";
  // Going up twice from folder/own/Process.htm gives the temporary folder. A parent path has no
  // trailing separator, so one is added to match the form PrivateTempFolder returns.
  EXPECT_EQ(page.parent_path().parent_path().string() + "/", platform::PrivateTempFolder())
      << "in a folder of its own under the private temporary folder";
  EXPECT_FALSE(std::filesystem::exists(page.parent_path())) << "the folder, page and pictures are gone";
  const auto after = std::distance(std::filesystem::directory_iterator(platform::PrivateTempFolder()),
                                   std::filesystem::directory_iterator());
  EXPECT_EQ(after, before);
  std::ifstream in(platform::ToUtf8(archive));
  // The extra parentheses around the first iterator keep the line from being read as the
  // declaration of a function.
  const std::string mht((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // By now the pictures are gone from disk, so the archive itself must name the slide. The second
  // check looks for the MIME type under which such an archive bundles a page with its parts.
  EXPECT_NE(mht.find("Slide1.png"), std::string::npos);
  EXPECT_NE(mht.find("multipart/related"), std::string::npos);
}
