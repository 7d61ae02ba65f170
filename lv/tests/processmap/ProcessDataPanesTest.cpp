// The Process Data and Lean Data panes on their own pages in the headless browser, and the
// custom field rows, hostile field definitions included.

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/DataDocument.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/ResourceUtil.h"
#include "lv/processmap/ProcessDataPanes.h"
#include "lv/tests/processmap/FlowViewFixture.h"
#include "lv/tests/viewbase/PaneTestSupport.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/CustomFieldRows.h"
#include "platform/base/Utf.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "testkit/TestFiles.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlUtil.h"

namespace {

// A file that can't be opened gives an empty string, not an error, so a caller that asserts
// non-empty text covers a missing file and an empty one together.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Holds one activity, a catalog item for its custom fields, both panes and the browser that shows
// them. A test puts values on the activity or fields on the catalog item, calls Show to load a
// pane's page, and then reads or edits the page by script.
class ProcessDataPanesTest : public FlowViewTest {
 protected:
  void SetUp() override {
    FlowViewTest::SetUp();
    view = Open();
    activity = ActivityOf(AddShape(view, ntRectangle, "Drill"));
    custom = new CCustomCatalogItem();
    // The type flag ties the catalog item to activities; its text also turns up as the category of
    // a field that names none.
    custom->SetItemFlag(IF_TYPE, u"activity");
    project.GetDataDoc()->GetCustomCatalogItems()->Add(custom);
    process = std::make_unique<CProcessDataPane>(view);
    lean = std::make_unique<CLeanDataPane>(view);
  }
  void TearDown() override {
    // Deleting a form takes it off the screen's list and moves the later ones down, so the loop
    // runs from the end to skip none.
    for (int i = vcl::Screen->FormCount() - 1; i >= 0; --i)
      if (auto* balloon = dynamic_cast<TBalloonHint*>(vcl::Screen->Forms(i))) delete balloon;
    FlowViewTest::TearDown();
  }
  // A custom field of activities in the category.
  void AddField(const char16_t* key, const char16_t* category, int control = CONTROLTYPE_SINGLE) {
    // The key is passed for the three leading texts alike, so the caption of such a field reads as
    // its key.
    custom->CreateProperty(key, key, key, DATAFORMAT_STRING, control, u"", u"", category, u"", u"");
  }
  std::string Show(CActivityDataPane& pane) { return panetest::ShowPage(browser, pane, pane); }
  std::string Eval(const std::u16string& expression) { return panetest::Eval(browser, expression); }
  std::string Value(const char16_t* id) {
    // String() turns the value into text for the comparison, whatever type the script engine gives
    // back.
    return Eval(u"String(document.getElementById('" + std::u16string(id) + u"').value)");
  }
  void Type(const char16_t* id, const char16_t* text) {
    // The text is pasted between single quotes of a script, so it must hold no quote or backslash.
    // Setting value by script raises no key events, so no key filter runs and even letters reach a
    // numeric field.
    Eval(u"String(document.getElementById('" + std::u16string(id) + u"').value = '" + text + u"')");
  }

