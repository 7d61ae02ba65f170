// A form keeps what the user left in it: the value still being typed when the project is
// saved, and the optional sections opened or left closed, across save and a new start.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/forms/FormDoc.h"
#include "core/forms/FormOptSectionProxy.h"
#include "core/model/RuntimeManager.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/formdialogs/InsertSymbolDialog.h"
#include "lv/formview/FormView.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "platform/base/Utf.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlControlState.h"

namespace formpagestatetest {

using e2e::Utf8;

constexpr char16_t kCharter[] = u"Project Charter";
constexpr char16_t kSponsor[] = u"AD5780DD-A7B6-5920-A6B7-07E3ED09290B";  // the charter's Sponsor box

class FormPageState : public e2e::E2eTest {
 protected:
  TFormView& Form() {
    auto* view = dynamic_cast<TFormView*>(ActiveView());
    if (!view) throw vcltest::FindError("the active view is no form");
    return *view;
  }
  platform::ComPtr<IHTMLElement> Element(const char16_t* id) {
    auto document = webtext::QueryAs<IHTMLDocument3>(Form().wbBrowser->Document(), IID_IHTMLDocument3);
    IHTMLElement* element = nullptr;
    if (document) document->getElementById(ATL::CComBSTR(id), &element);
    return platform::ComPtr<IHTMLElement>::Adopt(element);
  }
  std::u16string Text(const char16_t* id) {
    std::u16string text = u"<no field>";
    if (auto element = Element(id)) GetHTMLNodeText(element.get(), text);
    return text;
  }
  // Two optional sections at the top of the charter, as its designer would have put them.
  void AddSections() {
    CFormDocument* form = Form().FormDocument();
    std::string page;
    form->GetData(/*noData=*/true, page);
    std::u16string sections;
    for (const char16_t* id : {u"SectionRisks", u"SectionNotes"}) {
      CFormOptSectionProxy proxy;
      proxy.SetID(id);
      proxy.SetName(id);
      proxy.SetDisplayName(id);
      proxy.SetInnerHtml(u"<p>More to say</p>");
      proxy.GetStyleProxy()->SetWidth(u"500px");
      sections += proxy.CreateHTML();
    }
    std::size_t body = page.find("<BODY");
    if (body == std::string::npos) body = page.find("<body");
    ASSERT_NE(body, std::string::npos);
    page.insert(page.find('>', body) + 1, platform::ToUtf8(sections));
    form->SetData(page.c_str(), nullptr, /*rebuild=*/false);
    Form().ReloadFormPage();
    Pump();
  }
  bool Collapsed(const char16_t* id) {
    auto section = Element(id);
    if (!section) throw vcltest::FindError("no section " + Utf8(id));
    return IsOptSectionCollapsed(section.get());
  }
};

// Ctrl+S with the caret still in the text box: the saved project holds what the box shows,
// and nothing is left to ask at the end.
TEST_F(FormPageState, TheValueBeingTypedIsSavedWithTheProject) {
  Start();
  DoubleClickTreeNode(kCharter);
  ClickPageElement(*Form().wbBrowser, kSponsor);
  PressKey('A', vcl::ssCtrl);
  TypeText(u"Robin Oakes");
  PressKey('S', vcl::ssCtrl);
  Pump();
  Screenshot("saved-while-typing");
  EXPECT_NE(Text(kSponsor).find(u"Robin Oakes"), std::u16string::npos) << "the caret stays in the box";
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty()) << "the save took the typed value";
  EXPECT_TRUE(Exit()) << "saved, nothing is left to ask";
  Stop();
  Start();
  DoubleClickTreeNode(kCharter);
  EXPECT_NE(Text(kSponsor).find(u"Robin Oakes"), std::u16string::npos) << Utf8(Text(kSponsor));
  EXPECT_TRUE(Exit());
}

