// Tool links of value stream shapes that follow the project's tools and custom data
// categories as they are renamed or removed, and catalog fields renamed in the shapes'
// data graphics.

#include <memory>
#include <string>

#include "core/catalog/CustomCatalogItem.h"
#include "core/document/Hyperlink.h"
#include "core/globaldata/DataDocument.h"
#include "groundwork/EncodingUtil.h"
#include "lv/diagram/FlowDataGraphics.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "lv/tests/vsmview/VsmViewFixture.h"
#include "lv/viewbase/Datagraphicsutil.h"
#include "lv/viewbase/ShapeHyperlink.h"
#include "platform/base/Utf.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

namespace {

// A map of a new blank project of the real project service, beside a second tool,
// "Charter", that links point at.
class VsmToolLinksTest : public VsmViewTest {
 protected:
  void SetUp() override {
    VsmViewTest::SetUp();
    services = std::make_unique<lvtest::CServicesProject>(lvtest::FreshPath("vsmview/project-settings.xml"));
    linked = services->Project();
    ASSERT_NE(linked, nullptr);
    shown = new CVsmDocument();
    shown->SetName(u"Stream");
    linked->GetDocs()->Add(shown);
    tool = new CVsmDocument();
    tool->SetName(u"Charter");
    linked->GetDocs()->Add(tool);
    // The tool goes into both collections of the project. The removal test takes it out of
    // GetDocs() alone, and its links are expected to clear on that removal.
    linked->GetProjectDocs()->Add(tool);
    view = Open(shown);
    // The left edges are 1440, 4320 and 7200. A shape is 1440 wide, so a gap of the same width
    // lies between neighbours.
    for (int i = 0; i < 3; ++i) shapes[i] = AddShape(view, ntVsmProcess, "Step", 1440 + 2880 * i);
    // Shapes 0 and 1 point at the same tool with different hints, and shape 2 points at a web
    // page. A test can thus tell a change to the tool from a change to one category, and both from
    // a link that must stay as it is.
    LinkTool(0, u"risks");
    LinkTool(1, u"other");
    CHyperlink& page = Link(2);
    page.SetDisplay(u"Site");
    page.SetLink(u"https://example.org/a");
    ShowShapeHyperlink(*shapes[2], page, EHyperlinkIcons::kShown);
  }
  void TearDown() override {
    VsmViewTest::TearDown();  // the views go before the documents they show
    services.reset();
  }
  // Fills in the link on the activity first and then has the shape show it. It reads the tool's id
  // and name, so the tool must already exist and be named.
  void LinkTool(int i, const char16_t* hint) {
    CHyperlink& link = Link(i);
    link.SetType(CHyperlink::htInternal);
    link.SetDisplay(u"See it");
    link.SetLink(ToolId().c_str());
    link.SetToolName(tool->GetName());
    link.SetToolViewHint(hint);
    ShowShapeHyperlink(*shapes[i], link, EHyperlinkIcons::kShown);
  }
  CCustomCatalogItem* AddCategory(const char16_t* code, const char16_t* display) {
    auto* added = new CCustomCatalogItem();
    added->SetItemFlag(IF_TYPE, code);
    added->SetItemFlag(IF_UINAME, display);
    linked->GetDataDoc()->GetCustomCatalogItems()->Add(added);
    return added;
  }
  // The braces are part of the stored target, so a comparison with Target() needs this same form.
  // It reads the tool, so it cannot be called once a test has set the pointer to null.
  std::u16string ToolId() const { return groundwork::GUIDToString(tool->GetPersistID(), /*withoutBraces=*/false); }
  // Reaches the link through the shape's Data, so the shape must have been added to an open view
  // and have its activity.
  CHyperlink& Link(int i) { return *ActivityOf(shapes[i])->GetHyperlink(); }
  std::u16string Target(int i) { return Link(i).GetLink(); }
  std::u16string ToolName(int i) { return Link(i).GetToolName(); }
  std::u16string Hint(int i) { return Link(i).GetToolViewHint(); }

