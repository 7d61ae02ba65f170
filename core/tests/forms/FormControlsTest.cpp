// The producers of formula, choice, check box, rich text, date, optional-section and
// hyperlink controls: the examples byte for byte, fresh proxies, ids, the edge cases of
// each, and the escaping of every value that reaches an attribute.

#include <gtest/gtest.h>

#include "core/forms/FormCheckBoxProxy.h"
#include "core/forms/FormDatePickerProxy.h"
#include "core/forms/FormFormulaProxy.h"
#include "core/forms/FormHyperlinkProxy.h"
#include "core/forms/FormListBoxProxy.h"
#include "core/forms/FormOptSectionProxy.h"
#include "core/forms/FormRichEditProxy.h"
#include "core/tests/forms/FormCtrlTestKit.h"
#include "groundwork/EncodingUtil.h"

using ctrltest::N;

namespace {

// The style text of a proxy with nothing set.
const std::u16string kS =
    u"font-family: Verdana; font-size: 10pt; color: #000000; background-color: #ffffff; "
    u"border-left: #c0c0c0 1px solid;border-right: #c0c0c0 1px solid;border-top: #c0c0c0 1px solid;"
    u"border-bottom: #c0c0c0 1px solid;text-align: left;width: 150px; ";

// Blind to position, so tests that care where a fragment stands use starts_with or ends_with
// instead.
bool Has(const std::u16string& html, const std::u16string& part) { return html.find(part) != std::u16string::npos; }

// Gives each list kind the same data, so the expected markup differs by kind alone. Blue is the
// second item, which default-value counts from zero (1) and the radio button ids count from one
// (c1_2).
void AddColours(CFormListBoxProxy& list) {
  list.SetID(u"c1");
  list.SetName(u"Colour");
  list.AddListItem({u"Red", u"r", false});
  list.AddListItem({u"Blue", u"b", true});
}

}  // namespace

TEST(FormFormula, ExampleAndEdges) {
  CFormFormulaProxy formula;
  formula.SetID(u"f1");
  formula.SetName(u"Total");
  formula.SetDataType(eCtrlDataTypeDecimal);
  formula.SetFormula(u"A+B");
  // Changed through the pointer the formula hands out, and the change must show in the formula's
  // own markup. No place count is set, yet dec-place:0 is written, because zero is the default.
  formula.GetFormatProxy()->SetDataFormat(CFormCtrlFormatProxy::eFormatNumber);
  EXPECT_EQ(formula.CreateHTML(), u"<span contenteditable=\"false\" id=\"f1\" style=\"" + kS +
                                      u"; padding: 1px; margin: 1px; vertical-Align: bottom\" clv:control=\"formula\" "
                                      u"clv:controlname=\"Total\" clv:datatype=\"decimal\" "
                                      u"clv:format=\"type:number;dec-place:0;\" clv:formula=\"A+B\" ></span>");

  CFormFormulaProxy fresh;
  // With no id set, producing the markup must supply one. The second call gives the same text only
  // if the generated id is kept in the proxy.
  const std::u16string first = fresh.CreateHTML();
  EXPECT_EQ(fresh.GetID().size(), 36u);
  EXPECT_EQ(fresh.CreateHTML(), first);
  EXPECT_TRUE(Has(first, u"clv:datatype=\"text\" clv:format=\"type:none;\" clv:formula=\"\" ></span>")) << N(first);

  fresh.SetFormula(u"IF(A<B & C>\"x\",1,2)");
  // One condition brings in the conditional-format attributes, which the fresh proxy above did not
  // write at all. Conditions are numbered from one; the default entry follows them even though
  // none was specified.
  fresh.GetCondFormatProxy()->AppendNew(u"A>1");
  EXPECT_TRUE(fresh.CreateHTML().ends_with(
      u"clv:formula=\"IF(A&lt;B &amp; C&gt;&quot;x&quot;,1,2)\" clv:cond-format-count=\"1\" "
      u"clv:cond-format-1=\"condition:A&gt;1;overwrite-formula-result:false;overwrite-text:;\" "
      u"clv:cond-format-default=\"condition:;overwrite-formula-result:false;overwrite-text:;\" "
      u"clv:cond-format-default-specified=\"false\" ></span>"))
      << N(fresh.CreateHTML());
}

