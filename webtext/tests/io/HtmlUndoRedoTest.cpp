// Undo units of program-made changes: nesting, the shared counter and stepping over the
// units titled to be skipped.
#include <gtest/gtest.h>

#include "webtext/io/HtmlUndoRedo.h"
#include "webtext/tests/WebTextPage.h"

namespace {

using namespace webtexttest;

struct UndoPage : Page {
  UndoPage() : Page("<p id=a>x</p>") {}
  void SetTitle(const char16_t* title) const { ById(u"a")->put_title(ATL::CComBSTR(title)); }
  std::u16string Title() const {
    ATL::CComBSTR title;
    ById(u"a")->get_title(&title.m_str);
    return webtext::BstrText(title);
  }
  // One unit of that title that sets the title attribute to `value`.
  void Unit(const char16_t* title, const char16_t* value) const {
    CHtmlUndoRedo unit(doc.get(), title);
    SetTitle(value);
  }
  std::u16string LastUndo() const {
    auto services = webtext::QueryAs<IServiceProvider>(doc.get(), IID_IServiceProvider);
    IOleUndoManager* undo = nullptr;
    services->QueryService(SID_SOleUndoManager, IID_IOleUndoManager, reinterpret_cast<void**>(&undo));
    ATL::CComBSTR text;
    HRESULT hr = undo->GetLastUndoDescription(&text.m_str);
    undo->Release();
    return SUCCEEDED(hr) ? webtext::BstrText(text) : u"<empty>";
  }
};

TEST(HtmlUndoRedoTest, NestedObjectsGiveOneUnitWithTheOuterTitle) {
  UndoPage page;
  Page other("<p>y</p>");
  {
    CHtmlUndoRedo outer(page.doc.get(), u"Outer");
    page.SetTitle(u"one");
    {
      CHtmlUndoRedo inner(page.doc.get(), u"Inner");
      CHtmlUndoRedo second(other.doc.get(), u"Other");  // only counts
      EXPECT_EQ(CHtmlUndoRedo::NestingDepth(), 3);
      page.SetTitle(u"two");
    }
  }
  EXPECT_EQ(CHtmlUndoRedo::NestingDepth(), 0);
  EXPECT_EQ(page.LastUndo(), u"Outer");
  ExecuteHtmlUndoRedos(page.doc.get(), IDM_UNDO);
  EXPECT_EQ(page.Title(), u"");
  EXPECT_EQ(page.LastUndo(), u"<empty>");
  ExecuteHtmlUndoRedos(page.doc.get(), IDM_REDO);
  EXPECT_EQ(page.Title(), u"two");
}

TEST(HtmlUndoRedoTest, UndoAndRedoStepOverSkippedUnits) {
  struct Case {
    const char* what;
    std::vector<const char16_t*> titles;  // bottom to top; unit i sets the title to "i"
    // Redo takes the unit on top of the redo stack first: the one just undone last.
    std::u16string afterUndo, afterRedo;
  };
  const Case cases[] = {
      {"one skipped unit over another", {u"Paste", u"Table", u"LV:SkipUndo"}, u"0", u"1"},
      {"two skipped units over another", {u"Paste", u"Table", u"LV:SkipUndo", u"LV:SkipUndo"}, u"0", u"1"},
      {"only skipped units", {u"LV:SkipUndo", u"LV:SkipUndo"}, u"", u"1"},
      {"no skipped unit", {u"Paste", u"Table"}, u"0", u"1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UndoPage page;
    for (size_t i = 0; i < c.titles.size(); ++i) page.Unit(c.titles[i], std::u16string(1, u'0' + i).c_str());
    ExecuteHtmlUndoRedos(page.doc.get(), IDM_UNDO);
    EXPECT_EQ(page.Title(), c.afterUndo);
    ExecuteHtmlUndoRedos(page.doc.get(), IDM_REDO);
    EXPECT_EQ(page.Title(), c.afterRedo);
  }
}

TEST(HtmlUndoRedoTest, OtherCommandsAndMissingInterfacesDoNothing) {
  UndoPage page;
  page.Unit(u"A", u"a");
  ExecuteHtmlUndoRedos(page.doc.get(), IDM_COPY);
  ExecuteHtmlUndoRedos(nullptr, IDM_UNDO);
  EXPECT_EQ(page.Title(), u"a");
  { CHtmlUndoRedo none(nullptr, u"Nothing"); }  // no markup services: no unit, no assertion
  EXPECT_EQ(CHtmlUndoRedo::NestingDepth(), 0);
  EXPECT_EQ(page.LastUndo(), u"A");
}

}  // namespace