  std::unique_ptr<lvtest::CServicesProject> services;
  CProjectDocument* linked = nullptr;
  CVsmDocument* shown = nullptr;  // owned by the project
  CVsmDocument* tool = nullptr;   // owned by the project
  TVsmView* view = nullptr;
  TFlowShape* shapes[3] = {};
};

TEST_F(VsmToolLinksTest, ARenamedToolRenamesItsLinksAndARemovedOneClearsThemAndTheirIcons) {
  // Both links carry the tool's id, so both take the new name, whatever their hints say.
  tool->SetName(u"Project Charter");
  EXPECT_EQ(ToolName(0), u"Project Charter");
  EXPECT_EQ(ToolName(1), u"Project Charter");
  linked->GetDocs()->Remove(tool);
  tool = nullptr;
  for (int i : {0, 1}) {
    EXPECT_EQ(Target(i), u"") << i;
    // A cleared link also goes back from htInternal to htExternal, besides losing its target and
    // hint.
    EXPECT_EQ(Link(i).GetType(), CHyperlink::htExternal) << i;
    EXPECT_EQ(Hint(i), u"") << i;
    EXPECT_EQ(shapes[i]->GetMarkerIndex(kShapeHyperlinkMarker), -1) << i;
    EXPECT_EQ(shapes[i]->Hyperlink().HRef(), u"") << i;
    EXPECT_EQ(shapes[i]->Hyperlink().Label(), u"") << i;
  }
  EXPECT_EQ(Target(2), u"https://example.org/a") << "links to pages do not depend on tools";
  EXPECT_EQ(shapes[2]->Hyperlink().HRef(), u"https://example.org/a");
}

TEST_F(VsmToolLinksTest, ACategoryFollowsItsNamesAndOneRemovedClearsTheLinksThatShowIt) {
  // The code equals the hint that SetUp() gave to shape 0, which ties that link to this category.
  // Shape 1 has the hint "other" and acts as the control.
  CCustomCatalogItem* category = AddCategory(u"risks", u"Risks");
  category->SetItemFlag(IF_UINAME, u"Open risks");
  EXPECT_EQ(ToolName(0), u"Open risks");
  EXPECT_EQ(ToolName(1), u"Charter") << "a link that shows another category";
  // The hint has to follow the new code, or the removal below would no longer find the link: it
  // then looks for "hazards", not "risks".
  category->SetItemFlag(IF_TYPE, u"hazards");
  EXPECT_EQ(Hint(0), u"hazards");
  EXPECT_EQ(Hint(1), u"other");
  linked->GetDataDoc()->GetCustomCatalogItems()->Remove(category);
  delete category;  // out of the document, the category is the remover's
  EXPECT_EQ(Target(0), u"");
  EXPECT_EQ(shapes[0]->GetMarkerIndex(kShapeHyperlinkMarker), -1);
  EXPECT_EQ(Target(1), ToolId());
  EXPECT_EQ(Target(2), u"https://example.org/a");
}

TEST_F(VsmToolLinksTest, ARenamedFieldIsRenamedInTheGraphicsOfItsTypeOnly) {
  CCustomCatalogItem* category = AddCategory(u"audits", u"Audits");
  category->CreateProperty(u"owner", u"Owner", u"Owner", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"",
                           u"");
  TFlowDataGraphics& graphics = shapes[0]->DataGraphics();
  // One graphic belongs to the category's type and one to another type, so the rename must match
  // on the type and leave the second tag alone.
  graphics.Add(MakeDataGraphic(u"audits", u"owner", 3));
  graphics.Add(MakeDataGraphic(u"vsmshapedata", u"cycletime", 1));
  category->SetPropertyFlag(u"owner", PF_NAME, u"lead");
  // Stops the test here if a graphic was lost, because the next lines read items 0 and 1.
  ASSERT_EQ(graphics.Count(), 2);
  EXPECT_EQ(graphics.Item(0).Tag, u"lead");
  EXPECT_EQ(graphics.Item(1).Tag, u"cycletime");
}

}  // namespace