// List box and drop-down share the select markup, but a drop-down has no size attribute. The
// option group is a span of radio buttons and writes its attributes in another order, which the
// full comparison pins down.
TEST(FormListBox, Examples) {
  CFormListBoxProxy list(CFormListBoxProxy::eListBox);
  AddColours(list);
  EXPECT_EQ(list.CreateHTML(),
            u"<select id=\"c1\" disabled=\"true\" style=\"" + kS +
                u"\" clv:control=\"list\" clv:controlname=\"Colour\" clv:datatype=\"text\" "
                u"clv:read-only=\"false\" clv:datasrc=\"\" size=\"2\" clv:default-value=\"1\" >"
                u"<option value=\"r\" >Red</option><option value=\"b\" selected>Blue</option></select>");

  CFormListBoxProxy dropdown(CFormListBoxProxy::eDropDown);
  AddColours(dropdown);
  EXPECT_EQ(dropdown.CreateHTML(),
            u"<select id=\"c1\" disabled=\"true\" style=\"" + kS +
                u"\" clv:control=\"dropdown\" clv:controlname=\"Colour\" clv:datatype=\"text\" "
                u"clv:read-only=\"false\" clv:datasrc=\"\" clv:default-value=\"1\" >"
                u"<option value=\"r\" >Red</option><option value=\"b\" selected>Blue</option></select>");

  // Each button takes the group id as its name, which makes a browser treat them as one choice,
  // and the group id plus a one-based suffix as its own id, which its label refers to. A checked
  // button has two spaces before the word checked, and the comparison counts them.
  CFormListBoxProxy group(CFormListBoxProxy::eOptionGroup);
  AddColours(group);
  EXPECT_EQ(
      group.CreateHTML(),
      u"<span contenteditable=\"false\" id=\"c1\" style=\"" + kS +
          u"\" clv:controlname=\"Colour\" clv:control=\"optiongroup\" clv:datatype=\"text\" clv:datasrc=\"\" "
          u"clv:read-only=\"false\" clv:controllayout=\"stack\" clv:default-value=\"1\" >"
          u"<input type=\"radio\" disabled=\"true\" name=\"c1\" id=\"c1_1\" value=\"r\" clv:control=\"optionbutton\" />"
          u"<label for=\"c1_1\">Red</label><br/>"
          u"<input type=\"radio\" disabled=\"true\" name=\"c1\" id=\"c1_2\" value=\"b\" clv:control=\"optionbutton\"  "
          u"checked/>"
          u"<label for=\"c1_2\">Blue</label></span>");
}