// A section the user opened comes back open, the one left closed comes back closed.
TEST_F(FormPageState, OptionalSectionsComeBackAsTheUserLeftThem) {
  Start();
  DoubleClickTreeNode(kCharter);
  AddSections();
  ASSERT_TRUE(Collapsed(u"SectionRisks")) << "a section never opened shows closed";
  ASSERT_TRUE(Collapsed(u"SectionNotes"));
  Screenshot("sections-closed");
  ClickPageElement(*Form().wbBrowser, u"SectionRisks");
  ASSERT_FALSE(Collapsed(u"SectionRisks")) << "the click opened it";
  Screenshot("section-opened");
  Save();
  EXPECT_TRUE(Exit());
  Stop();
  Start();
  DoubleClickTreeNode(kCharter);
  Screenshot("reopened");
  EXPECT_FALSE(Collapsed(u"SectionRisks"));
  EXPECT_TRUE(Collapsed(u"SectionNotes"));
  EXPECT_TRUE(Exit());
}

// A switch to design mode and back keeps what the rich-text fields hold, the text just typed
// as well as what was entered before, and so do a save and a new start after it.
TEST_F(FormPageState, RichTextFieldsKeepTheirTextThroughDesignModeAndBack) {
  constexpr char16_t kProblem[] = u"22021E59-3E27-5496-8831-D16992C675C5";
  constexpr char16_t kGoal[] = u"BD6BCAE7-BB4F-5C44-A70F-AD788E33545E";
  constexpr char16_t kTyped[] = u" Rush orders wait too.";
  Start();
  DoubleClickTreeNode(kCharter);
  const std::u16string goal = Text(kGoal);
  ASSERT_NE(goal.find(u"Cut the average order cycle time"), std::u16string::npos) << Utf8(goal);
  ClickPageElement(*Form().wbBrowser, kProblem);
  TypeText(kTyped);
  const std::u16string problem = Text(kProblem);
  ASSERT_NE(problem.find(kTyped), std::u16string::npos) << Utf8(problem);
  ASSERT_GT(problem.size(), std::u16string_view(kTyped).size()) << "typed into the text, not over it";
  ClickMenu(u"View", u"Design Mode");
  ASSERT_TRUE(Form().IsDesignMode());
  Screenshot("design");
  ClickToolButton(u"Fill Out");
  ASSERT_FALSE(Form().IsDesignMode());
  Screenshot("filling-out-again");
  EXPECT_EQ(Text(kProblem), problem);
  EXPECT_EQ(Text(kGoal), goal) << "a field entered before the switch";
  Save();
  EXPECT_TRUE(Exit());
  Stop();
  Start();
  DoubleClickTreeNode(kCharter);
  EXPECT_EQ(Text(kProblem), problem);
  EXPECT_EQ(Text(kGoal), goal);
  EXPECT_TRUE(Exit());
}

