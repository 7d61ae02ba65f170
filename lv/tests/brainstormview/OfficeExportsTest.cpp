// The brainstorm view's Word and PowerPoint exports, read back from the written .docx and
// .pptx files by the outside reader (python3's zipfile and xml.etree): per paragraph its
// style, number, text, format and objects; per slide its layout, shapes with their
// rectangles, bullet levels and notes. The expected tables follow the export's steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "lv/brainstormview/ExportOptionsDialogs.h"
#include "lv/brainstormview/PowerpointExporter.h"
#include "lv/tests/brainstormview/BrainstormViewFixture.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/base/Folders.h"
#include "platform/base/Launch.h"
#include "platform/office/PowerPoint.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "testkit/TestFiles.h"

using namespace vcl;
using namespace vcltest;

namespace {

using Lines = std::vector<std::string>;

Lines LinesOf(const std::string& text) {
  Lines lines;
  std::string line;
  for (char c : text) {
    if (c != '\n') {
      line += c;
      continue;
    }
    lines.push_back(line);
    line.clear();
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

Lines ReadBack(const std::string& command, const std::string& path) {
  return LinesOf(lvtest::RunTool("python3 " + lvtest::SourceFile("platform/office/tests/data/office_reader.py") + " " +
                                 command + " " + lvtest::ShellQuoted(path)));
}

// The options a test ticks in the dialog, by the boxes' names, and the layout.
struct TOptions {
  std::vector<const char16_t*> checked;
  const char16_t* layout;
};

}  // namespace

// Effect: People (Training (Manuals), Shifts), Methods (Checklist), Training collapsed;
// People, Training and Manuals carry comments.
class OfficeExportsTest : public BrainstormViewTest {
 protected:
  void SetUp() override {
    BrainstormViewTest::SetUp();
    previousLauncher = platform::SetLauncherForTesting([this](const std::vector<std::string>& argv) {
      opened.push_back(argv.back());
      return true;
    });
    documents = platform::DocumentsFolder();
    shown->SetName(u"Causes");
    shown->GetPropertyMap()->SetValue(u"\\Layout\\Type", u"0");
    view = MakeBrainstormView();
    cq = Idea(u"Effect", nullptr, CIdea::itCentralQuestion);
    people = Idea(u"People", cq, CIdea::itAffinity);
    people->SetComments(u"Staff are new");
    training = Idea(u"Training", people);
    training->SetComments(u"Two days\r\nat most");
    manuals = Idea(u"Manuals", training);
    manuals->SetComments(u"Out of date");
    Idea(u"Shifts", people);
    methods = Idea(u"Methods", cq, CIdea::itAffinity);
    CIdea* checklist = Idea(u"Checklist", methods);
    // Eight levels more below Checklist, collapsed.
    CIdea* deeper = checklist;
    for (int level = 3; level <= 10; ++level)
      deeper = Idea(platform::FromUtf8("L" + std::to_string(level)).c_str(), deeper);
    view->AddIdeaNode(nullptr, cq, EPlace::kAfter, nullptr);
    view->CollapseNode(view->FindIdeaNode(checklist));
    view->CollapseNode(view->FindIdeaNode(training));
    view->LayoutDiagram();
  }
  void TearDown() override {
    platform::SetLauncherForTesting(previousLauncher);
    BrainstormViewTest::TearDown();
  }
  // Answers the dialog with exactly these boxes ticked and the layout chosen, then OK.
  void ExpectOptions(const char16_t* dialog, const TOptions& options) {
    ExpectModal(dialog, [options](TCustomForm& form) {
      Choose(Find<TComboBox>(form, u"cbLayoutType"), options.layout);
      for (const char16_t* name : {u"xbTitlePage", u"xbCQTitleSlide", u"xbAffinityOverview", u"xbEntireDiagram",
                                   u"xbEachAffinity", u"xbComments", u"xbNotes"})
        if (auto* box = dynamic_cast<TCheckBox*>(form.FindComponent(name))) Check(*box, false);
      for (const char16_t* name : options.checked) {
        Application->DoIdle();
        Check(Find<TCheckBox>(form, name));
      }
      Click(Find<TButton>(form, u"btnOk"));
      EXPECT_TRUE(TryCloseModal(form));
    });
  }
  std::string ExportWord(const TOptions& options) {
    ExpectOptions(u"ExportToWordDialog", options);
    view->OnExportToWordClick(nullptr);
    return Written("Causes.docx");
  }
  std::string ExportSlides(const TOptions& options) {
    ExpectOptions(u"ExportToPowerPointDialog", options);
    view->OnExportToPowerPointClick(nullptr);
    return Written("Causes.pptx");
  }
  // The file the export wrote and opened; removed from the documents folder so the next
  // export takes the same name.
  std::string Written(const std::string& name) {
    const std::string path = documents + name;
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_EQ(opened.empty() ? std::string() : opened.back(), path);
    const std::string kept = lvtest::FreshFolder("exports-" + std::to_string(++exports)) + name;
    std::filesystem::rename(path, kept);
    EXPECT_EQ(ReadBack("check", kept), Lines{"ok"});
    return kept;
  }

  platform::Launcher previousLauncher;
  std::vector<std::string> opened;
  int exports = 0;
  std::string documents;
  TBrainstormView* view = nullptr;
  CIdea *cq, *people, *training, *manuals, *methods;
};

// Title page, entire diagram as shown and the comments of the visible ideas, as an
// outline: a page break before the outline and before the comments; hidden ideas
// (Manuals, L3 and deeper) are left out.
TEST_F(OfficeExportsTest, WordBulletsWithTitlePageOutlineAndComments) {
  const Lines expected = {
      "Title||Effect||",  // the document has no title: the central question's caption
      "Normal||||break",
      "Subtitle||Effect||",
      "Heading1|1|People||",
      "Heading2|1.1|Training||",
      "Heading2|1.2|Shifts||",
      "Heading1|2|Methods||",
      "Heading2|2.1|Checklist||",
      "Normal||||",
      "Normal||||break",
      "Normal||People|bu|",
      "Normal||Staff are new||",
      "Normal||||",
      "Normal||Training|bu|",
      "Normal||Two days\\nat most||",
      "Normal||||",
  };
  EXPECT_EQ(ReadBack("word", ExportWord({{u"xbTitlePage", u"xbEntireDiagram", u"xbComments"}, u"Bullets"})), expected);
}

// Each affinity alone, expanded: no page break before the first; affinities are Heading 1,
// their ideas Heading 2 and deeper, numbered by the outline; ten levels down is Heading 9.
TEST_F(OfficeExportsTest, WordBulletsOfEachAffinityExpanded) {
  const Lines expected = {
      "Heading1|1|People||",
      "Heading2|1.1|Training||",
      "Heading3|1.1.1|Manuals||",
      "Heading2|1.2|Shifts||",
      "Heading1|2|Methods||",
      "Heading2|2.1|Checklist||",
      "Heading3|2.1.1|L3||",
      "Heading4|2.1.1.1|L4||",
      "Heading5|2.1.1.1.1|L5||",
      "Heading6|2.1.1.1.1.1|L6||",
      "Heading7|2.1.1.1.1.1.1|L7||",
      "Heading8|2.1.1.1.1.1.1.1|L8||",
      "Heading9|2.1.1.1.1.1.1.1.1|L9||",
      "Heading9|2.1.1.1.1.1.1.1.2|L10||",
      "Normal||||",
  };
  EXPECT_EQ(ReadBack("word", ExportWord({{u"xbEachAffinity", u"xbAffinityCollapsed"}, u"Bullets"})), expected);
  EXPECT_EQ(view->Options().layoutType, blFishbone) << "Bullets leaves the layout alone";
}

// Pictures: the overview after the title page (its caption after the page break), each
// affinity as a numbered heading with its picture, then every idea's comments.
TEST_F(OfficeExportsTest, WordPicturesWithAllComments) {
  const std::string path = ExportWord(
      {{u"xbTitlePage", u"xbAffinityOverview", u"xbEachAffinity", u"xbComments", u"xbCommentsCollapsed"}, u"Fishbone"});
  const Lines lines = ReadBack("word", path);
  // python-docx reads the subtitle as its text alone, on a page of its own.
  const std::string subtitle =
      "import sys, docx\n"
      "p = docx.Document(sys.argv[1]).paragraphs[1]\n"
      "print(p.style.name, repr(p.text), p.paragraph_format.page_break_before)\n";
  EXPECT_EQ(lvtest::RunTool("/usr/bin/python3 -c " + lvtest::ShellQuoted(subtitle) + " " + lvtest::ShellQuoted(path)),
            "Subtitle 'Effect' True\n");
  std::vector<std::string> shape;
  for (const std::string& line : lines)
    shape.push_back(line.find("|picture ") != std::string::npos ? "Normal||||picture" : line);
  const Lines expected = {
      "Title||Effect||",
      "Subtitle||Effect||break before",
      "Normal||||picture",
      "Normal||||",
      "Normal||||break",
      "Heading1|1|People||",
      "Normal||||picture",
      "Normal||||",
      "Heading1|2|Methods||",
      "Normal||||picture",
      "Normal||||",
      "Normal||||",
      "Normal||||break",
      "Normal||People|bu|",
      "Normal||Staff are new||",
      "Normal||||",
      "Normal||Training|bu|",
      "Normal||Two days\\nat most||",
      "Normal||||",
      "Normal||Manuals|bu|",
      "Normal||Out of date||",
      "Normal||||",
  };
  EXPECT_EQ(shape, expected);
  // The overview shows the central question and the two affinities only: the smallest.
  EXPECT_NE(lines[2], lines[6]);
}

// A view without automatic layout exported with "Tree" stays a tree.
TEST_F(OfficeExportsTest, ATreeExportOfAFreeLayoutLeavesTheTree) {
  CBrainstormDocument free;
  free.GetPropertyMap()->SetValue(u"\\Layout\\Type", u"2");
  free.SetName(u"Causes");
  TBrainstormView* freeView = MakeBrainstormView(&free);
  auto* question = new CIdea(&free);
  question->SetCaption(u"Why");
  question->SetType(CIdea::itCentralQuestion);
  freeView->AddIdeaNode(nullptr, question, EPlace::kAfter, nullptr);
  ExpectOptions(u"ExportToWordDialog", {{u"xbEntireDiagram"}, u"Tree"});
  freeView->OnExportToWordClick(nullptr);
  Written("Causes.docx");
  EXPECT_EQ(freeView->Options().layoutType, blTree);
  EXPECT_EQ(std::u16string(free.GetPropertyMap()->FindValue(u"\\Layout\\Type")), u"1");
}

TEST_F(OfficeExportsTest, WordWithNothingCheckedOpensAnEmptyDocument) {
  EXPECT_EQ(ReadBack("word", ExportWord({{}, u"Fishbone"})), Lines{"Normal||||"});
}

// Title slide, overview and each affinity as pictures with speaker notes: every picture
// smaller than the object placeholder (36, 126, 648, 378) is centred in it at its size.
TEST_F(OfficeExportsTest, PowerPointPicturesWithNotes) {
  const Lines lines = ReadBack(
      "slides", ExportSlides({{u"xbCQTitleSlide", u"xbAffinityOverview", u"xbEachAffinity", u"xbNotes"}, u"Fishbone"}));
  Lines shape;
  for (const std::string& line : lines) {
    if (line.rfind("  picture ", 0) != 0) {
      shape.push_back(line);
      continue;
    }
    double left, top, width, height;
    ASSERT_EQ(std::sscanf(line.c_str(), "  picture %lf %lf %lf %lf", &left, &top, &width, &height), 4) << line;
    EXPECT_EQ(left, 36 + std::trunc(324 - static_cast<int>(width) / 2)) << line;
    EXPECT_EQ(top, 126 + std::trunc(189 - static_cast<int>(height) / 2)) << line;
    shape.push_back("  picture");
  }
  const Lines expected = {
      "slide 1 title",
      "  ctrTitle 54 168 612 116",
      "    1: Effect",
      "  subTitle 108 306 504 138",
      "    1: ",
      "slide 2 obj",
      "  title 36 22 648 90",
      "    1: Effect",
      "  picture",
      "  notes",
      "    1: People^bu",
      "    2: Staff are new",
      "    2: ",
      "    2: ",
      "slide 3 obj",
      "  title 36 22 648 90",
      "    1: People",
      "  picture",
      "  notes",
      "    1: People^bu",
      "    2: Staff are new",
      "    2: ",
      "    1: Training^bu",
      "    2: Two days",
      "    2: at most",
      "    2: ",
      "    2: ",
      "slide 4 obj",
      "  title 36 22 648 90",
      "    1: Methods",
      "  picture",
  };
  EXPECT_EQ(shape, expected);
  EXPECT_EQ(view->Options().layoutType, blFishbone);
}

// Bullets of the overview (direct children, no level set) and of each affinity expanded
// (levels one less below the affinity, at most 5).
TEST_F(OfficeExportsTest, PowerPointBulletsOfEachAffinity) {
  const Lines expected = {
      "slide 1 tx",
      "  title 36 22 648 90",
      "    1: Effect",
      "  body 36 126 648 378",
      "    1: People",
      "    1: Methods",
      "    1: ",
      "slide 2 tx",
      "  title 36 22 648 90",
      "    1: People",
      "  body 36 126 648 378",
      "    1: Training",
      "    2: Manuals",
      "    1: Shifts",
      "    1: ",
      "slide 3 tx",
      "  title 36 22 648 90",
      "    1: Methods",
      "  body 36 126 648 378",
      "    1: Checklist",
      "    2: L3",
      "    3: L4",
      "    4: L5",
      "    5: L6",
      "    5: L7",
      "    5: L8",
      "    5: L9",
      "    5: L10",
      "    1: ",
  };
  EXPECT_EQ(ReadBack("slides",
                     ExportSlides({{u"xbAffinityOverview", u"xbEachAffinity", u"xbAffinityCollapsed"}, u"Bullets"})),
            expected);
}

// A speaker note of an idea with comments and no caption starts with a bold, underlined
// empty line.
TEST_F(OfficeExportsTest, ANoteWithoutCaptionStartsWithAnEmptyBoldLine) {
  people->SetCaption(u"");
  view->UpdateNodeFromIdea(view->FindIdeaNode(people), people);
  const Lines lines = ReadBack("slides", ExportSlides({{u"xbAffinityOverview", u"xbNotes"}, u"Bullets"}));
  const auto notes = std::find(lines.begin(), lines.end(), "  notes");
  ASSERT_NE(notes, lines.end());
  EXPECT_EQ(Lines(notes + 1, notes + 4), (Lines{"    1: ^bu", "    1: ", "    2: Staff are new"}));
}

TEST_F(OfficeExportsTest, TheCommandsFollowTheValuesTheMainWindowSets) {
  CEventHandler& router = CEventHandler::Instance();
  auto* list = New<TActionList>(main);
  std::vector<TAction*> actions;
  for (int id : {204, 205}) {
    auto* action = new TAction(list);
    action->SetActionList(list);
    router.AddItem(id, action, 0);
    actions.push_back(action);
  }
  for (int value : {1, 0}) {
    router.SetValue(204, value);
    router.SetValue(205, value);
    view->OnUpdateCommands();
    for (TAction* action : actions) EXPECT_EQ(action->Enabled(), value != 0);
  }
}

TEST_F(OfficeExportsTest, CancelExportsNothing) {
  ExpectModalResult(u"ExportToWordDialog", mrCancel);
  view->OnExportToWordClick(nullptr);
  ExpectModalResult(u"ExportToPowerPointDialog", mrCancel);
  view->OnExportToPowerPointClick(nullptr);
  EXPECT_FALSE(std::filesystem::exists(documents + "Causes.docx"));
  EXPECT_FALSE(std::filesystem::exists(documents + "Causes.pptx"));
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(Key(u"\\Export\\Word\\TitlePage"), u"1") << "the defaults stay";
}

// A picture larger than the placeholder: reset to its own size, then fitted by the 4:3
// rule; the side not fitted keeps its edge.
TEST(PowerPointFitTest, APictureIsFittedByTheFourToThreeRule) {
  struct TCase {
    double width, height;  // the picture's own size
    float left, top, fittedWidth, fittedHeight;
  } const cases[] = {
      {800, 300, 36, 126 + 94.5f, 648, 243},  // wider than 4:3: the width fits
      {800, 600, 36 + 36, 126, 576, 432},     // exactly 4:3 counts as not wider: the height fits
      {300, 900, 36 + 252, 126, 144, 432},
  };
  for (const TCase& c : cases) {
    office::Slides slides;
    office::Slide& slide = *slides.Add(1, office::ppLayoutObject);
    const office::Picture picture{"png", office::PictureFormat::kPng, c.width, c.height};
    office::Shape* shape = slide.GetShapes()->AddPicture(picture, 0, -1, 36, 126, 648, 432);
    ASSERT_NE(shape, nullptr);
    FitPicture(*shape, 36, 126, 648, 432);
    EXPECT_FLOAT_EQ(shape->GetLeft(), c.left) << c.width;
    EXPECT_FLOAT_EQ(shape->GetTop(), c.top) << c.width;
    EXPECT_FLOAT_EQ(shape->GetWidth(), c.fittedWidth) << c.width;
    EXPECT_FLOAT_EQ(shape->GetHeight(), c.fittedHeight) << c.width;
  }
}
