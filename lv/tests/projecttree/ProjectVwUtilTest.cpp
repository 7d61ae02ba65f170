// The field binding of data pages: placeholders turned into controls by the catalog's
// control type, stored values shown per kind, typed values converted, validated and
// stored, and names and memos from project files kept from running in the page.

#include <gtest/gtest.h>

#include <string>

#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataItem.h"
#include "lv/projecttree/ProjectVwUtil.h"
#include "lv/tests/customdata/CustomGridFixture.h"
#include "lv/tests/htmlview/HtmlViewFixture.h"
#include "platform/base/Utf.h"
#include "webtext/dom/HtmlAttributes.h"

using lvtest::AddField;
using lvtest::MakeCategory;
using platform::ComPtr;

namespace {

std::string Narrow(const std::u16string& text) { return platform::ToUtf8(text); }

// Fixture with one type, _site, of eight fields and one item. Only _name, _count, _size and _key
// get values in SetUp. The other four stay unset, and tests rely on that: _rate must show as
// empty, and a refused date must leave _due empty.
struct ProjectVwUtilTest : HtmlViewTest {
  void SetUp() override {
    HtmlViewTest::SetUp();
    category = MakeCategory(u"_site");
    AddField(category, u"_name", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
    AddField(category, u"_count", DATAFORMAT_INT, CONTROLTYPE_SINGLE);
    AddField(category, u"_rate", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE);
    AddField(category, u"_key", DATAFORMAT_GUID, CONTROLTYPE_SINGLE);
    AddField(category, u"_due", DATAFORMAT_DATE, CONTROLTYPE_DATE);
    AddField(category, u"_notes", DATAFORMAT_STRING, CONTROLTYPE_MEMO);
    AddField(category, u"_total", DATAFORMAT_FLOAT, CONTROLTYPE_FORMULA);
    AddField(category, u"_size", DATAFORMAT_STRING, CONTROLTYPE_LIST);
    // The list has two entries, so Small has index 0 and Large index 1. The item stores the index
    // as text: the "1" set below selects Large, and neither the label nor "l" is ever stored.
    category->SetPropertyFlag(u"_size", PF_LISTVALUES,
                              CCustomCatalogItem::MakeListValuesString({{u"Small", u"s"}, {u"Large", u"l"}}).c_str());
    // The type has to be in the project's catalog before a page is opened, because the
    // placeholders name their field only by a path such as /_site/_name, which is looked up
    // through the project.
    project.GetDataDoc()->GetCustomCatalogItems()->Add(category);
    item = category->CreateNewItem();
    item->SetProperty(u"_name", u"North");
    item->SetProperty(u"_count", u"7");
    item->SetProperty(u"_size", u"1");
    // The key gets a value so that FieldsWithoutAConversionCommitNothingAndSucceed has something
    // that a wrong commit could overwrite.
    item->SetProperty(u"_key", u"{5B0C1D2E-0000-4000-8000-000000000001}");
    category->AddItemToCollection(item);
  }
  void TearDown() override {
    // The view was opened on the project, so it goes before the base fixture is torn down. A test
    // that opens no view leaves the pointer null, which delete accepts.
    delete view;
    HtmlViewTest::TearDown();
  }
  // A page of one placeholder per field, with the controls put in and filled.
  void OpenFields(const std::u16string& extra = u"") {
    // The extra markup goes in after the eight fields. A second element for the same path
    // therefore comes later in document order, and tests that pick elements by index count on
    // this.
    std::u16string body;
    for (const char16_t* field : {u"_name", u"_count", u"_rate", u"_key", u"_due", u"_notes", u"_total", u"_size"})
      body += u"<p><span class=\"temp-ctrl\" clv:datasrc=\"/_site/" + std::u16string(field) + u"\"></span></p>";
    view = Open("fields", &project);
    ShowPage(view, "<html><body>" + Narrow(body + extra) + "</body></html>");
    Refill();
  }
  // Works in two steps: the walk shows the page's elements to the visitor, and only
  // ReplacePlaceholders puts the controls in. Without the second call the page would keep its
  // placeholders.
  void InsertControls() {
    projvw::CHtmlProjViewInsertCtrls insert(Store());
    IterateHtmlDoc(view->Document().get(), &insert);
    insert.ReplacePlaceholders();
  }
  // Can be called again on a page that already has its controls, to bring a value changed in the
  // item to the screen. The controls must exist before the update walk, since that walk fills
  // them.
  void Refill() {
    InsertControls();
    projvw::CHtmlProjViewUpateCtrlValues update(Store(), projvw::CHtmlProjViewUpateCtrlValues::kAllControls);
    IterateHtmlDoc(view->Document().get(), &update);
    update.UpdateValues();
  }
  CDataStore* Store() { return project.GetDataStore(); }
  // Searches the page anew on each call, so callers don't hold on to an element that has since
  // been replaced. It reaches only fields of _site; the result is null when no control is bound to
  // the path.
  ComPtr<IHTMLElement> Control(const char16_t* field) {
    CHtmlElemFindByAttribute find(u"clv:datasrc", (u"/_site/" + std::u16string(field)).c_str(), false);
    IterateHtmlDoc(view->Document().get(), &find);
    for (int i = 0; i < find.GetNumberOfElements(); ++i) {
      // Several elements may carry the same path. Those without clv:control, such as labels or
      // placeholders left as they were, are passed over, and the first real control wins.
      ComPtr<IHTMLElement> element;
      find.GetElement(ComOut(element), i);
      if (!GetHTMLNodeAttributeText(element.get(), u"clv:control").empty()) return element;
    }
    return {};
  }
  std::u16string Shown(const char16_t* field) {
    std::u16string text;
    GetHTMLNodeText(Control(field).get(), text);
    return text;
  }
  // Gives the markup inside the control, where Shown gives only its text. The field must have a
  // control, as the result of Control is used unchecked.
  std::u16string InnerHtml(const char16_t* field) {
    ATL::CComBSTR html;
    Control(field)->get_innerHTML(&html.m_str);
    return webtext::BstrText(html);
  }
  // The defaults stand for leaving a field: no undo record is asked for, and a refused value is
  // replaced on screen by the stored one.
  bool Commit(const char16_t* field, std::u16string& error, std::unique_ptr<CSimpleUndoRedo>* change = nullptr,
              ERefusedValue refused = ERefusedValue::kShowStored) {
    return projvw::CommitFieldValue(Control(field).get(), Store(), error, change, refused);
  }

  // Both point at _site and its item until a test sets them to a type of its own. Control keeps
  // looking under _site even then.
  CCustomCatalogItem* category = nullptr;
  CDataItem* item = nullptr;
  TRecordingHtmlView* view = nullptr;
};

TEST_F(ProjectVwUtilTest, EachControlTypeBecomesItsControlAndUnknownOnesStayPlaceholders) {
  // Control type 9 has no control of its own. The field must be added before the page is opened,
  // so that its placeholder fails on the type and not on a missing field.
  AddField(category, u"_odd", DATAFORMAT_STRING, 9);
  OpenFields(
      u"<span class=\"temp-ctrl\" id=\"odd\" clv:datasrc=\"/_site/_odd\"></span>"
      u"<span class=\"temp-ctrl\" id=\"nocat\" clv:datasrc=\"/_none/_x\"></span>"
      u"<span class=\"other\" id=\"plain\" clv:datasrc=\"/_site/_name\"></span>");
  // The formula field counts as "text" here just like _name, so its kind alone doesn't tell it
  // apart; the background colour checked below does.
  const struct {
    const char16_t* field;
    const char16_t* kind;
  } cases[] = {{u"_name", u"text"},      {u"_count", u"text"}, {u"_due", u"date"},
               {u"_notes", u"richtext"}, {u"_total", u"text"}, {u"_size", u"dropdown"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.field));
    ASSERT_TRUE(Control(c.field));
    EXPECT_EQ(GetHTMLNodeAttributeText(Control(c.field).get(), u"clv:control"), c.kind);
  }
  ATL::CComBSTR outer;
  Control(u"_total")->get_outerHTML(&outer.m_str);
  EXPECT_NE(webtext::BstrText(outer).find(u"background-color: #c0c0c0"), std::u16string::npos)
      << "a formula field is silver: " << Narrow(webtext::BstrText(outer));
  // The three stay for different reasons: an unknown control type, a path to no type, and a valid
  // path without the temp-ctrl class. Finding each by its id shows that the element is still in
  // the page.
  for (const char16_t* id : {u"odd", u"nocat", u"plain"}) EXPECT_TRUE(ById(view, id)) << Narrow(id);
}

TEST_F(ProjectVwUtilTest, AQuickFillSourceOnThePlaceholderReachesTheTextBox) {
  OpenFields(u"<span class=\"temp-ctrl\" clv:quick-fill=\"source=/_site/_name\" clv:datasrc=\"/_site/_key\"></span>");
  CHtmlElemFindByAttribute find(u"clv:datasrc", u"/_site/_key", false);
  IterateHtmlDoc(view->Document().get(), &find);
  // One match comes from the standard fields and one from the extra markup. The one with the
  // quick-fill source is last, hence index 1 below.
  ASSERT_EQ(find.GetNumberOfElements(), 2);
  ComPtr<IHTMLElement> second;
  find.GetElement(ComOut(second), 1);
  EXPECT_NE(GetHTMLNodeAttributeText(second.get(), u"clv:quick-fill").find(u"/_site/_name"), std::u16string::npos);
}

TEST_F(ProjectVwUtilTest, StoredValuesAreShownByKind) {
  item->SetProperty(u"_size", u"1");
  OpenFields();
  EXPECT_EQ(Shown(u"_name"), u"North");
  EXPECT_EQ(Shown(u"_count"), u"7");
  EXPECT_EQ(Shown(u"_rate"), u"");
  // Starts at a value no entry has, so a failed read can't pass for a selection.
  LONG index = -1;
  webtext::QueryAs<IHTMLSelectElement>(Control(u"_size").get(), IID_IHTMLSelectElement)->get_selectedIndex(&index);
  EXPECT_EQ(index, 1) << "a list shows the stored index, not a text";
  // The drop-down stood at 1 before, so reading 0 after the refill proves that the empty value
  // moved the selection and did not just leave it alone.
  item->SetProperty(u"_size", u"");
  Refill();
  webtext::QueryAs<IHTMLSelectElement>(Control(u"_size").get(), IID_IHTMLSelectElement)->get_selectedIndex(&index);
  EXPECT_EQ(index, 0) << "an empty value selects the first entry";
}

TEST_F(ProjectVwUtilTest, OnlyPendingPathsAreRefreshedInThatMode) {
  OpenFields();
  // Both stored values change after the page was filled, but only _count is listed as pending.
  // _name must go on showing the old North although the item already holds South.
  item->SetProperty(u"_name", u"South");
  item->SetProperty(u"_count", u"9");
  projvw::CHtmlProjViewUpateCtrlValues update(Store(), projvw::CHtmlProjViewUpateCtrlValues::kPendingPaths);
  update.SetPendingPaths({u"/_site/_count"});
  IterateHtmlDoc(view->Document().get(), &update);
  update.UpdateValues();
  EXPECT_EQ(Shown(u"_count"), u"9");
  EXPECT_EQ(Shown(u"_name"), u"North");
}

// The cases share one item and run in order, so each stored value builds on the case before. For
// _count, "12a" is refused and leaves the 7 from SetUp, the empty text clears it, and "42" is then
// stored.
TEST_F(ProjectVwUtilTest, TypedValuesAreConvertedValidatedAndStoredOrRefused) {
  OpenFields();
  struct Case {
    const char16_t* field;
    const char16_t* typed;
    bool accepted;
    const char16_t* stored;  // after the commit
    const char16_t* error;   // the start of the error text; empty: none
  } cases[] = {
      {u"_count", u"12a", false, u"7", u"Not a valid number."},
      {u"_count", u"", true, u"", u""},
      {u"_count", u"42", true, u"42", u""},
      {u"_due", u"2026-13-45", false, u"", u"Invalid date or date format, use format: "},
      {u"_due", u"", true, u"", u""},
      {u"_name", u"South", true, u"South", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.field) + " " + Narrow(c.typed));
    Control(c.field)->put_innerText(ATL::CComBSTR(c.typed));
    std::u16string error;
    EXPECT_EQ(Commit(c.field, error), c.accepted);
    EXPECT_EQ(item->GetProperty(c.field), c.stored);
    // Only the start is compared, since the date message goes on after "use format: ".
    EXPECT_EQ(error.substr(0, std::char_traits<char16_t>::length(c.error)), c.error);
    if (!c.accepted) {
      EXPECT_EQ(Shown(c.field), c.stored) << "a refused value gives way to the stored one";
    }
    // Stored while the field stays open (a save, the auto-save): the same answer, and a
    // refused value stays as typed.
    Control(c.field)->put_innerText(ATL::CComBSTR(c.typed));
    // The same text is committed a second time in the other mode. With "12a" the first pass puts 7
    // back on screen, while this one leaves "12a" there; the item holds 7 both times.
    EXPECT_EQ(Commit(c.field, error, nullptr, ERefusedValue::kKeepTyped), c.accepted);
    EXPECT_EQ(item->GetProperty(c.field), c.stored);
    EXPECT_EQ(Shown(c.field), c.typed);
  }
}