// Insert > Symbol with the caret in a text box: the box's value with the symbol is in the
// form's data while the caret is still there, and the next key lands in the box.
TEST_F(FormPageState, AnInsertedSymbolIsStoredAndTypingGoesOnInTheField) {
  Start();
  DoubleClickTreeNode(kCharter);
  ClickPageElement(*Form().wbBrowser, kSponsor);
  PressKey(vcl::VK_END);
  const std::u16string before = Text(kSponsor);
  vcltest::ExpectModal(u"TInsertSymbolDialog", [&](vcl::TCustomForm& form) {
    auto& dialog = static_cast<TInsertSymbolDialog&>(form);
    vcl::TStringGrid& grid = *dialog.sgSymbols;
    vcl::TRect cell{};
    for (int row = 0; row < grid.RowCount(); ++row)
      for (int col = 0; col < grid.ColCount(); ++col)
        if (grid.Cells(col, row) == u"\u00a7") cell = grid.CellRect(col, row);
    ASSERT_GT(cell.Width(), 0) << "the table shows the section sign";
    ClickAt(grid, {(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2});
    vcltest::SaveScreenshot(form, "e2e-InsertSymbol-dialog.png");
    for (vcl::TButton* button : {dialog.btnInsert, dialog.btnCancel}) {
      ClickAt(*button, {button->Width() / 2, button->Height() / 2});
      Pump();
    }
  });
  ClickMenu(u"Insert", u"Symbol...");
  Screenshot("symbol-inserted");
  const std::u16string shown = Text(kSponsor);
  EXPECT_EQ(shown, before + u"\u00a7");
  _xmlNode* field = SimpleDoXPath(("//Field[@id='" + platform::ToUtf8(kSponsor) + "']").c_str(),
                                  Form().FormDocument()->GetDataXmlDoc());
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(GetNodeValue(field), platform::ToUtf8(shown)) << "stored while the caret is still in the box";
  TypeText(u"2");
  EXPECT_EQ(Text(kSponsor), shown + u"2") << "the keys go on into the box after the symbol";
  vcltest::ExpectModalResult(u"TMessageForm", vcl::mrNo);  // the changes are not kept
  EXPECT_TRUE(Exit());
}

// Ctrl+Z with the caret still in the field takes back what was typed there, Ctrl+Y brings
// it back, and the menu's Undo does what the key does; the form's data follows each step.
TEST_F(FormPageState, UndoAndRedoTakeBackTheTypingInAField) {
  constexpr char16_t kGoal[] = u"BD6BCAE7-BB4F-5C44-A70F-AD788E33545E";
  constexpr char16_t kTyped[] = u" By March.";
  Start();
  DoubleClickTreeNode(kCharter);
  const std::u16string goal = Text(kGoal);
  const auto stored = [&] {
    _xmlNode* field = SimpleDoXPath(("//Field[@id='" + platform::ToUtf8(kGoal) + "']").c_str(),
                                    Form().FormDocument()->GetDataXmlDoc());
    return field ? GetNodeValue(field) : std::string("<no field>");
  };
  const std::string goalStored = stored();
  ClickPageElement(*Form().wbBrowser, kGoal);
  TypeText(kTyped);
  const std::u16string typed = Text(kGoal);
  ASSERT_NE(typed.find(kTyped), std::u16string::npos) << Utf8(typed);
  PressKey('Z', vcl::ssCtrl);
  Screenshot("typing-undone");
  EXPECT_EQ(Text(kGoal), goal) << "Ctrl+Z takes the typing back";
  EXPECT_EQ(stored(), goalStored);
  PressKey('Y', vcl::ssCtrl);
  EXPECT_EQ(Text(kGoal), typed) << "Ctrl+Y brings it back";
  EXPECT_NE(stored().find(Utf8(kTyped)), std::string::npos) << stored();
  ClickMenu(u"Edit", u"Undo");
  EXPECT_EQ(Text(kGoal), goal) << "the menu undoes as the key does";
  EXPECT_EQ(stored(), goalStored);
  vcltest::ExpectModalResult(u"TMessageForm", vcl::mrNo);  // the changes are not kept
  EXPECT_TRUE(Exit());
}

// A project saved by a release that did not mark entries as entered (the old sample's forms
// were written so): a switch to design mode and back keeps every entry all the same, and so
// do a save and a new start after it.
TEST_F(FormPageState, EntriesWithoutTheEnteredMarkAreKeptThroughDesignModeAndBack) {
  constexpr char16_t kGoal[] = u"BD6BCAE7-BB4F-5C44-A70F-AD788E33545E";
  Start();
  DoubleClickTreeNode(kCharter);
  std::vector<_xmlNode*> marked;
  SimpleDoXPath("//Field[@modified]", Form().FormDocument()->GetDataXmlDoc(), marked);
  ASSERT_FALSE(marked.empty());
  for (_xmlNode* field : marked) RemoveNodeAttrib(field, "modified");
  CRuntimeManager::Instance().SetDirty(true);
  Save();
  EXPECT_TRUE(Exit());
  Stop();

  Start();
  DoubleClickTreeNode(kCharter);
  const std::u16string goal = Text(kGoal), sponsor = Text(kSponsor);
  ASSERT_NE(goal.find(u"Cut the average order cycle time"), std::u16string::npos) << Utf8(goal);
  ASSERT_FALSE(sponsor.empty());
  ClickMenu(u"View", u"Design Mode");
  ASSERT_TRUE(Form().IsDesignMode());
  ClickToolButton(u"Fill Out");
  ASSERT_FALSE(Form().IsDesignMode());
  EXPECT_EQ(Utf8(Text(kGoal)), Utf8(goal));
  EXPECT_EQ(Utf8(Text(kSponsor)), Utf8(sponsor));
  Save();
  EXPECT_TRUE(Exit());
  Stop();
  Start();
  DoubleClickTreeNode(kCharter);
  EXPECT_EQ(Utf8(Text(kGoal)), Utf8(goal));
  EXPECT_EQ(Utf8(Text(kSponsor)), Utf8(sponsor));
  EXPECT_TRUE(Exit());
}

}  // namespace formpagestatetest
