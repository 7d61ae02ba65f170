// Control values between the page and the form data XML: every kind stored and loaded,
// refused input, merged cells, load flags, and option groups rebuilt from items that
// other people typed.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/forms/FormXMLUpdate.h"
#include "groundwork/XPathUtil.h"
#include "lv/formview/ControlValues.h"
#include "lv/tests/formview/FormViewTestKit.h"
#include "testkit/TestFiles.h"
#include "testkit/TestLocale.h"

namespace control_values_test {

using formviewtest::AttrOf;
using formviewtest::N;
using formviewtest::Page;
using formviewtest::TextOf;
using formviewtest::Xml;

// The stored side of the tests, with the same ids as the page below. The values differ on purpose,
// 1 against 12 in T1 and A against B in G, so a result shows which way a value went. C1 is checked
// here and not on the page, and no item of O1 is selected here while the page has its third button
// checked.
constexpr const char* kData =
    "<Form>"
    "<Field id='T1' datatype='integer' dataform='single'>1</Field>"
    "<Field id='D1' datatype='date' dataform='single'>2009-07-06</Field>"
    "<Field id='R1' datatype='richtext' dataform='single'><p>old</p></Field>"
    "<Field id='C1' datatype='text' dataform='true-false' checked='true' value-checked='yes' value-unchecked='no'/>"
    "<Field id='O1' datatype='text' dataform='list'><Item value='a'>A</Item><Item value='b'>B</Item>"
    "<Item value='c'>C</Item></Field>"
    "<Field id='X1' datatype='text' dataform='single'>x</Field>"
    "<DataTable id='T'><Body><Row><Field id='G'>A</Field></Row><Row><Field id='G'>A</Field></Row></Body></DataTable>"
    "</Form>";

// The page side covers the special cases: blanks around a number, an xmlns attribute inside rich
// text, and a control kind that holds no value. In the table the first cell spans two rows and the
// second row is hidden, as merged cells leave it.
constexpr const char* kPage =
    "<span id=T1 clv:control=text clv:datatype=integer>  12  </span>"
    "<span id=D1 clv:control=date></span>"
    "<span id=R1 clv:control=richtext><p xmlns=\"\">new</p></span>"
    "<span id=C1 clv:control=check><input id=C1box type=checkbox><label>c</label></span>"
    "<span id=O1 clv:control=optiongroup><input id=Oa type=radio name=g><input id=Ob type=radio name=g>"
    "<input id=Oc type=radio name=g checked></span>"
    "<span id=X1 clv:control=frame>x</span><span clv:control=text>no id</span>"
    "<table id=T clv:datatable=table><tbody clv:datatable=body>"
    "<tr clv:repeatrowindex=1><td id=cell rowspan=2><span id=G clv:control=text clv:merge-cells=true>B</span></td></tr>"
    "<tr clv:repeatrowindex=2 style='display:none'><td></td></tr></tbody></table>";

// Whether the input is checked; sets it first when `set` is given.
bool Checked(const Page& page, const char16_t* id, std::optional<bool> set = std::nullopt) {
  auto input = page.ById<IHTMLInputElement>(id, IID_IHTMLInputElement);
  if (set) input->put_checked(*set ? VARIANT_TRUE : VARIANT_FALSE);
  VARIANT_BOOL checked = VARIANT_FALSE;
  input->get_checked(&checked);
  // The COM true is -1 and not 1, so the result is compared with VARIANT_FALSE. If the read fails,
  // the start value makes it count as unchecked.
  return checked != VARIANT_FALSE;
}

std::string Stored(_xmlDoc* doc, const std::string& path) { return GetNodeValue(SimpleDoXPath(path.c_str(), doc)); }

TEST(StoreControlValue, EveryKindInStorageForm) {
  // The dates below depend on it: with month first, 7/8/2010 is 8 July and is stored as
  // 2010-07-08. A locale with the day first would read it as 7 August.
  lvtest::ScopedUserLocale locale("en-US");
  Page page(kPage);
  auto data = Xml(kData);
  CFormXMLDataUpdate update(data.get());
  const auto store = [&](const char16_t* id) {
    return StoreControlValue(page.ById(id).get(), update, EMergedCells::kIgnore);
  };

  EXPECT_TRUE(store(u"T1"));
  EXPECT_EQ(Stored(data.get(), "/Form/Field[@id='T1']"), "12");
  EXPECT_EQ(TextOf(page, u"T1"), "12");  // the page shows the trimmed text too
  SetHTMLNodeText(page.ById(u"T1").get(), u"twelve");
  EXPECT_FALSE(store(u"T1"));  // no integer: the old value stays
  EXPECT_EQ(Stored(data.get(), "/Form/Field[@id='T1']"), "12");

  SetHTMLNodeText(page.ById(u"D1").get(), u"soon");
  EXPECT_FALSE(store(u"D1"));
  SetHTMLNodeText(page.ById(u"D1").get(), u"7/8/2010");
  EXPECT_TRUE(store(u"D1"));
  EXPECT_EQ(Stored(data.get(), "/Form/Field[@id='D1']"), "2010-07-08");
  SetHTMLNodeText(page.ById(u"D1").get(), u"");
  // An empty text is not refused like "soon" but clears the stored date.
  EXPECT_TRUE(store(u"D1"));
  EXPECT_EQ(Stored(data.get(), "/Form/Field[@id='D1']"), "");

  EXPECT_TRUE(store(u"R1"));
  // The page's paragraph carries an empty xmlns, which must not reach the form data.
  EXPECT_EQ(GetInnerXml(SimpleDoXPath("/Form/Field[@id='R1']", data.get())).find("xmlns=\"\""), std::string::npos);

  // The element passed is the input and not the span with the control id, so the store has to find
  // field C1 from the box inside it. An unchecked box is a value of its own and replaces the
  // stored checked state.
  EXPECT_TRUE(StoreControlValue(page.ById(u"C1box").get(), update, EMergedCells::kIgnore));  // unchecked
  std::vector<CListItemInfo> items;
  EXPECT_EQ(update.GetData(fxctCheck, "C1", "", "", 0, 0, items, nullptr, nullptr), "unchecked");
  Checked(page, u"C1box", true);
  EXPECT_TRUE(StoreControlValue(page.ById(u"C1box").get(), update, EMergedCells::kIgnore));
  EXPECT_EQ(update.GetData(fxctCheck, "C1", "", "", 0, 0, items, nullptr, nullptr), "checked");
  EXPECT_TRUE(StoreControlValue(page.ById(u"Oc").get(), update, EMergedCells::kIgnore));
  // The radio buttons have no value attribute here; Oc is the third of them, and it is the third
  // Item that gets selected.
  EXPECT_EQ(GetNodeAttrib(SimpleDoXPath("/Form/Field[@id='O1']/Item[3]", data.get()), "selected"), "true");
  // Unlike a check box, a radio button that is not checked has nothing to store, so the call
  // returns false.
  EXPECT_FALSE(StoreControlValue(page.ById(u"Oa").get(), update, EMergedCells::kIgnore));  // not checked

  EXPECT_FALSE(store(u"X1"));  // no value kind
}

TEST(StoreControlValue, MergedCellsStoreOverTheirRowSpan) {
  // The cell holds B and spans two rows, over stored rows that both hold A. Ignoring the merge
  // changes row 1 only; using the row span writes B to both. Page and data are built anew in each
  // turn, since storing changes them.
  for (EMergedCells merged : {EMergedCells::kIgnore, EMergedCells::kUseRowSpan}) {
    Page page(kPage);
    auto data = Xml(kData);
    CFormXMLDataUpdate update(data.get());
    EXPECT_TRUE(StoreControlValue(page.ById(u"G").get(), update, merged));
    EXPECT_EQ(Stored(data.get(), "/Form/DataTable/Body/Row[1]/Field"), "B");
    EXPECT_EQ(Stored(data.get(), "/Form/DataTable/Body/Row[2]/Field"), merged == EMergedCells::kIgnore ? "A" : "B");
  }
}

TEST(LoadControlValue, ValuesReachTheControlsAndFlagsKeepWhatTheyName) {
  lvtest::ScopedUserLocale locale("en-US");
  Page page(kPage);
  auto data = Xml(kData);
  for (const char16_t* id : {u"T1", u"D1", u"R1", u"C1", u"O1"})
    LoadControlValue(page.ById(id).get(), data.get(), kLoadDisplayForm, nullptr, nullptr);
  EXPECT_EQ(TextOf(page, u"T1"), "1");
  // The data holds 2009-07-06; the display flag turns it into the user's short form, month first
  // in this locale.
  EXPECT_EQ(TextOf(page, u"D1"), "7/6/2009");
  EXPECT_EQ(TextOf(page, u"R1"), "old");
  // The field has no disabled attribute, and loading still writes the state out as "false".
  EXPECT_EQ(AttrOf(page, u"T1", u"clv:disabled"), "false");

  // The page starts with this button checked, so loading has cleared it.
  EXPECT_FALSE(Checked(page, u"Oc"));  // no item selected: no button checked
  // Lists kept: the option group keeps its checked button, "clv:disabled" is still set.
  Checked(page, u"Oc", true);
  SetNodeAttrib(SimpleDoXPath("/Form/Field[@id='O1']", data.get()), "disabled", "true");
  SetNodeAttrib(SimpleDoXPath("/Form/Field[@id='O1']/Item[1]", data.get()), "selected", "true");
  // The data now selects the first item, yet the third button stays checked: the flag holds back
  // the list part of the load and not the disabled state.
  LoadControlValue(page.ById(u"O1").get(), data.get(), kLoadKeepLists, nullptr, nullptr);
  EXPECT_TRUE(Checked(page, u"Oc"));
  EXPECT_EQ(AttrOf(page, u"O1", u"clv:disabled"), "true");
}

TEST(LoadControlValue, BoundOptionGroupsEscapeTheirItems) {
  Page page("<span id=O1 clv:control=optiongroup clv:datasrc='/activity/owner' clv:controllayout=stack></span>");
  auto data =
      Xml("<Form><Field id='O1' datatype='text' dataform='list'><Item value='a\"b'>Tom &amp; \"Jerry\"</Item>"
          "<Item value='&lt;img src=x&gt;' selected='true'>&lt;b&gt;bold&lt;/b&gt;</Item><Item value='c'>C</Item>"
          "</Field></Form>");
  bool rebuilt = false;
  LoadControlValue(page.ById(u"O1").get(), data.get(), 0, nullptr, &rebuilt);
  EXPECT_TRUE(rebuilt);
  // The IMG and B finders look for elements that the item texts would create if they were written
  // as markup. Both must count zero, while the value and label checks below show that the text
  // itself arrived whole.
  CHtmlElemFindByTagName inputs(u"INPUT", false), labels(u"LABEL", false), brs(u"BR", false), others(u"IMG", false);
  CHtmlElemFindByTagName bold(u"B", false);
  for (CHtmlElemAccess* find : std::initializer_list<CHtmlElemAccess*>{&inputs, &labels, &brs, &others, &bold})
    IterateHtmlDocDown(page.ById(u"O1").get(), find);
  ASSERT_EQ(inputs.GetNumberOfElements(), 3);
  // The stack layout puts a break between items and none after the last, so three items give two.
  EXPECT_EQ(brs.GetNumberOfElements(), 2);
  EXPECT_EQ(others.GetNumberOfElements() + bold.GetNumberOfElements(), 0);
  const char* values[] = {"a\"b", "<img src=x>", "c"};
  const char* texts[] = {"Tom & \"Jerry\"", "<b>bold</b>", "C"};
  std::u16string group;
  for (int i = 0; i < 3; ++i) {
    IHTMLElement* input = nullptr;
    IHTMLElement* label = nullptr;
    inputs.GetElement(&input, i);
    labels.GetElement(&label, i);
    EXPECT_EQ(N(GetHTMLNodeAttributeText(input, u"value")), values[i]);
    std::u16string text;
    GetHTMLNodeText(label, text);
    EXPECT_EQ(N(text), texts[i]);
    if (i == 0) group = GetHTMLNodeAttributeText(input, u"name");
    // A shared name is what makes the browser treat the buttons as one group, and each label's
    // "for" must carry its own button's id so that a click on the text selects it.
    EXPECT_EQ(GetHTMLNodeAttributeText(input, u"name"), group);
    EXPECT_EQ(GetHTMLNodeAttributeText(label, u"for"), GetHTMLNodeAttributeText(input, u"id"));
    // GetElement hands out references that the caller has to release, one for the input and one
    // for the label.
    input->Release();
    label->Release();
  }
}

TEST(OptionGroupMarkup, PlainItemsGiveTheUsualMarkup) {
  // The texts are compared to the character: the item that is not selected leaves two blanks where
  // "checked" would stand, and the break comes between the items only. The button ids are taken in
  // order from the last argument.
  EXPECT_EQ(
      N(OptionGroupMarkup(u"G", {{u"One", u"1", true}, {u"Two", u"2", false}}, EOptionLayout::kStack, {u"a", u"b"})),
      "<input id=\"a\" type=\"radio\" name=\"G\" value=\"1\" checked clv:control=\"optionbutton\"/> "
      "<label for=\"a\">One</label><br>"
      "<input id=\"b\" type=\"radio\" name=\"G\" value=\"2\"  clv:control=\"optionbutton\"/> "
      "<label for=\"b\">Two</label>");
}

}  // namespace control_values_test