  TFlowView* view = nullptr;
  CFlowActivity* activity = nullptr;
  CCustomCatalogItem* custom = nullptr;
  // The panes outlive the page, which holds one as its external object.
  std::unique_ptr<CProcessDataPane> process;
  std::unique_ptr<CLeanDataPane> lean;
  // Members are destroyed in reverse order, so the browser has to stay declared after the panes:
  // its page then goes before the pane it refers to.
  html::browser::HtmlBrowser browser;
};

TEST_F(ProcessDataPanesTest, EachTwinNamesItsPageInTheLocaleFolderAsItIs) {
  struct Case {
    CActivityDataPane* pane;
    const char16_t* title;
    GUID id;
    const char* page;
  } cases[] = {
      {process.get(), u"Process Data", kProcessDataPaneId, "panes/processmap_processdata.htm"},
      {lean.get(), u"Lean Data", kLeanDataPaneId, "panes/processmap_leandata.htm"},
  };
  for (const Case& c : cases) {
    TaskPaneInfo info{};
    c.pane->GetInfo(&info);
    EXPECT_EQ(std::u16string(info.title), c.title);
    EXPECT_EQ(info.kind, 2);
    EXPECT_EQ(info.flags, 0);
    EXPECT_EQ(info.paneId, c.id);
    const std::string page = Show(*c.pane);
    // Show gives back the path of the page it loaded. It must be exactly the locale folder
    // followed by the relative name, with nothing put in between.
    EXPECT_EQ(page, platform::ToUtf8(groundwork::GetLocaleResourcePath(true)) + c.page);
    ASSERT_FALSE(ReadFile(page).empty()) << page;
    // Every element and function of the page contract is there.
    for (const char16_t* id : {u"helptext", u"custom_data_section", u"datastorelinksection", u"comments"})
      EXPECT_EQ(Eval(u"String(document.getElementById('" + std::u16string(id) + u"') != null)"), "true") << page;
    for (const char16_t* section : c.pane->Kind().sections) {
      // The section table can hold null slots, which name no section. For a real entry such as
      // cost the page needs both cost_section, the part that folds, and cost_toggle, the control
      // that shows its state.
      if (!section) continue;
      for (const char16_t* suffix : {u"_section", u"_toggle"})
        EXPECT_EQ(Eval(u"String(document.getElementById('" + std::u16string(section) + suffix + u"') != null)"), "true")
            << platform::ToUtf8(section);
    }
    for (const char16_t* function : {u"set_value", u"set_disabled", u"set_title", u"setErrorMessage",
                                     u"setFocusFirstField", u"hideElement", u"editData"})
      EXPECT_EQ(Eval(u"typeof " + std::u16string(function)), "function") << platform::ToUtf8(function);
  }
}

// Traces the scale both ways: a stored 0.05 shows as 5, and a typed 7 is stored as 0.07. The field
// dpmo is a plain number and takes no part in this, so 120 stays 120.
TEST_F(ProcessDataPanesTest, PercentagesShowAsPerCentAndAreStoredAsFractionsOnLeaving) {
  CProcessDataPane& pane = *process;
  activity->SetProperty(u"scrap", u"0.05");
  // The item is set before the page is shown, so loading the page fills its fields from the
  // activity.
  pane.SetCurrentItem(activity, u"", false);
  Show(pane);
  EXPECT_EQ(Value(u"scrap"), "5");
  EXPECT_EQ(Value(u"rework"), "");  // an empty percentage stays empty
  Type(u"scrap", u"7");
  Type(u"dpmo", u"120");
  // Typing changes the page alone. It is CanLeave that reads the fields and writes them to the
  // activity, so the properties are checked after it.
  EXPECT_TRUE(pane.CanLeave());
  EXPECT_EQ(activity->GetProperty(u"scrap"), u"0.07");
  EXPECT_EQ(activity->GetProperty(u"rework"), u"");
  EXPECT_EQ(activity->GetProperty(u"dpmo"), u"120");
  // A percentage typed with decimals, in the user's own form.
  Type(u"scrap", groundwork::DoubleToStr(30.5, groundwork::eUserFormat).c_str());
  EXPECT_TRUE(pane.CanLeave());
  // Compared as numbers, because dividing 30.5 by 100 need not give the exact text 0.305.
  EXPECT_DOUBLE_EQ(groundwork::StrToDouble(activity->GetProperty(u"scrap").c_str(), groundwork::eRawFormat, 0), 0.305);
}

// Under de-DE a stored 0.305 shows as "30,5", in both panes' per-cent fields.
TEST_F(ProcessDataPanesTest, APercentageShowsInTheUsersNumberForm) {
  // The expected text is built with the user's format, not written out, so the test holds under a
  // decimal point as well as a decimal comma.
  const std::string due = platform::ToUtf8(groundwork::DoubleToStr(30.5, groundwork::eUserFormat));
  struct Case {
    CActivityDataPane* pane;
    const char16_t* field;
  } cases[] = {{process.get(), u"scrap"}, {process.get(), u"rework"}, {lean.get(), u"vapct"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.field));
    // The value is stored before the page is shown, so the load brings it into the field, even in
    // the second round where the process pane has already been given this activity.
    activity->SetProperty(c.field, u"0.305");
    c.pane->SetCurrentItem(activity, u"", false);
    Show(*c.pane);
    EXPECT_EQ(Value(c.field), due);
  }
}