TEST(FormListBox, SizesSelectionLayoutsAndKinds) {
  // An empty list box still gets size 2, while five items below give 5. With nothing selected,
  // default-value is left out rather than written empty.
  CFormListBoxProxy empty(CFormListBoxProxy::eListBox);
  const std::u16string html = empty.CreateHTML();
  EXPECT_TRUE(html.ends_with(u"clv:datasrc=\"\" size=\"2\" ></select>")) << N(html);
  EXPECT_EQ(empty.GetID().size(), 36u);
  EXPECT_EQ(empty.CreateHTML(), html);

  CFormListBoxProxy five(CFormListBoxProxy::eListBox);
  CFormListBoxProxy group(CFormListBoxProxy::eOptionGroup);
  // Items 2 and 4 are both marked as selected, to show how each kind treats more than one
  // selection.
  for (int i = 1; i <= 5; ++i) {
    const std::u16string n = groundwork::FromUtf8(std::to_string(i));
    five.AddListItem({n, n, i == 2 || i == 4});
    group.AddListItem({n, n, i == 2 || i == 4});
  }
  const std::u16string list = five.CreateHTML();
  // The first selected item wins: item 2 has index 1, so default-value is 1, and item 4 loses its
  // mark in the select markup.
  EXPECT_TRUE(Has(list, u"size=\"5\" clv:default-value=\"1\" >")) << N(list);
  EXPECT_TRUE(Has(list,
                  u"<option value=\"2\" selected>2</option><option value=\"3\" >3</option>"
                  u"<option value=\"4\" >4</option>"));
  group.SetID(u"g");
  const std::u16string radios = group.CreateHTML();
  EXPECT_TRUE(Has(radios, u"clv:default-value=\"1\" >"));
  // The option group names the same default index but marks both buttons as checked. Code shared
  // between the kinds has to keep this difference.
  EXPECT_TRUE(Has(radios, u"id=\"g_2\" value=\"2\" clv:control=\"optionbutton\"  checked/>"));
  EXPECT_TRUE(Has(radios, u"id=\"g_4\" value=\"4\" clv:control=\"optionbutton\"  checked/>"));
  EXPECT_TRUE(Has(radios, u"id=\"g_3\" value=\"3\" clv:control=\"optionbutton\" />"));

  CFormListBoxProxy none(CFormListBoxProxy::eDropDown);
  none.AddListItem({u"a", u"a", false});
  EXPECT_FALSE(Has(none.CreateHTML(), u"default-value"));
  EXPECT_FALSE(Has(none.CreateHTML(), u"selected"));

  // Pairs a layout option with its word and the text expected between neighbouring items. Both
  // options report flow; 1 puts a no-break space between items and 7 puts nothing.
  struct LayoutCase {
    int option;
    const char16_t* word;
    const char16_t* separator;
  };
  for (const LayoutCase& c : {LayoutCase{1, u"flow", u"&#160;"}, LayoutCase{7, u"flow", u""}}) {
    CFormListBoxProxy three(CFormListBoxProxy::eOptionGroup);
    three.SetID(u"o");
    three.SetRadioGroupOption(static_cast<CFormListBoxProxy::ERadioGroupOption>(c.option));
    for (const char16_t* t : {u"x", u"y", u"z"}) three.AddListItem({t, t, false});
    const std::u16string text = three.CreateHTML();
    EXPECT_TRUE(Has(text, std::u16string(u"clv:controllayout=\"") + c.word + u"\" >")) << c.option;
    // Matches the end of the first label together with the start of the next input, so any other
    // separator makes the search fail.
    EXPECT_TRUE(Has(text, std::u16string(u"<label for=\"o_1\">x</label>") + c.separator + u"<input")) << c.option;
    EXPECT_TRUE(text.ends_with(u"<label for=\"o_3\">z</label></span>")) << N(text);
    EXPECT_FALSE(Has(text, u"<br/>"));
  }
  // Line breaks of the default layout stand between items, so a single item must have none.
  CFormListBoxProxy one(CFormListBoxProxy::eOptionGroup);
  one.AddListItem({u"x", u"x", false});
  EXPECT_FALSE(Has(one.CreateHTML(), u"<br/>"));

  // The type value 3 produces empty text, without even an outer element.
  EXPECT_EQ(CFormListBoxProxy(static_cast<CFormListBoxProxy::EListTypeControl>(3)).CreateHTML(), u"");
  CFormListBoxProxy typed(CFormListBoxProxy::eDropDown);
  typed.SetDataType(eCtrlDataTypeInteger);
  typed.SetReadOnly(true);
  typed.SetDataSrc(u"/Project/Phase");
  EXPECT_TRUE(
      Has(typed.CreateHTML(), u"clv:datatype=\"integer\" clv:read-only=\"true\" clv:datasrc=\"/Project/Phase\" "));
}

TEST(FormListBox, ItemsAndNamesAreEscaped) {
  CFormListBoxProxy group(CFormListBoxProxy::eOptionGroup);
  // The id is used for the button name, the button id and the label reference. All must be escaped
  // alike, or the label would no longer point to its button.
  group.SetID(u"g\"1");
  group.SetName(u"a<b & \"c\"\r\n");
  // The item text equals the control name, so the two escapings can be compared: inside the label
  // the carriage return and line feed turn into one break element.
  group.AddListItem({u"a<b & \"c\"\r\n", u"v\"", false});
  const std::u16string html = group.CreateHTML();
  EXPECT_TRUE(Has(html, u"<label for=\"g&quot;1_1\">a&lt;b &amp; &quot;c&quot;<br/></label>")) << N(html);
  EXPECT_TRUE(Has(html, u"name=\"g&quot;1\" id=\"g&quot;1_1\" value=\"v&quot;\" "));
  // A name is an attribute value: escaped, its line break kept.
  EXPECT_TRUE(Has(html, u"clv:controlname=\"a&lt;b &amp; &quot;c&quot;\r\n\" "));
}