// The undo record holds the path as its tag and the old value as its state: after North is changed
// to West, the state is North. Committing North over North succeeds but leaves the pointer null,
// so no empty undo step arises.
TEST_F(ProjectVwUtilTest, AStoredChangeGivesTheValueBeforeAndAnEqualValueGivesNone) {
  OpenFields();
  std::u16string error;
  std::unique_ptr<CSimpleUndoRedo> change;
  Control(u"_name")->put_innerText(ATL::CComBSTR(u"North"));
  EXPECT_TRUE(Commit(u"_name", error, &change));
  EXPECT_FALSE(change) << "an unchanged value records nothing";
  Control(u"_name")->put_innerText(ATL::CComBSTR(u"West"));
  EXPECT_TRUE(Commit(u"_name", error, &change));
  ASSERT_TRUE(change);
  EXPECT_EQ(std::string(change->GetTag()), "/_site/_name");
  EXPECT_EQ(std::string(change->GetState()), "North");
}

TEST_F(ProjectVwUtilTest, ADropDownStoresTheIndexOfItsSelectedEntry) {
  OpenFields();
  // SetUp stored 1, so choosing entry 0 is a real change. The item must then hold "0", not the
  // label Small or its value "s".
  webtext::QueryAs<IHTMLSelectElement>(Control(u"_size").get(), IID_IHTMLSelectElement)->put_selectedIndex(0);
  std::u16string error;
  EXPECT_TRUE(Commit(u"_size", error));
  EXPECT_EQ(item->GetProperty(u"_size"), u"0");
}