namespace control_values_test {

// html5lib reads the rebuilt group as the same items, the values with their quotes.
TEST(LoadControlValue, Html5libReadsTheRebuiltGroupsItems) {
  // A machine without the Python module reports the missing tool and ends the test here, before
  // any file is written.
  if (lvtest::RunCommand("/usr/bin/python3 -c 'import html5lib'").status != 0)
    return lvtest::ReportMissingTool("python3 with html5lib (python3-html5lib)");
  Page page("<span id=O1 clv:control=optiongroup clv:datasrc='/activity/owner'></span>");
  auto data =
      Xml("<Form><Field id='O1' dataform='list'><Item value='say \"hi\"'>it&apos;s &lt;mine&gt;</Item>"
          "<Item value=\"a'b&amp;c\">plain</Item></Field></Form>");
  LoadControlValue(page.ById(u"O1").get(), data.get(), 0, nullptr, nullptr);
  const std::string file = lvtest::Scratch("group.html");
  // The stream is a temporary and closes at the end of this statement, so the file is complete
  // before Python opens it.
  std::ofstream(file) << "<!DOCTYPE html><p>" << N(formviewtest::Outer(page.ById(u"O1").get())) << "</p>";
  // Inputs and labels are paired by their order on the page and printed as value=text, joined by a
  // bar. Namespaces are turned off so that the plain tag names match.
  const std::string read = lvtest::RunTool(
      "/usr/bin/python3 -c 'import sys, html5lib; d = html5lib.parse(open(sys.argv[1]).read(), "
      "namespaceHTMLElements=False); "
      "print(\"|\".join(i.get(\"value\") + \"=\" + \"\".join(l.itertext()) for i, l in zip(d.iter(\"input\"), "
      "d.iter(\"label\"))))' " +
      lvtest::ShellQuoted(file));
  // Both kinds of quote and the ampersand must come back unescaped, as in a'b&c. The line break at
  // the end is the one that print adds.
  EXPECT_EQ(read, "say \"hi\"=it's <mine>|a'b&c=plain\n");
}

}  // namespace control_values_test