// A refusal must not stop the commit halfway: dpmo rejects "lots" and keeps its empty value, while
// scrap still goes from 3 to 0.03. The false result then holds the user on the pane.
TEST_F(ProcessDataPanesTest, ARefusedValueKeepsThePaneAndEveryFieldIsStillCommitted) {
  CProcessDataPane& pane = *process;
  pane.SetCurrentItem(activity, u"", false);
  Show(pane);
  Type(u"dpmo", u"lots");
  Type(u"scrap", u"3");
  EXPECT_FALSE(pane.CanLeave());
  EXPECT_EQ(activity->GetProperty(u"scrap"), u"0.03");
  EXPECT_EQ(activity->GetProperty(u"dpmo"), u"");
  // "addData" commits first and opens no field dialog after a refusal.
  Eval(u"String(window.external.addData('process'))");
  // No dialog script was queued, so a field dialog opening here would find no answer.
  EXPECT_EQ(vcltest::PendingScripts(), 0);
}

// Leaving is tried from inside the modal dialog. The text "lots" would normally be refused, so a
// true result together with an empty dpmo shows that the commit was skipped and not merely
// successful.
TEST_F(ProcessDataPanesTest, WhileTheFieldDialogIsOpenLeavingCommitsNothing) {
  CProcessDataPane& pane = *process;
  pane.SetCurrentItem(activity, u"", false);
  Show(pane);
  Type(u"dpmo", u"lots");
  // Starts as false so that the test also fails if the dialog never opens and the script never
  // runs.
  bool left = false;
  vcltest::ExpectModal(u"TNewFieldDialog", [&](vcl::TCustomForm& form) {
    left = pane.CanLeave();
    form.SetModalResult(vcl::mrCancel);
  });
  pane.editData(u"process", u"_cost");
  EXPECT_TRUE(left);
  EXPECT_EQ(activity->GetProperty(u"dpmo"), u"");
  // The editing state must end with the dialog, a cancelled one included; if it stayed set, later
  // attempts to leave would go on skipping the commit.
  EXPECT_FALSE(pane.EditingField());
}

// The categories are written with different capitals, Process and lean, and both find their pane.
// The category other belongs to neither, so _note must appear on neither page.
TEST_F(ProcessDataPanesTest, CustomFieldsAppearInThePaneOfTheirCategoryOnly) {
  AddField(u"_owner", u"Process");
  AddField(u"_takt", u"lean");
  AddField(u"_note", u"other");
  struct Case {
    CActivityDataPane* pane;
    const char* shown;
  } cases[] = {{process.get(), "_owner"}, {lean.get(), "_takt"}};
  for (const Case& c : cases) {
    Show(*c.pane);
    // Joins the ids of all inputs in the custom section, so the comparison is exact: a stray field
    // would give something like "_owner,_note" and fail.
    const std::string inputs = Eval(
        u"var s = document.getElementById('custom_data_section').getElementsByTagName('input'), r = [];"
        u"for (var i = 0; i < s.length; i++) r.push(s[i].id); r.join(',')");
    EXPECT_EQ(inputs, c.shown);
  }
}

TEST_F(ProcessDataPanesTest, AFoldedSectionLoadsFoldedAndTheStateIsStoredPerPane) {
  CLeanDataPane& pane = *lean;
  Show(pane);
  // The method gives the script no result, which reads as undefined. It is called as the page
  // itself would call it, through the external object.
  EXPECT_EQ(Eval(u"String(window.external.setSectionDisplay('cost_section', 'none'))"), "undefined");
  EXPECT_EQ(Value(u"cost"), "");
  // The key is made of the pane's own name and the section's id, so folding a section in one pane
  // leaves the other pane's state alone.
  EXPECT_EQ(map.GetPropertyMap()->FindValue(u"\\Pane\\Lean\\Expand\\cost_section\\"), std::u16string(u"none"));
  // The second load starts from a new page, so the folding seen below can come from the stored
  // state alone.
  Show(pane);
  EXPECT_EQ(Eval(u"document.getElementById('cost_section').style.display"), "none");
  EXPECT_NE(Eval(u"document.getElementById('cost_toggle').innerHTML").find("plus16.gif"), std::string::npos);
  EXPECT_EQ(Eval(u"document.getElementById('queue_section').style.display"), "");  // never folded
}

