// How an open form follows the project: links to a tool take its new name (also after a
// reload of a fill-out page) and go with the tool; a tool added later is followed too; a
// change of data definitions runs the shared data again and keeps the undo history when
// the form does not use them.

#include <memory>
#include <string>

#include "core/catalog/CustomDefChange.h"
#include "core/forms/FormDoc.h"
#include "groundwork/EncodingUtil.h"
#include "lv/formview/FormUndo.h"
#include "lv/tests/formview/FormViewFixture.h"
#include "platform/base/Utf.h"
#include "webtext/dom/HtmlAttributes.h"

namespace {

class FormViewProjectReactionsTest : public FormViewTest {
 protected:
  // A tool of the project and a form whose page links to it.
  std::string LinkingPage(CDocument* tool) {
    const std::string guid = platform::ToUtf8(groundwork::GUIDToString(tool->GetPersistID(), /*withoutBraces=*/false));
    return "<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><body><p id=\"P\">"
           "<a clv:control=\"hyperlink\" id=\"L\" href=\"#\" clv:hyperlink-url=\"" +
           guid +
           "\" clv:hyperlink-type=\"internal\" clv:hyperlink-toolname=\"Charter\">Charter</a> "
           "<span clv:control=\"text\" id=\"T\" clv:controlname=\"Owner\">x</span></p></body></html>";
  }
  CFormDocument* AddTool(const char16_t* name) {
    auto* tool = new CFormDocument();
    tool->SetName(name);
    forms.project.GetDocs()->Add(tool);
    forms.project.GetProjectDocs()->Add(tool);
    return tool;
  }
  static std::u16string ShownName(TFormView* view) {
    auto link = ById(view, u"L");
    return link ? GetHTMLNodeAttributeText(link.get(), u"clv:hyperlink-toolname") : u"(none)";
  }
};

TEST_F(FormViewProjectReactionsTest, LinksFollowARenamedToolInBothModes) {
  for (const char16_t* mode : {u"-1", u"0"}) {
    SCOPED_TRACE(mode[0] == u'-' ? "design" : "fill-out");
    CFormDocument* tool = AddTool(u"Charter");
    TFormView* view = OpenForm(LinkingPage(tool).c_str(), mode);
    ASSERT_EQ(ShownName(view), u"Charter");
    tool->SetName(u"Project charter");
    view->OnSubjectNotify(static_cast<CDocument*>(tool), kNotifyChanged, 0);
    EXPECT_EQ(ShownName(view), u"Project charter");
    view->StoreDesignEdits(TFormView::ERebuildData::kYes);
    view->ReloadFormPage();
    EXPECT_EQ(ShownName(view), u"Project charter") << "the stored form has the new name too";
    delete view;
  }
}

// The view opens before the tool exists and hears of it from the project's documents;
// the link is written to the page afterwards.
TEST_F(FormViewProjectReactionsTest, AToolAddedLaterIsFollowedAndADeletedOneTakesItsLinks) {
  TFormView* view = OpenForm(formviewtest::kFormHtml, u"-1");
  CFormDocument* tool = AddTool(u"Later");
  form->SetData(LinkingPage(tool).c_str(), nullptr, /*rebuild=*/true);
  view->ReloadFormPage();
  view->OnSubjectNotify(forms.project.GetDocs(), kNotifyMemberAdded,
                        reinterpret_cast<std::intptr_t>(static_cast<CDocument*>(tool)));
  tool->SetName(u"Renamed");
  EXPECT_EQ(ShownName(view), u"Renamed") << "the new tool is observed";
  forms.project.GetProjectDocs()->Remove(tool);
  delete tool;
  EXPECT_EQ(ShownName(view), u"(none)");
  EXPECT_TRUE(ById(view, u"T")) << "the other controls stay";
}

TEST_F(FormViewProjectReactionsTest, DefinitionChangesRunTheSharedDataAgain) {
  TFormView* view = OpenForm(formviewtest::kFormHtml, u"0");
  auto record = std::make_unique<CFormUndoRedo>();
  record->SetDataXml("<Form/>");
  view->UndoHistory().Add(std::move(record));
  ASSERT_TRUE(view->UndoHistory().CanUndo());
  CCustomDefUpdateDetails unrelated;
  view->OnSubjectNotify(forms.project.GetDataDoc(), kNotifyChanged, reinterpret_cast<std::intptr_t>(&unrelated));
  EXPECT_TRUE(view->UndoHistory().CanUndo()) << "nothing of the form changed";
  EXPECT_TRUE(view->IsSharedDataPending());
  view->OnUpdateCommands();
  EXPECT_FALSE(view->IsSharedDataPending());

  view->OnSubjectNotify(forms.project.GetDataDoc(), kNotifyChanged, 0);
  EXPECT_FALSE(view->UndoHistory().CanUndo()) << "an unknown change may touch the form";
}

}  // namespace
