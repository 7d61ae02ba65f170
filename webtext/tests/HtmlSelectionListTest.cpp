// The selected item, the elements a selection covers, the selection list and selecting
// controls.
#include "webtext/dom/HtmlSelection.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/html/mshtml/MsHtmlEdit.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlUtil.h"
#include "webtext/tests/WebTextPage.h"

namespace {

using namespace webtexttest;

struct EditPage : Page {
  explicit EditPage(std::string_view markup) : Page(markup) {
    VARIANT on;
    platform::VariantInit(&on);
    on.vt = VT_BOOL;
    on.boolVal = VARIANT_TRUE;
    auto commands = webtext::QueryAs<IOleCommandTarget>(doc.get(), IID_IOleCommandTarget);
    commands->Exec(&CGID_MSHTML, IDM_MULTIPLESELECTION, OLECMDEXECOPT_DONTPROMPTUSER, &on, nullptr);
  }
  // Selects the whole text of the body.
  void SelectAllText() const {
    IHTMLElement* found = nullptr;
    doc->get_body(&found);
    IHTMLTxtRange* range = nullptr;
    CreateTxtRange(ComPtr<IHTMLElement>::Adopt(found).get(), &range);
    ASSERT_NE(range, nullptr);
    range->select();
    range->Release();
  }
  // The ids of the gathered elements; releases them.
  static std::vector<std::u16string> Ids(std::vector<IHTMLElement*>& elements) {
    std::vector<std::u16string> ids;
    for (IHTMLElement* e : elements) {
      ATL::CComBSTR id;
      e->get_id(&id.m_str);
      ids.emplace_back(id.m_str ? id.m_str : u"", id.Length());
      e->Release();
    }
    elements.clear();
    return ids;
  }
};

using Ids = std::vector<std::u16string>;

TEST(HtmlSelectionList, SelectedItemOfACaretAndOfControls) {
  EditPage page("<p id=p>abc</p><img id=i1><img id=i2>");
  IHTMLElement* element = reinterpret_cast<IHTMLElement*>(1);
  IHTMLTxtRange* range = nullptr;
  GetSelectedItem(page.doc.get(), &element, &range);
  EXPECT_EQ(element, nullptr);
  ASSERT_NE(range, nullptr);
  range->Release();

  AddToSelectionList(page.ById(u"i1").get());
  AddToSelectionList(page.ById(u"i2").get());
  GetSelectedItem(page.doc.get(), &element, &range);
  EXPECT_EQ(range, nullptr);
  ASSERT_NE(element, nullptr);
  EXPECT_TRUE(webtext::SameObject(element, page.ById(u"i1").get()));
  element->Release();
  GetSelectedItem(nullptr, &element, nullptr);
  EXPECT_EQ(element, nullptr);
}

TEST(HtmlSelectionList, AddRemoveAndClear) {
  EditPage page("<img id=a><img id=b><img id=c>");
  ComPtr<IHTMLElement> a = page.ById(u"a"), b = page.ById(u"b");
  AddToSelectionList(a.get());
  AddToSelectionList(a.get());
  AddToSelectionList(b.get());
  EXPECT_EQ(PeekSelectionList(page.doc.get()), u"ELEMENT: IMG\r\n\r\nELEMENT: IMG\r\n\r\n");
  RemoveFromSelectionList(page.ById(u"c").get());  // not in the list
  EXPECT_EQ(PeekSelectionList(page.doc.get()), u"ELEMENT: IMG\r\n\r\nELEMENT: IMG\r\n\r\n");
  RemoveFromSelectionList(a.get());
  std::vector<IHTMLElement*> held;
  CHtmlSelFilterCtrlAndImg images;
  GetSelectedElements(page.doc.get(), held, &images);
  EXPECT_EQ(EditPage::Ids(held), Ids{u"b"});
  ClearSelectionList(b.get());
  EXPECT_EQ(PeekSelectionList(page.doc.get()), u"");
}

TEST(HtmlSelectionList, ParagraphsOfATextSelectionOnceEach) {
  EditPage page("<p id=p1>ab <b>cd</b></p><p id=p2>ef</p><div id=d3><span id=s>gh</span></div>");
  page.SelectAllText();
  std::vector<IHTMLElement*> gathered;
  gathered.push_back(page.ById(u"p2").Detach());  // already held: not added again
  CHtmlSelFilterParasInRange paragraphs;
  GetSelectedElements(page.doc.get(), gathered, &paragraphs);
  EXPECT_EQ(EditPage::Ids(gathered), (Ids{u"p2", u"p1", u"s"}));
  EXPECT_NE(PeekSelectionList(page.doc.get()).find(u"RANGE FROM: "), std::u16string::npos);
  // Element filters ignore text segments.
  CHtmlSelFilterTableCells cells(true);
  GetSelectedElements(page.doc.get(), gathered, &cells);
  EXPECT_TRUE(gathered.empty());
}

TEST(HtmlSelectionList, CellsOfOneTableByClimbing) {
  EditPage page(
      "<table><tr><td id=a1>x</td><td id=a2><img id=ia></td></tr></table>"
      "<table><tr><td id=b1>y</td><td id=b2><img id=ib></td></tr></table>");
  for (const char16_t* id : {u"b1", u"ib", u"a1", u"ia"}) AddToSelectionList(page.ById(id).get());
  std::vector<IHTMLElement*> gathered;
  CHtmlSelFilterTableCells cells(true);
  GetSelectedElements(page.doc.get(), gathered, &cells);
  EXPECT_EQ(EditPage::Ids(gathered), (Ids{u"b1", u"b2", u"a1"}));
  CHtmlSelFilterTableCells only(false);
  GetSelectedElements(page.doc.get(), gathered, &only);
  EXPECT_EQ(EditPage::Ids(gathered), (Ids{u"b1", u"a1"}));
  GetSelectedElements(page.doc.get(), gathered, nullptr);  // a filter is required
  EXPECT_TRUE(gathered.empty());
}

TEST(HtmlSelectionList, SelectingControlsAndTheirText) {
  EditPage page(
      "<p id=p><span id=box clv:control=check>Tick</span> <input id=t clv:control=text value=v>"
      "<span id=edit clv:control=text>typed</span></p>");
  SelectControlText(page.ById(u"box").get());  // a check box: nothing
  IHTMLElement* element = nullptr;
  IHTMLTxtRange* range = nullptr;
  GetSelectedItem(page.doc.get(), &element, &range);
  ASSERT_NE(range, nullptr);
  ATL::CComBSTR text;
  range->get_text(&text.m_str);
  EXPECT_EQ(text.Length(), 0u);
  range->Release();

  SelectControlText(page.ById(u"edit").get());
  GetSelectedItem(page.doc.get(), &element, &range);
  ASSERT_NE(range, nullptr);
  range->get_text(&text.m_str);
  EXPECT_EQ(std::u16string(text.m_str), u"typed");
  range->Release();

  SelectControl(page.ById(u"t").get());
  GetSelectedItem(page.doc.get(), &element, &range);
  ASSERT_NE(element, nullptr);
  EXPECT_TRUE(webtext::SameObject(element, page.ById(u"t").get()));
  element->Release();
  // The editor still holds the control: nothing changes.
  const std::u16string before = PeekSelectionList(page.doc.get());
  FixUpSelection(page.doc.get());
  EXPECT_EQ(PeekSelectionList(page.doc.get()), before);
}

}  // namespace