// Fields without a conversion from their text used to compare the empty value with the
// stored one and could overwrite it.
TEST_F(ProjectVwUtilTest, FieldsWithoutAConversionCommitNothingAndSucceed) {
  item->SetProperty(u"_total", u"=1+2");
  OpenFields();
  for (const char16_t* field : {u"_total", u"_key"}) {
    SCOPED_TRACE(Narrow(field));
    const std::u16string before = item->GetProperty(field);
    // Empty text is tried as well as typed text, because an empty result is what could wipe out
    // the stored value.
    for (const char16_t* typed : {u"", u"typed over"}) {
      Control(field)->put_innerText(ATL::CComBSTR(typed));
      std::u16string error;
      std::unique_ptr<CSimpleUndoRedo> change;
      // Having nothing to convert counts as success. A false result is kept for refused values and
      // for controls that lead to no field.
      EXPECT_TRUE(Commit(field, error, &change));
      EXPECT_TRUE(error.empty());
      EXPECT_FALSE(change);
      EXPECT_EQ(item->GetProperty(field), before);
    }
  }
}

// One control has a path that leads to no type, the other has no path at all. Both give false with
// an empty error, which sets them apart from a refused value, where the error says why.
TEST_F(ProjectVwUtilTest, AControlWithoutAFieldFailsWithoutAnError) {
  OpenFields(
      u"<span id=\"stray\" clv:control=\"text\" clv:datasrc=\"/_none/_x\"></span>"
      u"<span id=\"nopath\" clv:control=\"text\"></span>");
  for (const char16_t* id : {u"stray", u"nopath"}) {
    std::u16string error;
    EXPECT_FALSE(projvw::CommitFieldValue(ById(view, id).get(), Store(), error, nullptr)) << Narrow(id);
    EXPECT_TRUE(error.empty());
  }
  std::u16string error;
  // Here the control is a good one and only the data store is missing.
  EXPECT_FALSE(projvw::CommitFieldValue(Control(u"_name").get(), nullptr, error, nullptr));
}