// The input id is the control id plus _1, and the label must refer to that same id. The checked
// state is written twice, as the default-value word on the span and as a mark on the input.
TEST(FormCheckBox, ExampleAndEdges) {
  CFormCheckBoxProxy box;
  box.SetID(u"c7");
  box.SetName(u"Done");
  box.SetDisplayName(u"Task done");
  box.SetValueChecked(u"Yes");
  box.SetValueUnchecked(u"No");
  box.SetChecked(true);
  EXPECT_EQ(box.CreateHTML(),
            u"<span contenteditable=\"false\" id=\"c7\" style=\"" + kS +
                u"\" clv:control=\"check\" clv:controlname=\"Done\" clv:datatype=\"text\" clv:value-checked=\"Yes\" "
                u"clv:value-unchecked=\"No\" clv:default-value=\"checked\" ><input type=\"checkbox\" disabled=\"true\" "
                u"id=\"c7_1\" clv:control=\"checkbutton\" checked ><label for=\"c7_1\">Task done</label></span>");
  // Clearing the box must change both places. The second search runs on into the label, so a
  // leftover checked mark would break the match.
  box.SetChecked(false);
  const std::u16string clear = box.CreateHTML();
  EXPECT_TRUE(Has(clear, u"clv:default-value=\"unchecked\" >"));
  EXPECT_TRUE(Has(clear, u"clv:control=\"checkbutton\" ><label for=\"c7_1\">"));

  CFormCheckBoxProxy fresh;
  fresh.SetValueChecked(u"A & B");
  fresh.SetDisplayName(u"A & B");
  // Null counts as empty text here, and the attribute is still written.
  fresh.SetValueUnchecked(nullptr);
  const std::u16string html = fresh.CreateHTML();
  EXPECT_EQ(html,
            u"<span contenteditable=\"false\" id=\"" + fresh.GetID() + u"\" style=\"" + kS +
                u"\" clv:control=\"check\" clv:controlname=\"\" clv:datatype=\"text\" clv:value-checked=\"A &amp; B\" "
                u"clv:value-unchecked=\"\" clv:default-value=\"unchecked\" ><input type=\"checkbox\" disabled=\"true\" "
                u"id=\"" +
                fresh.GetID() + u"_1\" clv:control=\"checkbutton\" ><label for=\"" + fresh.GetID() +
                u"_1\">A & B</label></span>");
  EXPECT_EQ(fresh.CreateHTML(), html);
}

TEST(FormRichEdit, ExampleAndEdges) {
  const std::u16string style = kS + u"display:inline; height: 50px;";
  CFormRichEditProxy rich;
  rich.SetID(u"r1");
  rich.SetName(u"Notes");
  // The default value is written twice, as an attribute and as the visible body, escaped the same
  // way. The line break becomes a break element even in the attribute, unlike in a control name,
  // which keeps it.
  rich.SetDefaultValue(u"a < b\r\nc");
  EXPECT_EQ(rich.CreateHTML(),
            u"<div contenteditable=\"false\" class=\"richedit\" id=\"r1\" style=\"" + style +
                u"\" clv:control=\"richtext\" clv:controlname=\"Notes\" clv:datasrc=\"\" "
                u"clv:read-only=\"false\" clv:default-value=\"a &lt; b<br/>c\" >a &lt; b<br/>c</div>");
  CFormRichEditProxy fresh;
  fresh.SetReadOnly(true);
  fresh.SetName(u"<i>");
  const std::u16string html = fresh.CreateHTML();
  EXPECT_TRUE(
      html.ends_with(u"clv:controlname=\"&lt;i&gt;\" clv:datasrc=\"\" clv:read-only=\"true\" "
                     u"clv:default-value=\"\" ></div>"))
      << N(html);
  // The id is read back from the proxy after CreateHTML has generated it, since it differs from
  // run to run.
  EXPECT_TRUE(html.starts_with(u"<div contenteditable=\"false\" class=\"richedit\" id=\"" + fresh.GetID() +
                               u"\" style=\"" + style));
}

TEST(FormDatePicker, ExampleAndDates) {
  lvtest::ScopedUserLocale british("en-GB");  // a day/month/year short date
  CFormDatePickerProxy date;
  date.SetID(u"d1");
  date.SetName(u"Start");
  // Dates are day counts from 30 December 1899, so 45000 is 15 March 2023. The attribute holds
  // year-month-day whatever the locale, while the default format ddddd shows the user's short
  // date.
  date.SetDefaultValue(45000.0);
  const std::u16string head = u"<span type=\"text\" contenteditable=\"false\" class=\"datepicker\" id=\"d1\" style=\"" +
                              kS + u";padding-right:20px\" clv:control=\"date\" clv:controlname=\"Start\" ";
  EXPECT_EQ(date.CreateHTML(), head +
                                   u"clv:date-format=\"ddddd\" clv:datasrc=\"\" clv:read-only=\"false\" "
                                   u"clv:default-value=\"2023-03-15\" >15/03/2023</span>");
  // The fraction .75 is 18:00 on the same day. It must neither appear in the output nor round the
  // date up to 16 March.
  date.SetDefaultValue(45000.75);
  EXPECT_TRUE(date.CreateHTML().ends_with(u"clv:default-value=\"2023-03-15\" >15/03/2023</span>"));
  // Zero means that no date is set, although as a day count it would be 30 December 1899.
  date.SetDefaultValue(0.0);
  EXPECT_TRUE(date.CreateHTML().ends_with(u"clv:default-value=\"\" ></span>"));
  // About 547 years before day zero, around the year 1352. Such a date is left empty like a
  // missing one.
  date.SetDefaultValue(-200000.0);
  EXPECT_TRUE(date.CreateHTML().ends_with(u"clv:default-value=\"\" ></span>"));

  CFormDatePickerProxy fresh;
  EXPECT_TRUE(Has(fresh.CreateHTML(),
                  u"clv:date-format=\"ddddd\" clv:datasrc=\"\" clv:read-only=\"false\" "
                  u"clv:default-value=\"\" ></span>"));
}