// The id has to begin with the picture prefix. The custom date rows build such ids, as in
// dateimage_f3 for the key _f3, whereas x_dateimage has the word in the wrong place and sets no
// bits.
TEST_F(ProcessDataPanesTest, OnlyDatePictureIdsOpenTheDatePicker) {
  CProcessDataPane& pane = *process;
  struct Case {
    const char16_t* id;
    int bits;
  } cases[] = {{u"dateimage_due", kDatePickerElement}, {u"x_dateimage", 0}, {u"", 0}};
  for (const Case& c : cases) {
    // Cleared for each case, because a refused id may leave the output untouched and must then
    // read as 0.
    int bits = 0;
    pane.IsDatePickerElement(c.id, &bits);
    EXPECT_EQ(bits, c.bits) << platform::ToUtf8(c.id);
  }
}

// ---- Custom field rows ---------------------------------------------------------------

class CustomFieldRowsTest : public ProcessDataPanesTest {
 protected:
  std::u16string Row(const char16_t* key) {
    std::u16string out;
    // The last argument is a piece of attribute text that the writer puts into the control it
    // creates. It starts with a space to keep it apart from the attribute before it.
    WriteCustomFieldRow(key, *custom, out, u" onfocus=\"on_focus(this);\"");
    return out;
  }
};

TEST_F(CustomFieldRowsTest, EachControlTypeWritesItsRowAndOthersWriteNone) {
  struct Case {
    int control;
    const char16_t* part;  // empty: no row at all
  } cases[] = {
      {CONTROLTYPE_SINGLE, u"<INPUT id=\"_f1\" type=\"text\" value=\"\" class=\"editbox\""},
      {CONTROLTYPE_LIST, u"<SELECT style=\"width:100%\" id=\"_f2\""},
      {CONTROLTYPE_DATE, u"<Img id=\"dateimage_f3\" src=\"images\\date_picker.gif\""},
      {CONTROLTYPE_MEMO, u"<TEXTAREA id=\"_f4\"class=\"editbox\""},
      {CONTROLTYPE_FORMULA, u"readonly=\"true\""},
      {0, u""},
      {6, u""},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Keys are numbered by position, _f1, _f2 and so on, and the expected parts above contain
    // these numbers. Moving or inserting a case means renumbering them, and the single digit
    // allows nine cases at most.
    const std::u16string key = u"_f" + std::u16string(1, static_cast<char16_t>(u'0' + ++n));
    AddField(key.c_str(), u"process", c.control);
    const std::u16string row = Row(key.c_str());
    if (*c.part == 0) {
      EXPECT_EQ(row, u"") << c.control;
      continue;
    }
    // rfind with position 0 matches at the very start or not at all, so this tests that the row
    // begins with the caption and that nothing is written before it.
    EXPECT_EQ(row.rfind(u"<TR style=\"padding-left=5px\"><TD><SPAN class=\"customheadernotab\" onclick=\"editData("
                        u"'process', '" +
                            key + u"')\">" + key + u":</SPAN>",
                        0),
              0u)
        << platform::ToUtf8(row);
    EXPECT_NE(row.find(c.part), std::u16string::npos) << platform::ToUtf8(row);
    EXPECT_NE(row.find(u"on_focus(this);"), std::u16string::npos) << c.control;
  }
}

// The option values are the positions 0, 1 and 2, not the values 1, 2 and 3 given with the texts,
// and the first entry is marked as selected. With an empty category, editData receives the type
// flag of the catalog item, activity.
TEST_F(CustomFieldRowsTest, AListWritesOneOptionPerEntryAndAnEmptyTypeNamesTheItemType) {
  AddField(u"_size", u"", CONTROLTYPE_LIST);
  custom->SetPropertyFlag(u"_size", PF_LISTVALUES,
                          CCustomCatalogItem::MakeListValuesString({{u"S", u"1"}, {u"M", u"2"}, {u"L", u"3"}}).c_str());
  const std::u16string row = Row(u"_size");
  EXPECT_NE(row.find(u"editData('activity', '_size')"), std::u16string::npos) << platform::ToUtf8(row);
  EXPECT_NE(row.find(u"<OPTION value=\"0\" selected>S</OPTION><OPTION value=\"1\" >M</OPTION>"
                     u"<OPTION value=\"2\" >L</OPTION></SELECT>"),
            std::u16string::npos)
      << platform::ToUtf8(row);
}

