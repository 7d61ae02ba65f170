// Conditional formats of form controls: reading the stored list (with a count from the
// page that must not drive the reading), parsing one format, and the fill-out pass that
// captures the default look, applies the first rule that holds and puts the look back.

#include <gtest/gtest.h>

#include <string>

#include "core/forms/FormCondFormatProxy.h"
#include "core/forms/FormDoc.h"
#include "core/project/ProjectDocument.h"
#include "lv/htmlview/CondFormats.h"
#include "lv/tests/formview/FormViewTestKit.h"

namespace {

using formviewtest::AttrOf;
using formviewtest::N;
using formviewtest::Page;
using formviewtest::TextOf;
using formviewtest::Walk;

// A declaration with a value sets both the value and its apply flag, and the two are separate:
// italic:no applies and turns italic off, while the empty underline and the strike-through that is
// not given leave the look of the control alone. The given cell-color of 9 has no effect beside a
// background colour.
TEST(CondFormatsTest, ParsingTakesEachDeclarationThatIsGiven) {
  CFormCondFormatCore format;
  ParseCondFormat(
      u"condition:A>1;overwrite-formula-result:true;overwrite-text:big;bg-color:16711680;font-color:255;"
      u"cell-color:9;bold:true;italic:no;underline:;",
      format);
  EXPECT_EQ(N(format.GetCondition()), "A>1");
  EXPECT_TRUE(format.GetOverwriteFormulaResult());
  EXPECT_EQ(N(format.GetOverwriteText()), "big");
  EXPECT_TRUE(format.GetApplyBgColor());
  EXPECT_EQ(format.GetBgColor(), 16711680u);
  EXPECT_EQ(format.GetCellColor(), 16711680u) << "the cell takes the background";
  EXPECT_EQ(format.GetFontColor(), 255u);
  EXPECT_TRUE(format.GetApplyBold() && format.IsBold());
  EXPECT_TRUE(format.GetApplyItalic());
  EXPECT_FALSE(format.IsItalic()) << "anything but true is off";
  EXPECT_FALSE(format.GetApplyUnderline()) << "an empty value does not apply";
  EXPECT_FALSE(format.GetApplyStrikeThrough());
}

// Colours keep their 32 bits: a negative colour and the number written for it are one
// colour, so a format read, written and read again keeps its colours.
TEST(CondFormatsTest, ColoursComeBackTheSameFromTheirWrittenForm) {
  // For the third text, with a number beyond 32 bits and a fraction, only stability is asked:
  // whatever the first reading makes of them, the second must make the same.
  for (const char16_t* text : {u"bg-color:-1;font-color:-2;", u"bg-color:4294967295;font-color:4294967294;",
                               u"bg-color:99999999999;font-color:1.5;"}) {
    CFormCondFormatCore first, again;
    ParseCondFormat(text, first);
    // The text is written unescaped because it goes straight back into the parser and not into an
    // attribute of a page.
    ParseCondFormat(first.CreateHTML(/*escape=*/false), again);
    EXPECT_EQ(again.GetBgColor(), first.GetBgColor()) << N(text);
    EXPECT_EQ(again.GetFontColor(), first.GetFontColor()) << N(text);
  }
  CFormCondFormatCore format;
  ParseCondFormat(u"bg-color:-1;", format);
  EXPECT_EQ(format.GetBgColor(), 0xFFFFFFFFu);
}

TEST(CondFormatsTest, ReadingStopsAtTheFirstMissingFormat) {
  struct Case {
    const char* count;
    int formats;
    bool present;
  };
  // The page has formats 1, 2 and 4. The count is only an upper bound: 3 and 2000000000 both end
  // at the missing format 3 with two read, and 1 stops after the first. Zero and "x" read none but
  // still report the attribute as present; only a page without the attribute gives false.
  const Case cases[] = {{"3", 2, true}, {"2000000000", 2, true}, {"1", 1, true},
                        {"0", 0, true}, {"x", 0, true},          {nullptr, 0, false}};
  for (const Case& c : cases) {
    const std::string count = c.count ? std::string(" clv:cond-format-count='") + c.count + "'" : "";
    Page page("<span id=s" + count +
              " clv:cond-format-1='condition:A>1;' clv:cond-format-2='condition:A>2;' clv:cond-format-4='condition:x;'"
              " clv:cond-format-default-specified=true clv:cond-format-default='condition:;bold:true;'></span>");
    CFormCondFormatProxy proxy;
    EXPECT_EQ(ReadCondFormats(page.ById(u"s").get(), &proxy), c.present) << c.count;
    EXPECT_EQ(proxy.GetSize(), c.formats) << (c.count ? c.count : "none");
    // The default look is read in every row, also where the count is missing and the function
    // returns false.
    EXPECT_TRUE(proxy.IsDefaultFormatSpecified());
    EXPECT_TRUE(proxy.GetDefault()->IsBold());
  }
}

class CondFormatPassTest : public ::testing::Test {
 protected:
  CondFormatPassTest() {
    form = new CFormDocument();
    project.GetDocs()->Add(form);
    form->SetData(
        "<html><body><span clv:control=\"formula\" id=\"a\" clv:controlname=\"A\" clv:datatype=\"decimal\">"
        "</span></body></html>",
        nullptr, /*rebuild=*/true);
  }
  // The field's id and name match the control in the form document, which is how a condition such
  // as A>1 gets its value.
  void SetValue(const char* value) {
    form->SetDataXML(
        (std::string("<Form><Field id=\"a\" name=\"A\" key=\"A\" datatype=\"decimal\">") + value + "</Field></Form>")
            .c_str());
  }
  void Pass(const Page& page) {
    CHtmlElemCondFormat pass(form);
    Walk(page, pass);
    EXPECT_TRUE(pass.FoundCondFormats());
  }
  CProjectDocument project;
  CFormDocument* form = nullptr;  // held by the project
};

TEST_F(CondFormatPassTest, TheFirstRuleThatHoldsIsAppliedAndTheDefaultComesBack) {
  // Both spans are bound to A. The second carries a condition that would hold, but its count of 0
  // keeps the pass from touching it, so its applied attribute stays absent.
  Page page(
      "<span id=a clv:controlname=A clv:cond-format-count=2 style='font-weight:normal'"
      " clv:cond-format-1='condition:A>5;bg-color:255;'"
      " clv:cond-format-2='condition:A>1;overwrite-formula-result:true;overwrite-text:big;bold:true;'>2</span>"
      "<span id=skip clv:controlname=A clv:cond-format-count=0 clv:cond-format-1='condition:1;bold:true;'>s</span>");
  SetValue("2");
  Pass(page);
  EXPECT_EQ(AttrOf(page, u"a", u"clv:cond-format-default-specified"), "true");
  EXPECT_NE(AttrOf(page, u"a", u"clv:cond-format-default").find("bold:false;"), std::string::npos);
  // With A at 2, A>5 fails and A>1 holds. The applied index counts from 0, while the attribute
  // names count from 1, so "1" means clv:cond-format-2.
  EXPECT_EQ(AttrOf(page, u"a", u"clv:cond-format-applied"), "1");
  EXPECT_EQ(TextOf(page, u"a"), "big");
  EXPECT_EQ(AttrOf(page, u"skip", u"clv:cond-format-applied"), "<absent>");

  SetValue("0");
  Pass(page);
  // No rule holds for 0. The attribute stays on the element with an empty value, which differs
  // from the absent one of a control that was never formatted.
  EXPECT_EQ(AttrOf(page, u"a", u"clv:cond-format-applied"), "");
  ATL::CComBSTR weight;
  IHTMLStyle* style = nullptr;
  page.ById(u"a")->get_style(&style);
  // get_style hands over a reference that the caller has to release; Adopt takes charge of it.
  auto held = platform::ComPtr<IHTMLStyle>::Adopt(style);
  held->get_fontWeight(&weight.m_str);
  EXPECT_EQ(N(std::u16string(weight.m_str, weight.Length())), "normal") << "the default look is back";

  SetValue("10");
  Pass(page);
  EXPECT_EQ(AttrOf(page, u"a", u"clv:cond-format-applied"), "0") << "of two rules that hold the first wins";
}

}  // namespace
