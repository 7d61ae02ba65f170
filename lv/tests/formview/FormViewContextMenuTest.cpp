// The page's context menu, set anew on every pop-up from the edit status and the element
// under the mouse; an earlier pop-up leaves nothing behind.

#include <string>

#include "core/forms/FormDocUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/tests/formview/FormViewFixture.h"
#include "lv/tests/viewbase/MenuDump.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/BrowserWindows.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/io/HtmlUtil.h"

namespace {

using platform::ComPtr;

// A paragraph, a layout table and a data table of two rows bound to the items of "task".
constexpr char kPage[] =
    "<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><body><p id=\"P\">Some text to click on</p>"
    "<table id=\"LT\" border=\"1\"><tr><td id=\"LC\">layout cell text</td><td>more</td></tr></table>"
    "<table clv:datatable=\"table\" id=\"D1\" clv:controlname=\"Tasks\" clv:datasrc-row=\"/task\" "
    "clv:datamode-row=\"manual\" border=\"1\"><tbody clv:datatable=\"body\"><tr clv:repeatrowindex=\"1\">"
    "<td id=\"DC\"><span clv:control=\"text\" id=\"N1\" clv:controlname=\"TaskName\">task one</span></td>"
    "</tr></tbody></table></body></html>";

class FormViewContextMenuTest : public FormViewTest {
 protected:
  // The form in fill-out mode with two rows in D1.
  TFormView* OpenFillOut() {
    forms.AddTaskType();
    form = forms.AddForm(kPage);
    AddRowToXMLDoc(form->GetDataXmlDoc(), u"D1", 1, /*before=*/false, nullptr);
    view = static_cast<TFormView*>(CreateFormView(vcl::Application, factory, form));
    view->SetBounds(0, 0, 700, 500);
    view->Show();
    view->InitView();
    return view;
  }
  // The caret in the element, which the mouse is over when the menu pops up.
  void PopUpOver(const char16_t* id) {
    ComPtr<IHTMLTxtRange> range;
    CreateTxtRange(ById(view, id).get(), ComOut(range));
    range->collapse(VARIANT_TRUE);
    range->select();
    view->UpdateViewPopup(ById(view, id).get());
  }
  bool Shown(const char16_t* name) const { return view->MenuItem(name)->Visible(); }
  bool Enabled(const char16_t* name) const { return view->MenuItem(name)->Enabled(); }
  std::string Caption(const char16_t* name) const { return groundwork::ToUtf8(view->MenuItem(name)->Caption()); }

  TFormView* view = nullptr;
};

TEST_F(FormViewContextMenuTest, NothingSelectedOffersToCopyTheForm) {
  OpenFillOut();
  PopUpOver(u"P");
  EXPECT_EQ(Caption(u"miCopy"), "&Copy Form");
  EXPECT_TRUE(Enabled(u"miCopy"));
  EXPECT_TRUE(Shown(u"miSelectAllRoot"));
  EXPECT_FALSE(Shown(u"miSelect"));
  EXPECT_EQ(view->ContextCell(), nullptr);
}

TEST_F(FormViewContextMenuTest, ACellOffersTheTableSelections) {
  OpenFillOut();
  PopUpOver(u"LC");
  EXPECT_TRUE(Shown(u"miSelect"));
  EXPECT_FALSE(Shown(u"miSelectAllRoot"));
  EXPECT_TRUE(Enabled(u"miSelectAll"));
  for (const char16_t* item : {u"miSelectTable", u"miSelectRow", u"miSelectColumn", u"miSelectCell"})
    EXPECT_TRUE(Shown(item)) << groundwork::ToUtf8(item);
  EXPECT_FALSE(Shown(u"miSelectGraph"));
  EXPECT_NE(view->ContextCell(), nullptr);
}

// A pop-up with nothing under the mouse (a page just loaded has had no mouse event) hides
// the items of the cell an earlier pop-up was over and forgets that cell.
TEST_F(FormViewContextMenuTest, APopupWithNothingUnderTheMouseKeepsNothingOfTheLastOne) {
  OpenFillOut();
  PopUpOver(u"LC");
  ASSERT_NE(view->ContextCell(), nullptr);
  view->ReloadFormPage();
  view->OnViewPopup(view->pmView);  // a new page has had no mouse event
  EXPECT_EQ(view->ContextCell(), nullptr);
  EXPECT_FALSE(Shown(u"miSelect"));
  EXPECT_TRUE(Shown(u"miSelectAllRoot"));
}

TEST_F(FormViewContextMenuTest, PictureOfTheContextMenuOverADataTable) {
  OpenFillOut();
  PopUpOver(u"N1");
  EXPECT_TRUE(formviewtest::SavePageWithMenu(*view, *view->pmView, "form-datatable-page.png",
                                             "form-datatable-context-menu.png", QPoint(60, 60)));
}

// Every item of the containers and the pop-ups as built, with the states of a command pass
// in fill-out mode.
TEST_F(FormViewContextMenuTest, TheMenusAreAsKept) {
  OpenFillOut();
  view->OnUpdateCommands();
  lvtest::ExpectMenusAsKept(*view, "form");
}

}  // namespace