// A memo's stored HTML used to enter the page as it was.
TEST_F(ProjectVwUtilTest, AStoredMemoIsShownWithoutScriptsOrHandlersAndStaysStored) {
  const std::u16string stored =
      u"<b>kept</b><script>alert(1)</script><img src=\"a.png\" onerror=\"alert(2)\">"
      u"<a href=\"javascript:alert(3)\">link</a>";
  // Must be set before the page is opened, as OpenFields fills the controls.
  item->SetProperty(u"_notes", stored.c_str());
  OpenFields();
  std::u16string shown = InnerHtml(u"_notes");
  for (char16_t& c : shown)
    c = c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;  // the engine writes tags upper-case
  EXPECT_NE(shown.find(u"<b>kept</b>"), std::u16string::npos) << Narrow(shown);
  for (const char16_t* banned : {u"script", u"onerror", u"javascript:"})
    EXPECT_EQ(shown.find(banned), std::u16string::npos) << Narrow(banned) << " in " << Narrow(shown);
  // The cleaning touches only what is shown. The item keeps its text unchanged, so opening a page
  // does not alter project data.
  EXPECT_EQ(item->GetProperty(u"_notes"), stored);
}

// Type and property names of custom fields come from the project file.
TEST_F(ProjectVwUtilTest, TheCustomFieldTableEscapesNamesAndItsFieldsStillBind) {
  // The quote in the name would end an attribute value early if it were written to the page
  // unescaped, and the rest would become an onclick handler of its own.
  const std::u16string field = u"_f\" onclick=\"alert(1)";
  category = MakeCategory(u"_site2");
  AddField(category, field.c_str(), DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  category->SetPropertyFlag(field.c_str(), PF_UINAME, u"<b>Bold</b> & more");
  project.GetDataDoc()->GetCustomCatalogItems()->Add(category);
  item = category->CreateNewItem();
  item->SetProperty(field.c_str(), u"held");
  category->AddItemToCollection(item);
  view = Open("table", &project);
  ShowPage(view, "<html><body><div><span id=\"customdata__site2\"></span></div></body></html>");
  projvw::BuildCustomDataTable(ById(view, u"customdata__site2").get(), category, 136);
  // The table is built with placeholders, so the controls have to be put in afterwards, as on any
  // other page.
  InsertControls();
  CHtmlElemFindByAttribute links(u"clv:datasrc", (u"/_site2/" + field).c_str(), false);
  IterateHtmlDoc(view->Document().get(), &links);
  // The search uses the name with its quote as it is. Matches therefore show that escaping holds
  // only in the markup and that the parsed attribute gives the original path back.
  ASSERT_EQ(links.GetNumberOfElements(), 2) << "the label and the control carry the unescaped path";
  ComPtr<IHTMLElement> label;
  links.GetElement(ComOut(label), 0);
  std::u16string text;
  GetHTMLNodeText(label.get(), text);
  // The tags come back as plain text, so the label was escaped and not parsed as bold.
  EXPECT_EQ(text, u"<b>Bold</b> & more");
  EXPECT_TRUE(GetHTMLNodeAttributeText(label.get(), u"onclick").empty());
  ASSERT_TRUE(ById(view, u"addnew__site2"));
  ComPtr<IHTMLElement> control;
  links.GetElement(ComOut(control), 1);
  control->put_innerText(ATL::CComBSTR(u"typed"));
  std::u16string error;
  // Calls the function directly, since the Commit helper finds controls under _site only. Storing
  // through this control shows that a path with a quote in it still leads to its field.
  EXPECT_TRUE(projvw::CommitFieldValue(control.get(), Store(), error, nullptr));
  EXPECT_EQ(item->GetProperty(field.c_str()), u"typed");
}

TEST_F(ProjectVwUtilTest, ATableWithoutCustomFieldsHoldsOnlyTheAddRow) {
  // This type is never added to the project's catalog, so the test owns it and deletes it at the
  // end.
  auto* plain = MakeCategory(u"_plain");
  view = Open("empty", &project);
  ShowPage(view, "<html><body><div><span id=\"customdata__plain\"></span></div></body></html>");
  projvw::BuildCustomDataTable(ById(view, u"customdata__plain").get(), plain, 136);
  // The id belonged to a span before the call. That it now answers as a table shows that the table
  // has taken over the span's place and id.
  auto table = webtext::QueryAs<IHTMLTable>(ById(view, u"customdata__plain").get(), IID_IHTMLTable);
  ASSERT_TRUE(table);
  CHtmlElemFindByTagName rows(u"TR", false);
  // Walks down from the table only, so just its own rows are counted. With no custom fields, the
  // single row is the one for adding a field.
  IterateHtmlDocDown(ById(view, u"customdata__plain").get(), &rows);
  EXPECT_EQ(rows.GetNumberOfElements(), 1);
  EXPECT_TRUE(ById(view, u"addnew__plain"));
  delete plain;
}

}  // namespace
