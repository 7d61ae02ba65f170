// The Word model driven by the call sequences of the brainstorm export, read back from the
// written package by the outside reader.

#include <gtest/gtest.h>

#include "platform/office/Word.h"
#include "platform/office/WordWriter.h"
#include "platform/office/tests/OfficeTestSupport.h"

namespace {

using office::Document;
using office::Paragraph;
using office::Range;
using officetest::ReadBack;
using Lines = std::vector<std::string>;

// A tree that holds its children by value; std::vector may name the type while it is still
// incomplete. The level is stored, not worked out from the nesting, so it must be set to match: 0
// for the question, 1 for an affinity, one more for each step down.
struct Idea {
  std::u16string caption;
  int level;
  std::vector<Idea> children;
  std::u16string comments;
};

// The central question with two affinities, one of them two levels deep.
const Idea kQuestion{
    u"Why late?",
    0,
    {{u"People", 1, {{u"Training", 2, {{u"Onboarding", 3, {}, u""}}, u"Staff are new\r\nand unsure"}}, u""},
     {u"Process", 1, {{u"Approval", 2, {}, u"Two signatures"}}, u""}},
    u""};

// The export's steps in their order, over the model.
class WordExport {
 public:
  WordExport() : m_application(u"Brainstorm", {lvtest::Scratch(""), office::OpenAfterWriting::kLeaveClosed}) {
    m_application.Activate();
    m_application.SetVisible(-1);
    m_document = m_application.GetDocuments()->Add();
    m_paragraph = m_document->GetParagraphs()->Add();
    m_list = m_application.GetApplication()->GetListGalleries()->Item(3)->GetListTemplates()->Item(5);
  }
  ~WordExport() { m_application.GetNormalTemplate()->SetSaved(1); }

  // The steps go through the range of this one paragraph object. After InsertParagraphAfter it
  // stands on the new paragraph: text set next leaves the line before it as it was, which is why
  // the helpers can share it without passing a position.
  Range* R() { return m_paragraph->GetRange(); }
  void ApplyList() { R()->GetListFormat()->ApplyListTemplate(m_list, true, 2, 1); }
  // The first new paragraph keeps the break out of the text before it, the second gives what
  // follows a paragraph of its own. After a title that makes one line with the break; after an
  // outline, which ends on an empty paragraph, it makes an empty line and then the break.
  void PageBreak() {
    R()->InsertParagraphAfter();
    R()->InsertBreak(office::wdPageBreak);
    R()->InsertParagraphAfter();
  }
  // Word's built-in heading styles are negative numbers going down: level 1 gives -2, level 8
  // gives -9. A level outside 1 to 8, 0 as well as 10, gives Heading 9.
  void HeadingStyle(int level) { R()->SetStyle(level >= 1 && level <= 8 ? -(level + 1) : office::wdStyleHeading9); }
  // Writes the ideas below the given one, not the idea itself, parents before their children. The
  // paragraph added after a heading is where the next one goes, so an outline with ideas ends on
  // an empty paragraph.
  void Outline(const Idea& idea) {
    for (const Idea& child : idea.children) {
      R()->InsertAfter(child.caption);
      HeadingStyle(child.level);
      R()->InsertParagraphAfter();
      Outline(child);
    }
  }
  void Picture() {
    R()->InsertParagraphAfter();
    const office::Picture picture =
        office::PictureAtScreenSize(officetest::TestPicture(0, 0).bytes, office::PictureFormat::kPng, 160, 120);
    EXPECT_NE(m_document->GetInlineShapes()->AddPicture(picture, 0, -1, R()), nullptr);
    R()->InsertParagraphAfter();
  }
  // Walks the tree parents first. started is shared by the whole recursion: the first idea with
  // comments gets a page break, later ones two new paragraphs, which leave one empty line between
  // entries. Ideas without comments write nothing, but their children are still visited: Training
  // comes first here, though the question and People have none.
  void Comments(const Idea& idea, bool& started) {
    if (!idea.comments.empty()) {
      if (started) {
        R()->InsertParagraphAfter();
        R()->InsertParagraphAfter();
      } else {
        PageBreak();
      }
      started = true;
      R()->SetText(idea.caption);
      R()->SetStyle(office::wdStyleNormal);
      R()->GetFont()->SetBold(-1);
      R()->GetFont()->SetUnderline(1);
      R()->InsertParagraphAfter();
      // The formats are turned off on the new, empty paragraph before its text is set, because
      // added text can take over the format in force, as " later" takes bold in the test of styles
      // below.
      R()->GetFont()->SetBold(0);
      R()->GetFont()->SetUnderline(0);
      // A break inside the comments stays in one paragraph: "Staff are new\r\nand unsure" is read
      // back as one line with \n in it.
      R()->SetText(idea.comments);
      R()->SetStyle(office::wdStyleNormal);
    }
    for (const Idea& child : idea.children) Comments(child, started);
  }