TEST(FormDatePicker, PicturesAreEnglishLongDatesAreTheUsers) {
  for (const char* locale : ctrltest::kLocales) {
    lvtest::ScopedUserLocale scoped(locale);
    const bool de = std::string(locale) == "de-DE";
    CFormDatePickerProxy picture;
    picture.SetID(u"p");
    picture.SetDefaultValue(45000.0);
    // The quoted comma is literal text, so the visible date reads 15,2023 with no space and no
    // quotes. The month name stays English under the German locale too, and the attribute keeps
    // the picture as it was set.
    picture.SetFormatting(u"MMMM dd','yyyy");
    EXPECT_TRUE(
        picture.CreateHTML().ends_with(u"clv:date-format=\"MMMM dd','yyyy\" clv:datasrc=\"\" clv:read-only=\"false\" "
                                       u"clv:default-value=\"2023-03-15\" >March 15,2023</span>"))
        << locale << N(picture.CreateHTML());
    // Six d letters ask for the user's long date, so names, order and punctuation now follow the
    // locale.
    picture.SetFormatting(u"dddddd");
    EXPECT_TRUE(picture.CreateHTML().ends_with(de ? u">Mittwoch, 15. M\u00e4rz 2023</span>"
                                                  : u">Wednesday, March 15, 2023</span>"))
        << locale << N(picture.CreateHTML());
  }
}

TEST(FormOptSection, ExampleAndEdges) {
  CFormOptSectionProxy section;
  section.SetID(u"s1");
  section.SetName(u"Extra");
  section.SetDisplayName(u"Notes & tips");
  section.SetIcon(CFormOptSectionProxy::eIconHelp);
  section.SetInnerHtml(u"<p>Body</p>");
  std::u16string style = kS;
  // The section expects the shared style with its width swapped for 100%. The search has to
  // succeed, since replace throws for npos, so a new default width in the shared text must be
  // changed here as well.
  style.replace(style.find(u"150px"), 5, u"100%");
  EXPECT_EQ(section.CreateHTML(),
            u"<div class=\"clv-optsection\" contenteditable=\"false\" id=\"s1\" clv:controlname=\"Extra\" "
            u"clv:control=\"optionalsection\" clv:displayname=\"Notes &amp; tips\" clv:opt-section-icon=\"help\" "
            u"clv:opt-section-hidden=\"false\" style=\"padding:5px; padding-bottom:20px; display:inline; " +
                style +
                u"\" ><div contenteditable=\"true\" clv:control=\"optionalsectionbody\" "
                u"style=\"display:block; height:100%\"><p>Body</p></div></div>");

  // With no setter called, the section still has a display name and an icon, and it is not hidden.
  CFormOptSectionProxy fresh;
  const std::u16string html = fresh.CreateHTML();
  EXPECT_EQ(fresh.GetID().size(), 36u);
  EXPECT_EQ(fresh.CreateHTML(), html);
  EXPECT_TRUE(Has(html,
                  u"clv:controlname=\"\" clv:control=\"optionalsection\" clv:displayname=\"Optional Section\" "
                  u"clv:opt-section-icon=\"orange-arrow\" clv:opt-section-hidden=\"false\" "));
  EXPECT_TRUE(html.ends_with(u"style=\"display:block; height:100%\"></div></div>"));

  // Raw icon numbers with the words they must give. The value with all bits set yields
  // orange-arrow, the word of a fresh section, and not an empty attribute.
  const std::pair<unsigned, const char16_t*> icons[] = {
      {2, u"edit"},  {3, u"table"},   {4, u"check"},        {5, u"calc"},
      {6, u"graph"}, {7, u"warning"}, {8, u"orange-arrow"}, {0xFFFFFFFFu, u"orange-arrow"}};
  for (const auto& [icon, word] : icons) {
    fresh.SetIcon(static_cast<CFormOptSectionProxy::EOptSectionIcon>(icon));
    EXPECT_TRUE(Has(fresh.CreateHTML(), std::u16string(u"clv:opt-section-icon=\"") + word + u"\" ")) << icon;
  }
  fresh.SetHidden(true);
  // The same three characters go to the display name and to the body. The name arrives escaped;
  // the body is inserted as given, so its caller must supply finished markup.
  fresh.SetDisplayName(u"<b>");
  fresh.SetInnerHtml(u"<b>");
  EXPECT_TRUE(Has(fresh.CreateHTML(), u"clv:displayname=\"&lt;b&gt;\" "));
  EXPECT_TRUE(Has(fresh.CreateHTML(), u"clv:opt-section-hidden=\"true\" "));
  EXPECT_TRUE(fresh.CreateHTML().ends_with(u"height:100%\"><b></div></div>"));
}

