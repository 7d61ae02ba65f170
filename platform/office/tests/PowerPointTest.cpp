// The PowerPoint model driven by the call sequences of the brainstorm and the slide
// exports, read back from the written package by the outside reader; then the text and
// shape rules on their own.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/office/PowerPoint.h"
#include "platform/office/PowerPointWriter.h"
#include "platform/office/tests/OfficeTestSupport.h"

namespace {

using office::Shape;
using office::Slide;
using office::TextRange;
using officetest::ReadBack;
using Lines = std::vector<std::string>;

// Goes through the text frame without a check, so it is for shapes that hold text: a picture's
// GetTextFrame is null.
TextRange* TextOf(Shape* shape) { return shape->GetTextFrame()->GetTextRange(); }

// Holds one application with one presentation and offers the export's steps on it. The two
// pointers come from the application's model and are not deleted here, so a test must not use them
// once the fixture object is gone.
class PowerPointExport {
 public:
  PowerPointExport() : m_application(u"Slides", {lvtest::Scratch(""), office::OpenAfterWriting::kLeaveClosed}) {
    m_application.Activate();
    m_application.SetVisible(office::msoTrue);
    m_slides = m_application.GetPresentations()->Add(office::msoTrue)->GetSlides();
    m_presentation = m_application.GetPresentations()->Item(1);
  }

  Slide* Add(int layout) { return m_slides->Add(m_slides->Count() + 1, layout); }

  // One notes entry: the caption bold and underlined at level 1, the comments plain at 2.
  static void NotesEntry(Slide* slide, const std::u16string& caption, const std::u16string& comments) {
    // Item(2) of the notes page is the placeholder for the notes' text. notes covers that whole
    // text and grows with the insertions, while InsertAfter returns a range of just the new piece,
    // so the format and level set on range leave earlier entries alone.
    TextRange* notes = TextOf(slide->GetNotesPage()->GetShapes()->GetPlaceholders()->Item(2));
    // An empty caption would give the range nothing to format, so a line break stands in for it.
    // With the break added below, the entry starts with two empty paragraphs, the first at level 1
    // with bold and underline, the second at level 2.
    TextRange* range = notes->InsertAfter(caption.empty() ? u"\r\n" : caption);
    range->GetFont()->SetBold(office::msoTrue);
    range->GetFont()->SetUnderline(office::msoTrue);
    range->SetIndentLevel(1);
    notes->InsertAfter(u"\r\n");
    range = notes->InsertAfter(comments);
    range->GetFont()->SetBold(office::msoFalse);
    range->GetFont()->SetUnderline(office::msoFalse);
    range->SetIndentLevel(2);
    // Two breaks close the entry: the first ends the last comment line, the second leaves an empty
    // paragraph between this entry and the next.
    notes->InsertAfter(u"\r\n\r\n");
  }

  // The picture in the slide's content placeholder: centred at its own size when it fits,
  // else fitted against 4:3; then the placeholder goes.
  static void PlacePicture(Slide* slide, Shape* placeholder, const office::Picture& picture) {
    const float pw = placeholder->GetWidth(), ph = placeholder->GetHeight();
    const float pt = placeholder->GetTop(), pl = placeholder->GetLeft();
    const int w = static_cast<int>(picture.widthPoints), h = static_cast<int>(picture.heightPoints);
    office::Shapes* shapes = slide->GetShapes();
    if (w >= pw || h >= ph) {
      Shape* shape = shapes->AddPicture(picture, 0, -1, pl, pt, pw, ph);
      ASSERT_NE(shape, nullptr);
      // Factor 1 relative to the original size undoes the stretch to the placeholder's frame, so W
      // and H below are the picture's own size and give its true proportions.
      shape->ScaleWidth(1.0f, office::msoTrue, office::msoScaleFromTopLeft);
      shape->ScaleHeight(1.0f, office::msoTrue, office::msoScaleFromTopLeft);
      const float W = shape->GetWidth(), H = shape->GetHeight();
      // Wider than 4:3 takes the full width and is centred vertically, the rest takes the full
      // height and is centred horizontally. 800 × 300 gives 2400 > 1200: width 648, height 648 *
      // 300 / 800 = 243. 800 × 600 gives 2400 on both sides, so it goes by height.
      if (W * 3 > H * 4) {
        shape->SetWidth(pw);
        shape->SetHeight(pw * H / W);
        shape->SetTop(pt + (ph - shape->GetHeight()) / 2);
      } else {
        shape->SetHeight(ph);
        shape->SetWidth(ph * W / H);
        shape->SetLeft(pl + (pw - shape->GetWidth()) / 2);
      }
    } else {
      // w / 2 and h / 2 divide whole numbers, and trunc drops any fraction from the placeholder's
      // half, so the offset is in whole points: 324 - 100 = 224 puts a picture 200 wide at 36 +
      // 224 = 260.
      const float left = pl + std::trunc(pw / 2 - w / 2), top = pt + std::trunc(ph / 2 - h / 2);
      ASSERT_NE(shapes->AddPicture(picture, 0, -1, left, top, static_cast<float>(w), static_cast<float>(h)), nullptr);
    }
    // A failed ASSERT above returns from this function alone: the placeholder then stays, and the
    // calling test goes on with the failure recorded.
    placeholder->Delete();
  }