// Names, categories and list texts come from files: a page shows them as text, and the
// caption hands them to editData unchanged, whatever they hold.
TEST_F(CustomFieldRowsTest, HostileDefinitionsStayTextAndReachEditDataUnchanged) {
  // The key mixes characters that matter to an HTML attribute, to markup and to a script string.
  // The caption's onclick passes through two readers, first the HTML parser and then the script
  // engine, so the row has to escape for both, in the right order.
  const std::u16string key = u"_a\"b<i>&'c\\";
  // If it were pasted in as it stands, this category would close the editData call and run a
  // statement of its own that sets hit to 1.
  const std::u16string category = u"x'); window.hit = 1; ('";
  custom->CreateProperty(key.c_str(), u"<b>Owner</b>", u"", DATAFORMAT_STRING, CONTROLTYPE_LIST, u"", u"",
                         category.c_str(), u"", u"");
  custom->SetPropertyFlag(
      key.c_str(), PF_LISTVALUES,
      CCustomCatalogItem::MakeListValuesString({{u"</OPTION><script>window.hit=2</script>", u"1"}}).c_str());
  const std::u16string row = Row(key.c_str());
  // The page's own editData only records its two arguments, joined by a bar, so the test can
  // compare what the caption really passes.
  const std::string page = "<html><body><table id=\"t\">" + platform::ToUtf8(row) +
                           "</table><script>var got = ''; window.hit = 0;"
                           "function editData(c, n) { got = c + '|' + n; }</script></body></html>";
  ASSERT_EQ(browser.Load(page, u"file:///lv/1033/panes/rows.htm", /*trusted=*/true), S_OK);
  // Counting elements shows that no definition added markup: there is one row and one option,
  // though the option's text itself contains a closing tag.
  EXPECT_EQ(Eval(u"String(document.getElementById('t').rows.length)"), "1");
  EXPECT_EQ(Eval(u"String(document.getElementsByTagName('option').length)"), "1");
  EXPECT_EQ(Eval(u"document.getElementsByTagName('option')[0].innerText"), "</OPTION><script>window.hit=2</script>");
  EXPECT_EQ(Eval(u"document.getElementsByTagName('span')[0].innerText"), "<b>Owner</b>:");
  EXPECT_EQ(Eval(u"document.getElementsByTagName('select')[0].id"), platform::ToUtf8(key));
  IHTMLElement* caption = nullptr;
  ASSERT_EQ(Eval(u"String(document.getElementsByTagName('span').length)"), "1");
  // The caption has no id of its own, and the lookup below needs one. The trailing '' makes the
  // script end in an empty text instead of the id.
  Eval(u"document.getElementsByTagName('span')[0].id = 'caption'; ''");
  ASSERT_TRUE(FindElementByID(u"caption", browser.Document(), &caption));
  browser.Click(caption);
  // The lookup handed out a reference to the element, which the caller has to give back.
  caption->Release();
  // Equality shows that decoding undoes the escaping exactly, backslash and quotes included. An
  // escape too few or too many would change the text here.
  EXPECT_EQ(Eval(u"got"), platform::ToUtf8(category + u"|" + key));
  EXPECT_EQ(Eval(u"String(window.hit)"), "0");
  // An outside HTML parser reads the same one row.
  const std::string file = lvtest::FreshFolder("custom-rows") + "row.htm";
  std::ofstream(file, std::ios::binary) << page;
  // A second opinion from a parser that shares no code with the browser under test. The script
  // exits with 0 only for one tr, one option and a decoded onclick that starts with the editData
  // call; it needs python3 on the path.
  const std::string check =
      "python3 -c \"import html.parser,sys\n"
      "class P(html.parser.HTMLParser):\n"
      "  rows=0; options=0; onclick=''\n"
      "  def handle_starttag(self,t,a):\n"
      "    P.rows+=t=='tr'; P.options+=t=='option'\n"
      "    if t=='span': P.onclick=dict(a)['onclick']\n"
      "p=P(); p.feed(open(sys.argv[1],encoding='utf-8').read())\n"
      "sys.exit(0 if P.rows==1 and P.options==1 and P.onclick.startswith('editData(') else 1)\" " +
      file;
  EXPECT_EQ(std::system(check.c_str()), 0);
}

}  // namespace
