// Editing the diagram as a whole: clearing, deleting with lanes, selecting all, grouping
// and ungrouping, pictures with their sizes, the metafile of the diagram, and copy and
// paste through the clipboard, judged also by outside readers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "lv/diagram/FlowGroup.h"
#include "lv/diagram/FlowLanes.h"
#include "lv/diagram/FlowShape.h"
#include "lv/diagram/tests/ChartTest.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Graphics.h"

namespace {

// Drives a chart through its editing commands and checks the items, the selection and the
// clipboard they leave behind. The fixture swaps the process-wide clipboard store for one in
// memory and puts the former back afterwards, so copies made here stay apart from the desktop; one
// test turns to the system clipboard on purpose. Shapes and groups are made with new and added to
// the chart's items, then reached through plain pointers. Coordinates are model units, 15 to a
// pixel and 1440 to an inch, so expected sizes are pixel counts times 15.
class ChartEdit : public lvdiagram_test::ChartTest {
 protected:
  // The view of 800 by 600 pixels is 12000 by 9000 units, the numbers the centring test reckons
  // with. SetClipboardStore returns the store it replaces, which TearDown needs.
  void SetUp() override {
    ChartTest::SetUp();
    chart->SetBounds(0, 0, 800, 600);
    m_previous = vcl::SetClipboardStore(&store);
  }
  // The former store has to be back before the fixture dies, because store is a member and the
  // global pointer would otherwise outlive it.
  void TearDown() override {
    vcl::SetClipboardStore(m_previous);
    ChartTest::TearDown();
  }
  TFlowShape* Shape(TRect bounds) {
    auto* shape = new TFlowShape(chart.get(), ntRectangle, bounds);
    shape->UpdatePolygon();
    chart->Items().Add(shape);
    return shape;
  }
  // The bitmap is local and gone on return, so the picture relies on SetGraphic copying it, as the
  // VCL does.
  static std::unique_ptr<vcl::TPicture> PictureOf(int width, int height) {
    vcl::TBitmap bitmap;
    bitmap.SetSize(width, height);
    auto picture = std::make_unique<vcl::TPicture>();
    picture->SetGraphic(&bitmap);
    return picture;
  }

  vcl::TMemoryClipboardStore store;