  Lines Written(const std::string& name) {
    const std::string path = officetest::WriteToHome(office::PresentationPackage(*m_presentation), name);
    officetest::ExpectSoundPackage(path);
    return ReadBack("slides", path);
  }

  office::PowerPointApplication m_application;
  office::Slides* m_slides = nullptr;
  office::Presentation* m_presentation = nullptr;
};

TEST(PowerPointModel, TitleAndBulletSlidesWithNotesKeepLevelsAndFormats) {
  PowerPointExport e;
  Slide* title = e.m_slides->Add(1, office::ppLayoutTitle);
  TextOf(title->GetShapes()->GetTitle())->SetText(u"Late deliveries");
  TextOf(title->GetShapes()->GetPlaceholders()->Item(2))->SetText(u"Why late?");

  // One affinity's slide: levels one less than the ideas' (2 and 3).
  Slide* people = e.Add(office::ppLayoutText);
  TextOf(people->GetShapes()->GetPlaceholders()->Item(1))->SetText(u"People");
  TextRange* body = TextOf(people->GetShapes()->GetPlaceholders()->Item(2));
  // The range ends with its paragraph mark and does not touch the empty paragraph after it. So
  // level 2 for Onboarding leaves Training at 1, and the closing empty paragraph is at level 1
  // too.
  body->InsertAfter(u"Training\r\n")->SetIndentLevel(1);
  body->InsertAfter(u"Onboarding\r\n")->SetIndentLevel(2);
  PowerPointExport::NotesEntry(people, u"Training", u"Staff are new\r\nand unsure");
  PowerPointExport::NotesEntry(people, u"", u"Unnamed");

  // A shape's line gives its kind, then left, top, width and height in points; a text line gives
  // the level, the text and, after ^, b for bold and u for underlined.
  EXPECT_EQ(e.Written("bullets.pptx"), (Lines{
                                           "slide 1 title",
                                           "  ctrTitle 54 168 612 116",
                                           "    1: Late deliveries",
                                           "  subTitle 108 306 504 138",
                                           "    1: Why late?",
                                           "slide 2 tx",
                                           "  title 36 22 648 90",
                                           "    1: People",
                                           "  body 36 126 648 378",
                                           "    1: Training",
                                           "    2: Onboarding",
                                           "    1: ",
                                           "  notes",
                                           "    1: Training^bu",
                                           "    2: Staff are new",
                                           "    2: and unsure",
                                           "    2: ",
                                           "    1: ^bu",  // the empty caption: a bold, underlined empty line
                                           "    2: ",
                                           "    2: Unnamed",
                                           "    2: ",
                                           "    2: ",
                                       }));
}

// A title slide's subtitle is no list: its paragraphs say so, or a reader shows the body
// list's bullet before it. The body keeps its bullets.
TEST(PowerPointModel, TheSubtitleShowsNoBullet) {
  PowerPointExport e;
  Slide* title = e.m_slides->Add(1, office::ppLayoutTitle);
  TextOf(title->GetShapes()->GetTitle())->SetText(u"Late deliveries");
  TextOf(title->GetShapes()->GetPlaceholders()->Item(2))->SetText(u"Why late?");
  Slide* list = e.Add(office::ppLayoutText);
  TextOf(list->GetShapes()->GetPlaceholders()->Item(2))->SetText(u"Training");
  const std::string path = officetest::WriteToHome(office::PresentationPackage(*e.m_presentation), "subtitle.pptx");
  if (!lvtest::RequireTool("python3")) return;
  // Reads the slides' XML directly, since the reader's lines say nothing of bullets. For a shape
  // it prints the placeholder type and whether its paragraphs all carry buNone. Python's all() is
  // True for an empty list, so the False for the second slide's title, which was given no text,
  // also shows that a paragraph is there.
  const std::string script =
      "import sys, zipfile, xml.etree.ElementTree as T\n"
      "a = '{http://schemas.openxmlformats.org/drawingml/2006/main}'\n"
      "p = '{http://schemas.openxmlformats.org/presentationml/2006/main}'\n"
      "z = zipfile.ZipFile(sys.argv[1])\n"
      "for n in ('ppt/slides/slide1.xml', 'ppt/slides/slide2.xml'):\n"
      "  for sp in T.fromstring(z.read(n)).iter(p + 'sp'):\n"
      "    ph = sp.find('.//' + p + 'ph')\n"
      "    paras = sp.findall('.//' + a + 'p')\n"
      "    print(ph.get('type', 'obj'), all(q.find(a + 'pPr/' + a + 'buNone') is not None for q in paras))\n";
  EXPECT_EQ(lvtest::RunTool("/usr/bin/python3 -c " + lvtest::ShellQuoted(script) + " " + lvtest::ShellQuoted(path)),
            "ctrTitle False\nsubTitle True\ntitle False\nbody False\n");
}

TEST(PowerPointModel, PicturesAreCentredOrFittedAgainstFourToThreeInTheirPlaceholders) {
  PowerPointExport e;
  struct Row {
    std::u16string title;  // none: the large object layout
    double width, height;
  };
  // The ways through PlacePicture: own size, fitted by width, fitted by height, and exactly 4:3,
  // which goes by height. Row 3 gets width 378 * 300 / 600 = 189 and left 36 + (648 - 189) / 2 =
  // 265.5; row 2, in a frame with top 54 and height 432, gets top 54 + (432 - 243) / 2 = 148.5.
  const Row rows[] = {{u"Plan", 200, 100}, {u"", 800, 300}, {u"Do", 300, 600}, {u"", 800, 600}};
  for (const Row& row : rows) {
    Slide* slide = e.Add(row.title.empty() ? office::ppLayoutLargeObject : office::ppLayoutObject);
    if (!row.title.empty()) TextOf(slide->GetShapes()->GetTitle())->SetText(row.title);
    Shape* content = slide->GetShapes()->GetPlaceholders()->Item(row.title.empty() ? 1 : 2);
    PowerPointExport::PlacePicture(slide, content, officetest::TestPicture(row.width, row.height));
  }
  EXPECT_EQ(e.Written("pictures.pptx"), (Lines{
                                            "slide 1 obj",
                                            "  title 36 22 648 90",
                                            "    1: Plan",
                                            "  picture 260 265 200 100",
                                            "slide 2 objOnly",
                                            "  picture 36 148.5 648 243",
                                            "slide 3 obj",
                                            "  title 36 22 648 90",
                                            "    1: Do",
                                            "  picture 265.5 126 189 378",
                                            "slide 4 objOnly",
                                            "  picture 72 54 576 432",
                                        }));
}

TEST(PowerPointModel, TextRangesFollowTheirTextAndTouchWholeParagraphs) {
  office::TextFrame frame;
  TextRange* whole = frame.GetTextRange();
  // A \r\n pair, a lone \r and a lone \n each end one paragraph, so three breaks make four
  // paragraphs.
  whole->SetText(u"one\r\ntwo\rthree\nfour");
  EXPECT_EQ(frame.Paragraphs().size(), 4u);
  whole->SetText(u"one");
  TextRange* second = whole->InsertAfter(u" two");
  TextRange* third = whole->InsertAfter(u" three\r\nfour");
  third->SetIndentLevel(3);  // both paragraphs it touches
  // The text was "one two three\rfour" with the third range starting at 7; the new piece makes it
  // start at 6, behind "one 2\r". Its own text is unchanged, so a range is adjusted when text
  // before it is replaced.
  second->SetText(u" 2\r");  // a paragraph more before the third range, which moves
  EXPECT_EQ(third->GetText(), u" three\rfour");
  third->GetFont()->SetBold(office::msoTrue);
  second->SetIndentLevel(0);  // outside 1..5: nothing
  whole->SetIndentLevel(6);
  const std::vector<office::TextParagraph> paragraphs = frame.Paragraphs();
  ASSERT_EQ(paragraphs.size(), 3u);
  EXPECT_EQ(paragraphs[0].level, 3);  // " 2" joined the first paragraph, which the range touched
  EXPECT_EQ(paragraphs[1].level, 3);
  EXPECT_EQ(paragraphs[2].level, 3);
  // Bold was set on exactly " three\rfour", which begins at a paragraph's start, so that paragraph
  // is one run and the replaced text before it stays plain.
  ASSERT_EQ(paragraphs[1].runs.size(), 1u);
  EXPECT_EQ(paragraphs[1].runs[0].first, u" three");
  EXPECT_TRUE(paragraphs[1].runs[0].second.bold);
  EXPECT_EQ(paragraphs[0].runs[0].first, u"one 2");
  EXPECT_FALSE(paragraphs[0].runs[0].second.bold);
  EXPECT_EQ(whole->GetText(), u"one 2\r three\rfour");
}

TEST(PowerPointModel, FetchesThatCannotBeMadeAnswerNull) {
  // Positions run from 1 to Count() + 1, so an empty collection takes 1 and refuses 0 and 2.
  office::Slides slides;
  EXPECT_EQ(slides.Add(0, office::ppLayoutTitle), nullptr);
  EXPECT_EQ(slides.Add(2, office::ppLayoutTitle), nullptr);
  EXPECT_EQ(slides.Add(1, 3), nullptr);
  Slide* slide = slides.Add(1, office::ppLayoutLargeObject);
  ASSERT_NE(slide, nullptr);
  office::Shapes* shapes = slide->GetShapes();
  EXPECT_EQ(shapes->GetTitle(), nullptr);
  EXPECT_EQ(shapes->GetPlaceholders()->Item(2), nullptr);
  EXPECT_EQ(shapes->AddPicture(officetest::TestPicture(10, 10), office::msoTrue, -1, 0, 0, 10, 10), nullptr);
  EXPECT_EQ(shapes->AddPicture(officetest::TestPicture(10, 10), 0, -1, NAN, 0, 10, 10), nullptr);
  Shape* picture = shapes->AddPicture(officetest::TestPicture(10, 10), 0, -1, 0, 0, 10, 10);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetTextFrame(), nullptr);