TEST(FormHyperlink, ExamplesAndEdges) {
  // Built from the same text that is expected back, so braces, hyphens and upper-case digits must
  // survive the round trip.
  const GUID view = groundwork::StringToGUID(u"{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");
  const std::u16string g = u"{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}";
  CFormHyperlinkProxy external;
  external.SetType(CHyperlink::htExternal);
  external.SetToolViewGuid(view);
  external.SetDisplay(u"Plan");
  external.SetUrl(u"plan.doc");
  // The href stays empty and the target travels in the hyperlink-url attribute. For an external
  // link the title names the URL.
  EXPECT_EQ(external.CreateHTML(),
            u"<a style=\"cursor: pointer\" href=\"\" title=\"Go to: plan.doc\" clv:hyperlink-url=\"plan.doc\" "
            u"clv:control=\"hyperlink\" clv:hyperlink-type=\"external\" clv:hyperlink-toolname=\"\" "
            u"clv:hyperlink-toolguid=\"" +
                g + u"\" clv:hyperlink-toolhint=\"\" >Plan</a>");
  external.SetDesignMode(true);
  EXPECT_EQ(external.CreateHTML(), external.CreateHTML());

  CFormHyperlinkProxy tool;
  // An internal link takes its title from the tool name, which is therefore escaped in two
  // attributes, title and hyperlink-toolname.
  tool.SetType(CHyperlink::htInternal);
  tool.SetToolViewGuid(view);
  tool.SetDisplay(u"Charter");
  tool.SetUrl(u"{D}");
  tool.SetToolName(u"Risks & Issues");
  tool.SetToolViewHint(nullptr);
  EXPECT_EQ(tool.CreateHTML(),
            u"<a style=\"cursor: pointer\" href=\"\" title=\"Go to: Risks &amp; Issues\" clv:hyperlink-url=\"{D}\" "
            u"clv:control=\"hyperlink\" clv:hyperlink-type=\"internal\" clv:hyperlink-toolname=\"Risks &amp; Issues\" "
            u"clv:hyperlink-toolguid=\"" +
                g + u"\" clv:hyperlink-toolhint=\"\" >Charter</a>");

  // A proxy whose caller sets neither type nor view: an external link with the null GUID.
  CFormHyperlinkProxy fresh;
  fresh.SetDisplay(u"a<b");
  fresh.SetUrl(u"x\"y");
  // Set although the link is external, where the title must still use the URL. After the switch to
  // internal below the title shows T, so it is worked out when the markup is produced.
  fresh.SetToolName(u"T");
  const std::u16string html = fresh.CreateHTML();
  EXPECT_TRUE(Has(html, u"title=\"Go to: x&quot;y\" clv:hyperlink-url=\"x&quot;y\" "));
  EXPECT_TRUE(Has(html, u"clv:hyperlink-type=\"external\" "));
  EXPECT_TRUE(Has(html, u"clv:hyperlink-toolguid=\"{00000000-0000-0000-0000-000000000000}\" "));
  EXPECT_TRUE(html.ends_with(u">a&lt;b</a>"));
  fresh.SetType(CHyperlink::htInternal);
  EXPECT_TRUE(Has(fresh.CreateHTML(), u"title=\"Go to: T\" "));
  // With nothing set, the title keeps its lead-in text and the space after it.
  CFormHyperlinkProxy empty;
  EXPECT_TRUE(Has(empty.CreateHTML(), u"title=\"Go to: \" "));
}