 private:
  vcl::IClipboardStore* m_previous = nullptr;
};

TEST_F(ChartEdit, ClearSelectAllAndDeleteKeepGroupsWhole) {
  TFlowNode* a = Shape({0, 0, 1440, 1440});
  TFlowNode* b = Shape({2880, 0, 4320, 1440});
  TFlowNode* hidden = Shape({5760, 0, 7200, 1440});
  hidden->SetVisible(false);
  auto* group = new TFlowGroup(chart.get());
  group->Members().Add(a);
  group->Members().Add(b);
  chart->Items().Add(group);
  chart->SelectAll(TFlowChart::TSelectScope::kVisibleOnly);
  EXPECT_EQ(Selected(), (std::vector<TFlowItem*>{group}));
  chart->SelectAll(TFlowChart::TSelectScope::kEveryItem);
  // The members a and b are left out since their group stands for them, and hidden comes first
  // because it was added before the group.
  EXPECT_EQ(Selected(), (std::vector<TFlowItem*>{hidden, group}));
  EXPECT_TRUE(chart->GetCanDelete());
  EXPECT_TRUE(chart->GetCanCutCopy());
  chart->DeleteSelection();
  EXPECT_EQ(chart->Items().GetCount(), 0) << "the group takes its members along";
  EXPECT_EQ(chart->SelectedItem(), nullptr);
  EXPECT_FALSE(chart->GetCanDelete());

  Shape({0, 0, 1440, 1440});
  // Leaving select mode first makes the return to mmSelect by Clear visible.
  chart->SetMode(mmShape);
  chart->Clear();
  EXPECT_EQ(chart->Items().GetCount(), 0);
  EXPECT_EQ(chart->Mode(), mmSelect);
}

TEST_F(ChartEdit, DeletingALaneGivesItsRoomToTheLaneBelow) {
  auto lane = [&](int top, int height) {
    auto* d = new TFlowDepartment(chart.get());
    chart->Items().Add(d);
    d->SetTop(top);
    d->SetHeight(height);
    return d;
  };
  TFlowDepartment* first = lane(0, 1440);
  TFlowDepartment* second = lane(1440, 2880);
  TFlowNode* item = Shape({3000, 200, 4000, 800});
  chart->Selection().Add(first);
  chart->Selection().Add(item);
  chart->DeleteSelection();
  EXPECT_FALSE(chart->Items().Contains(item));
  EXPECT_FALSE(chart->Items().Contains(first));
  ASSERT_TRUE(chart->Items().Contains(second));
  // The lane below moves up to the top of the deleted one and takes over its height: 1440 + 2880 =
  // 4320.
  EXPECT_EQ(second->GetBoundsRect().Top, 0);
  EXPECT_EQ(second->GetBoundsRect().Height(), 4320);
  // The bottom lane has nobody below it and just goes.
  chart->Selection().Add(second);
  chart->DeleteSelection();
  EXPECT_EQ(chart->Items().GetCount(), 0);
}

TEST_F(ChartEdit, GroupingNeedsTwoItemsAndNoLanesAndUngroupingLandsInTheOuterGroup) {
  TFlowNode* a = Shape({0, 0, 1440, 1440});
  TFlowNode* b = Shape({2880, 0, 4320, 1440});
  TFlowNode* c = Shape({5760, 0, 7200, 1440});
  chart->SetSelected(a);
  chart->GroupSelection();
  EXPECT_EQ(a->Group(), nullptr) << "one item is no group";
  chart->Selection().Add(b);
  chart->GroupSelection();
  auto* inner = dynamic_cast<TFlowGroup*>(chart->SelectedItem());
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(a->Group(), inner);
  EXPECT_EQ(Selected(), (std::vector<TFlowItem*>{inner}));
  // The selection is now the inner group and c, two items again, so groups can nest.
  chart->Selection().Add(c);
  chart->GroupSelection();
  auto* outer = dynamic_cast<TFlowGroup*>(chart->SelectedItem());
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(inner->Group(), outer);
  // The inner group's members move into the outer group, selected.
  chart->SetSelected(inner);
  chart->UngroupSelection();
  EXPECT_FALSE(chart->Items().Contains(inner));
  EXPECT_EQ(a->Group(), outer);
  EXPECT_EQ(b->Group(), outer);
  EXPECT_EQ(Selected(), (std::vector<TFlowItem*>{a, b}));

  auto* department = new TFlowDepartment(chart.get());
  chart->Items().Add(department);
  chart->Selection().Add(department);
  EXPECT_FALSE(chart->GetCanGroup());
  // With a, b and the lane selected there are enough items, so it is the lane that forbids
  // grouping; the unchanged count shows that the command itself refuses too.
  const int count = chart->Items().GetCount();
  chart->GroupSelection();
  EXPECT_EQ(chart->Items().GetCount(), count);
}

TEST_F(ChartEdit, PicturesComeCentredAndFourPixelsLarger) {
  auto picture = PictureOf(40, 30);
  chart->SetScrollX(1500);
  TFlowShape* shape = chart->InsertPicture(-1, -1, picture.get());
  ASSERT_NE(shape, nullptr);
  const TRect b = shape->GetBoundsRect();
  EXPECT_EQ(b.Width(), 44 * 15);
  EXPECT_EQ(b.Height(), 34 * 15);
  // A place of -1 centres the shape in the visible part: 40 pixels plus 4 make 660 units, so the
  // left edge is 1500 + 5670 = 7170, and the top is 4245.
  EXPECT_EQ(b.Left, 1500 + (12000 - 660) / 2);
  EXPECT_EQ(b.Top, (9000 - 510) / 2);
  EXPECT_NE(dynamic_cast<vcl::TPNGObject*>(shape->Picture().Graphic()), nullptr) << "kept as PNG";
  EXPECT_EQ(Selected(), (std::vector<TFlowItem*>{shape}));
  EXPECT_EQ(shape->GetPen().Style(), vcl::psClear);
  EXPECT_TRUE(shape->GetBackground().GetTransparent());
  EXPECT_FALSE(shape->GetShadow().Visible());
  EXPECT_EQ(chart->InsertPicture(-1, -1, nullptr), nullptr);
  // Negative places become 0.
  auto big = PictureOf(2000, 10);
  // 2004 pixels are 30060 units, so centring gives (12000 - 30060) / 2 = -9030, still below 0 with
  // the scroll of 1500 added.
  EXPECT_EQ(chart->InsertPicture(-1, -5, big.get())->GetBoundsRect().Left, 0);
}

TEST_F(ChartEdit, PictureSizesFromOtherProgramsStayWithinTheModel) {
  // A metafile that claims a page of 10 km, and one of no size.
  struct Case {
    int mmWidth, mmHeight;
    bool pasted;
  };
  // The sizes are in hundredths of a millimetre: 1000000000 is 10 km, and 2540 is one inch, or
  // 1440 units plus 60 for the four extra pixels.
  const Case cases[] = {{1000000000, 1000, true}, {0, 1000, false}, {2540, 2540, true}};
  for (const Case& c : cases) {
    vcl::TMetafile metafile;
    metafile.SetWidth(10);
    metafile.SetHeight(10);
    metafile.SetMMWidth(c.mmWidth);
    metafile.SetMMHeight(c.mmHeight);
    vcl::TPicture picture;
    picture.SetGraphic(&metafile);
    TFlowShape* shape = chart->InsertPicture(100, 100, &picture);
    ASSERT_EQ(shape != nullptr, c.pasted) << c.mmWidth;
    // A refused picture gives nullptr, so there are no bounds to check.
    if (!shape) continue;
    const TRect b = shape->GetBoundsRect();
    EXPECT_LE(b.Right, kDiagramCoordinateLimit);
    EXPECT_GT(b.Width(), 0);
    if (c.mmWidth == 2540) {
      EXPECT_EQ(b.Width(), 1440 + 4 * 15);
    }
  }
}

TEST_F(ChartEdit, PastesLandOneGridStepFurtherEachTimeAndAreSelected) {
  TFlowNode* a = Shape({1440, 1440, 2880, 2880});
  TFlowNode* b = Shape({4320, 1440, 5760, 2880});
  auto* group = new TFlowGroup(chart.get());
  group->Members().Add(a);
  group->Members().Add(b);
  chart->Items().Add(group);
  // This shape is outside the selection and must not travel with the copy.
  Shape({0, 5000, 1000, 6000});
  chart->SetSelected(group);
  chart->CopyToClipboard(TFlowChart::TCopyScope::kSelection);
  EXPECT_TRUE(chart->GetCanPaste());
  const int step = chart->Grid().MajorWidth();
  for (int n = 1; n <= 2; ++n) {
    chart->PasteFromClipboard();
    ASSERT_EQ(chart->Selection().GetCount(), 1) << "the pasted group, not its members";
    auto* pasted = dynamic_cast<TFlowGroup*>(chart->Selection().GetItem(0));
    ASSERT_NE(pasted, nullptr);
    EXPECT_NE(pasted, group);
    // The n-th paste of one copy lies n major grid steps from the original.
    EXPECT_EQ(pasted->GetBoundsRect().Left, 1440 + n * step);
  }
  // A new copy starts the offsets again.
  chart->SetSelected(a->Group());
  chart->CopyToClipboard(TFlowChart::TCopyScope::kSelection);
  chart->PasteFromClipboard();
  EXPECT_EQ(chart->Selection().GetItem(0)->GetBoundsRect().Left, 1440 + step);
  // An empty diagram copies nothing and leaves the clipboard alone.
  chart->Items().Clear();
  // Text put there beforehand shows that the empty copy does not clear the clipboard, and that
  // text alone does not count as something to paste.
  vcl::Clipboard().SetAsText(u"kept");
  chart->CopyToClipboard(TFlowChart::TCopyScope::kWholeDiagram);
  EXPECT_EQ(vcl::Clipboard().AsText(), u"kept");
  EXPECT_FALSE(chart->GetCanPaste());
}

TEST_F(ChartEdit, ABitmapOnTheClipboardPastesAsAPictureShape) {
  gfx::Bitmap pixels = gfx::ImageSurface(50, 20, gfx::Color(255, 0, 0), 96).ToBitmap();
  vcl::Clipboard().SetBitmap(pixels);
  ASSERT_TRUE(chart->GetCanPaste());
  chart->PasteFromClipboard();
  auto* shape = dynamic_cast<TFlowShape*>(chart->SelectedItem());
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->GetBoundsRect().Width(), 54 * 15);
  EXPECT_EQ(shape->GetBoundsRect().Height(), 24 * 15);
  EXPECT_NE(dynamic_cast<vcl::TPNGObject*>(shape->Picture().Graphic()), nullptr);
}