  Lines Written(const std::string& name) {
    const std::string path = officetest::WriteToHome(office::WordPackage(*m_document), name);
    officetest::ExpectSoundPackage(path);
    return ReadBack("word", path);
  }

  office::WordApplication m_application;
  Document* m_document = nullptr;
  Paragraph* m_paragraph = nullptr;
  office::ListTemplate* m_list = nullptr;
};

TEST(WordModel, BulletSectionsAfterATitlePageAreHeadingsNumberedByOneContinuedOutline) {
  WordExport e;
  e.R()->SetText(kQuestion.caption);
  // Styles the whole collection. This reaches the title alone, because the document still has one
  // paragraph.
  e.m_document->GetParagraphs()->SetStyle(office::wdStyleTitle);
  // The entire diagram, with its subtitle.
  e.PageBreak();
  e.R()->SetText(kQuestion.caption);
  e.R()->SetStyle(office::wdStyleSubtitle);
  e.R()->InsertParagraphAfter();
  // Applied once, to the empty paragraph that takes the first heading; the headings of the outline
  // after it are numbered by their own levels.
  e.ApplyList();
  e.Outline(kQuestion);
  // Each affinity; a page break only before the first.
  e.PageBreak();
  for (const Idea& affinity : kQuestion.children) {
    e.R()->SetText(affinity.caption);
    e.R()->SetStyle(office::wdStyleHeading1);
    e.ApplyList();
    e.R()->InsertParagraphAfter();
    e.Outline(affinity);
  }
  // The fields are style, number, text, marks, and a break or picture. The second section repeats
  // both affinities and the numbering runs on, so People is 1 and then 3, and its Training 1.1 and
  // then 3.1.
  EXPECT_EQ(e.Written("bullets.docx"), (Lines{
                                           "Title||Why late?||",
                                           "Normal||||break",
                                           "Subtitle||Why late?||",
                                           "Heading1|1|People||",
                                           "Heading2|1.1|Training||",
                                           "Heading3|1.1.1|Onboarding||",
                                           "Heading1|2|Process||",
                                           "Heading2|2.1|Approval||",
                                           "Normal||||",
                                           "Normal||||break",
                                           "Heading1|3|People||",
                                           "Heading2|3.1|Training||",
                                           "Heading3|3.1.1|Onboarding||",
                                           "Heading1|4|Process||",
                                           "Heading2|4.1|Approval||",
                                           "Normal||||",
                                       }));
}

TEST(WordModel, PictureSectionsAndCommentsKeepTheirOrderFormatsAndBreaks) {
  WordExport e;
  // The overview, without a title page.
  e.R()->SetText(kQuestion.caption);
  e.R()->SetStyle(office::wdStyleSubtitle);
  e.Picture();
  // Each affinity.
  e.R()->InsertParagraphAfter();
  e.R()->InsertBreak(office::wdPageBreak);
  e.R()->InsertParagraphAfter();
  e.ApplyList();
  for (const Idea& affinity : kQuestion.children) {
    e.R()->SetText(affinity.caption);
    e.R()->SetStyle(office::wdStyleHeading1);
    e.Picture();
    // Picture already ended on an empty paragraph; one more leaves that one as a blank line after
    // the picture. After the last affinity PageBreak adds another, hence the two empty lines
    // before the comments.
    e.R()->InsertParagraphAfter();
  }
  bool started = false;
  e.Comments(kQuestion, started);
  e.R()->InsertParagraphAfter();
  // The 160 × 120 pixel picture at 96 dpi is 120 × 90 points.
  EXPECT_EQ(e.Written("pictures.docx"), (Lines{
                                            "Subtitle||Why late?||",
                                            "Normal||||picture 120x90",
                                            "Normal||||",
                                            "Normal||||break",
                                            "Heading1|1|People||",
                                            "Normal||||picture 120x90",
                                            "Normal||||",
                                            "Heading1|2|Process||",
                                            "Normal||||picture 120x90",
                                            "Normal||||",
                                            "Normal||||",
                                            "Normal||||break",
                                            "Normal||Training|bu|",
                                            "Normal||Staff are new\\nand unsure||",
                                            "Normal||||",
                                            "Normal||Approval|bu|",
                                            "Normal||Two signatures||",
                                            "Normal||||",
                                        }));
}

// A picture wider or taller than the text column (6.5 x 9 inches on the Letter page) is
// scaled down to fit, keeping its shape; python3-docx, another program's reader, sees it
// inside the column. A small one keeps its size.
TEST(WordModel, APictureLargerThanTheColumnIsScaledToItKeepingItsShape) {
  struct Case {
    // The column is 468 × 648 points, and the tighter side sets the factor. For 756 × 360 it is
    // 468 / 756, which makes 360 into 222.857; for 360 × 1296 it is 648 / 1296 = 0.5, which gives
    // 180 × 648.
    double width, height;                                       // points
    const char* read;                                           // the reader's picture line
    const char* shape;                                          // width over height, as python3-docx reads it
  } const cases[] = {{756, 360, "picture 468x222.857", "2.1"},  // a brainstorm diagram 10.5 inches wide
                     {360, 1296, "picture 180x648", "0.278"},   // a tall one, 18 inches
                     {120, 90, "picture 120x90", "1.333"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.read);
    office::WordApplication application(u"Brainstorm", {lvtest::Scratch(""), office::OpenAfterWriting::kLeaveClosed});
    Document* document = application.GetDocuments()->Add();
    Paragraph* paragraph = document->GetParagraphs()->Add();
    ASSERT_NE(document->GetInlineShapes()->AddPicture(officetest::TestPicture(c.width, c.height), 0, -1,
                                                      paragraph->GetRange()),
              nullptr);
    const std::string path = officetest::WriteToHome(office::WordPackage(*document), "picture.docx");
    EXPECT_EQ(ReadBack("word", path), (Lines{std::string("Normal||||") + c.read}));
    application.GetNormalTemplate()->SetSaved(1);
    if (lvtest::RunCommand("/usr/bin/python3 -c 'import docx'").status != 0)
      return lvtest::ReportMissingTool("python3 with docx (python3-docx)");
    const auto fits = lvtest::RunCommand(
        "/usr/bin/python3 -c \"import docx, sys; s = docx.Document(sys.argv[1]).inline_shapes[0]; "
        "print(s.width <= docx.shared.Inches(6.5) and s.height <= docx.shared.Inches(9), "
        "round(s.width / s.height, 3))\" " +
        lvtest::ShellQuoted(path));
    EXPECT_EQ(fits.output, std::string("True ") + c.shape + "\n");
  }
}

TEST(WordModel, StylesOutsideTheModelAndDeepLevelsFollowTheirValues) {
  WordExport e;
  e.R()->SetText(u"deep");
  e.HeadingStyle(10);  // ten levels down: Heading 9
  e.ApplyList();
  e.R()->InsertParagraphAfter();
  e.R()->InsertAfter(u"kept");
  e.R()->SetStyle(-3);
  e.R()->SetStyle(-64);   // no style of the model: Heading 2 stays
  e.R()->InsertBreak(6);  // not a page break: nothing
  e.R()->GetFont()->SetBold(-1);
  e.R()->InsertAfter(u" later");
  // Outer levels not counted yet show as 0: the first Heading 9 gets eight zeros and a 1, and the
  // Heading 2 after it gets 0.1.
  EXPECT_EQ(e.Written("styles.docx"), (Lines{"Heading9|0.0.0.0.0.0.0.0.1|deep||", "Heading2|0.1|kept later|b|"}));
}

TEST(WordModel, TextIsEscapedAndLosesWhatXmlCannotHold) {
  WordExport e;
  // The literal is split after \xFFFF because d is a hex digit and would be read as part of the
  // escape. \x01, \x0B and \xFFFF are dropped, so c and d meet; \r and \n both come back as a line
  // break within the paragraph.
  e.R()->SetText(
      u"a<b>&\"c\x01\x0B\xFFFF"
      u"d\te\rf\ng");
  EXPECT_EQ(e.Written("escaped.docx"), (Lines{"Normal||a<b>&\"cd\\te\\nf\\ng||"}));
}

TEST(WordModel, FetchesOutsideTheModelAnswerNull) {
  office::WordApplication application(u"unused");
  EXPECT_EQ(application.GetListGalleries()->Item(1), nullptr);
  EXPECT_EQ(application.GetListGalleries()->Item(3)->GetListTemplates()->Item(4), nullptr);
  EXPECT_EQ(application.GetDocuments()->Item(1), nullptr);
  Document* document = application.GetDocuments()->Add();
  EXPECT_EQ(application.GetDocuments()->Item(1), document);
  office::InlineShapes* shapes = document->GetInlineShapes();
  Range* range = document->GetParagraphs()->Add()->GetRange();
  // Refused are a linked picture, one with no width, one with nothing in it, and one 1e9 points
  // wide.
  EXPECT_EQ(shapes->AddPicture(officetest::TestPicture(10, 10), /*linkToFile=*/-1, -1, range), nullptr);
  EXPECT_EQ(shapes->AddPicture(officetest::TestPicture(0, 10), 0, -1, range), nullptr);
  EXPECT_EQ(shapes->AddPicture(office::Picture{}, 0, -1, range), nullptr);
  EXPECT_EQ(shapes->AddPicture(officetest::TestPicture(1e9, 10), 0, -1, range), nullptr);
  // A later Add appends a paragraph; the first gives the one a new document holds.
  document->GetParagraphs()->Add();
  EXPECT_EQ(document->GetParagraphs()->Count(), 2);
  EXPECT_TRUE(office::IsWordAvailable());
}

}  // namespace