  // A new slide before it; deleting a placeholder renumbers the ones after it.
  Slide* first = slides.Add(1, office::ppLayoutObject);
  // The pointer survives an insertion before it; the slide's number moves from 1 to 2.
  EXPECT_EQ(slides.Item(2), slide);
  Shape* object = first->GetShapes()->GetPlaceholders()->Item(2);
  first->GetShapes()->GetTitle()->Delete();
  EXPECT_EQ(first->GetShapes()->GetTitle(), nullptr);
  EXPECT_EQ(first->GetShapes()->GetPlaceholders()->Item(1), object);
  EXPECT_EQ(first->GetShapes()->Count(), 1);
  EXPECT_TRUE(office::IsPowerPointAvailable());
}

TEST(PowerPointModel, ScalingKeepsTheOriginItIsGiven) {
  office::Shapes shapes;
  struct Row {
    int relative, origin;
    // Left, top, width and height. The frame's centre is (10 + 100, 20 + 100) = (110, 120), so
    // from the middle 100 × 50 lands at (110 - 50, 120 - 25) = (60, 95); the bottom right corner
    // (210, 220) gives (110, 170).
    office::ShapeGeometry expected;
  };
  // A 100 × 50 picture placed at (10, 20) with 200 × 200.
  const Row rows[] = {
      {office::msoTrue, office::msoScaleFromTopLeft, {10, 20, 100, 50}},
      {office::msoTrue, office::msoScaleFromMiddle, {60, 95, 100, 50}},
      {office::msoTrue, office::msoScaleFromBottomRight, {110, 170, 100, 50}},
      {office::msoFalse, office::msoScaleFromTopLeft, {10, 20, 100, 100}},  // half the present size
  };
  for (const Row& row : rows) {
    Shape* shape = shapes.AddPicture(officetest::TestPicture(100, 50), 0, -1, 10, 20, 200, 200);
    // Relative to the original, 1 means the picture's own 100 × 50; otherwise 0.5 means half the
    // 200 × 200 frame.
    const float factor = row.relative == office::msoTrue ? 1.0f : 0.5f;
    shape->ScaleWidth(factor, row.relative, row.origin);
    shape->ScaleHeight(factor, row.relative, row.origin);
    shape->ScaleHeight(NAN, row.relative, row.origin);  // changes nothing
    const office::ShapeGeometry& g = shape->Geometry();
    EXPECT_EQ((std::vector<double>{g.left, g.top, g.width, g.height}),
              (std::vector<double>{row.expected.left, row.expected.top, row.expected.width, row.expected.height}))
        << row.relative << " " << row.origin;
  }
}

}  // namespace