// The offscreen platform's own clipboard, read back by outside programs.
TEST_F(ChartEdit, ACopyOnTheSystemClipboardReadsBackInOtherPrograms) {
  // A null store makes the clipboard functions use Qt's own clipboard; TearDown still restores the
  // store kept by SetUp.
  vcl::SetClipboardStore(nullptr);
  Shape({1440, 1440, 2880, 2880});
  Shape({4320, 1440, 5760, 2880});
  chart->CopyToClipboard(TFlowChart::TCopyScope::kWholeDiagram);
  // The clipboard owns this object and may drop it when its contents change, so all formats are
  // saved before setImage further down.
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  const std::string folder = lvtest::FreshPath("edit/clipboard") + "/";
  std::filesystem::create_directories(folder);
  auto save = [&](const char* mime, const std::string& name) {
    const QByteArray bytes = data->data(mime);
    EXPECT_FALSE(bytes.isEmpty()) << mime;
    lvtest::WriteAll(folder + name, std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
    return folder + name;
  };
  const std::string xml = save("application/x-lv;name=Flowchart Format", "diagram.xml");
  EXPECT_EQ(lvtest::RunCommand("xmllint --noout " + xml).status, 0);
  const lvtest::CommandResult shapes =
      lvtest::RunCommand("/usr/bin/python3 -c \"import xml.etree.ElementTree as E; print(len(list(E.parse('" + xml +
                         "').getroot().iter('Shape'))))\"");
  // Python's print ends the line, hence the newline after the number of Shape elements.
  EXPECT_EQ(shapes.output, "2\n");
  const std::string png = save("image/png", "picture.png");
  EXPECT_EQ(lvtest::RunCommand("pngcheck " + png).status, 0);
  const std::string wmf = save("image/x-wmf", "picture.wmf");
  EXPECT_EQ(lvtest::RunCommand("wmf2svg -o " + folder + "wmf.svg " + wmf).status, 0);
  const std::string emf = save("image/x-emf", "picture.emf");
  EXPECT_EQ(lvtest::RunCommand("emf2svg-conv -i " + emf + " -o " + folder + "emf.svg").status, 0);
  // The enhanced metafile's frame and drawing reach the diagram's extent (with its shadows)
  // in pixels, the picture's margin on each side: its declared size and the furthest point
  // any path draws.
  const TRect extent = chart->WorkspaceRect(wrExtraSpace | wrFromOrigin);
  // The script gathers each coordinate pair from the path data and prints four whole numbers:
  // declared width, declared height, and the largest x and y.
  const lvtest::CommandResult drawn = lvtest::RunCommand(
      "/usr/bin/python3 -c \"import re, xml.etree.ElementTree as E; r = E.parse('" + folder +
      "emf.svg').getroot(); p = [tuple(map(float, m)) for e in r.iter('{http://www.w3.org/2000/svg}path') for m in "
      "re.findall(r'([-0-9.]+),([-0-9.]+)', e.get('d', ''))]; print(round(float(r.get('width'))), "
      "round(float(r.get('height'))), round(max(x for x, y in p)), round(max(y for x, y in p)))\"");
  int width = 0, height = 0, right = 0, bottom = 0;
  ASSERT_EQ(std::sscanf(drawn.output.c_str(), "%d %d %d %d", &width, &height, &right, &bottom), 4) << drawn.output;
  const int margin = TFlowChart::kPictureMarginPixels;
  // The drawing is shifted by the left and top margin, so its far edge is the extent plus one
  // margin, and the full size adds a second. An extent of 6000 units gives 400 pixels plus the
  // margin for the edge.
  const int wantRight = (extent.Right + margin * 15) / 15, wantBottom = (extent.Bottom + margin * 15) / 15;
  // One pixel of play allows for rounding in the conversion.
  EXPECT_NEAR(width, wantRight + margin, 1);
  EXPECT_NEAR(height, wantBottom + margin, 1);
  EXPECT_NEAR(right, wantRight, 1);
  EXPECT_NEAR(bottom, wantBottom, 1);
  // A picture put there by Qt itself pastes as a picture shape.
  QImage image(30, 10, QImage::Format_ARGB32);
  image.fill(Qt::blue);
  QApplication::clipboard()->setImage(image);
  chart->PasteFromClipboard();
  auto* shape = dynamic_cast<TFlowShape*>(chart->SelectedItem());
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->GetBoundsRect().Width(), 34 * 15);
}

}  // namespace
