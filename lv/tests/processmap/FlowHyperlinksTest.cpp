// The hyperlinks of process-map shapes: inserted through the hyperlink dialog, opened,
// deleted, and kept valid as the project's tools are renamed or removed, also while the
// map was closed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/document/Hyperlink.h"
#include "core/globaldata/DataDocument.h"
#include "groundwork/EncodingUtil.h"
#include "lv/startpage/HyperlinkDialog.h"
#include "lv/tests/processmap/FlowProjectFixture.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/Datagraphicsutil.h"
#include "lv/viewbase/UIModule.h"

namespace {

// The number serves both as the index asked for and as the answer expected: GetMarkerIndex(1)
// gives 1 while the icon shows and -1 while it is hidden.
constexpr int kHyperlinkMarker = 1;

// The tests drive the view's own command handlers and then compare the places that must agree on a
// link: the activity's CHyperlink, the shape's Hyperlink() and the shape's marker. UndoDepth tells
// whether a command was recorded.
class FlowHyperlinks : public FlowProjectTest {
 protected:
  // The dialog opened by the insert command gets the two fields and the button.
  void Insert(TFlowView* view, const std::u16string& display, const std::u16string& address,
              vcl::TModalResult button = vcl::mrOk) {
    // The expectation must be in place before the command runs, because the dialog is modal and is
    // answered inside that call. The lambda captures by value, so the texts and the button are its
    // own copies.
    vcltest::ExpectModal(u"HyperlinkDialog", [=](vcl::TCustomForm& form) {
      auto& dialog = static_cast<THyperlinkDialog&>(form);
      dialog.ebDisplay->SetText(display);
      dialog.ebLink->SetText(address);
      // OK goes through the dialog's click handler, so what the dialog does with the typed address
      // is tested too. Another button only sets the modal result and leaves that handler out.
      if (button == vcl::mrOk)
        dialog.OnOkClick(dialog.btnOk);
      else
        dialog.SetModalResult(button);
    });
    view->OnInsertHyperlinkClick(nullptr);
  }
  // The address a tool link is expected to hold: the tool's persistent id as text, braces kept. It
  // reads tool, so it must not be called once a test has set that pointer to null.
  std::u16string ToolId() const { return groundwork::GUIDToString(tool->GetPersistID(), /*withoutBraces=*/false); }
};

TEST_F(FlowHyperlinks, a_tool_named_in_any_case_becomes_a_tool_link_with_its_icon_and_one_undo_step) {
  TFlowView* view = Open(flow);
  TFlowShape* shape = AddShape(view, ntRectangle, "Step");
  Select(view, {shape});
  const int before = UndoDepth(view);
  // The typed address differs from the tool's name in case only. The link still gets the tool's id
  // as its address and the tool's own spelling, Charter, as its name.
  Insert(view, u"See charter", u"cHARTER");
  const CHyperlink& link = *ActivityOf(shape)->GetHyperlink();
  EXPECT_EQ(link.GetType(), CHyperlink::htInternal);
  EXPECT_EQ(std::u16string(link.GetLink()), ToolId());
  EXPECT_EQ(std::u16string(link.GetToolName()), u"Charter");
  EXPECT_EQ(shape->GetMarkerIndex(kHyperlinkMarker), kHyperlinkMarker);
  EXPECT_EQ(shape->Hyperlink().Label(), u"See charter");
  EXPECT_EQ(shape->Hyperlink().HRef(), ToolId());
  // Address, label and icon change together, so a single undo has to take back the whole insert.
  EXPECT_EQ(UndoDepth(view), before + 1);
}

TEST_F(FlowHyperlinks, with_icons_off_a_confirmed_link_sets_label_and_address_but_no_icon) {
  TFlowView* view = Open(flow);
  TFlowShape* shape = AddShape(view, ntRectangle, "Step");
  Select(view, {shape});
  view->OnViewHyperlinkIconsClick(nullptr);
  // Guards the setup: with the icons still shown, the marker check below would test the wrong
  // case.
  ASSERT_FALSE(view->ShowHyperlinkIcons());
  Insert(view, u"Site", u"https://example.org/a");
  EXPECT_EQ(shape->GetMarkerIndex(kHyperlinkMarker), -1);
  EXPECT_EQ(shape->Hyperlink().HRef(), u"https://example.org/a");
  EXPECT_EQ(ActivityOf(shape)->GetHyperlink()->GetType(), CHyperlink::htExternal);
}

TEST_F(FlowHyperlinks, cancelling_after_a_clear_puts_the_link_back_and_records_nothing) {
  TFlowView* view = Open(flow);
  TFlowShape* shape = AddShape(view, ntRectangle, "Step");
  Select(view, {shape});
  Insert(view, u"Site", u"https://example.org/a");
  // Taken after the first insert, so the comparison at the end counts only what the cancelled
  // dialog adds.
  const int before = UndoDepth(view);
  vcltest::ExpectModal(u"HyperlinkDialog", [](vcl::TCustomForm& form) {
    auto& dialog = static_cast<THyperlinkDialog&>(form);
    // Clear comes before Cancel on purpose: if clearing reached the activity, the marker or the
    // undo history and stayed there, one of the checks below would fail.
    dialog.OnClearClick(dialog.btnClear);
    dialog.SetModalResult(vcl::mrCancel);
  });
  view->OnInsertHyperlinkClick(nullptr);
  EXPECT_EQ(std::u16string(ActivityOf(shape)->GetHyperlink()->GetLink()), u"https://example.org/a");
  EXPECT_EQ(std::u16string(ActivityOf(shape)->GetHyperlink()->GetDisplay()), u"Site");
  EXPECT_EQ(shape->GetMarkerIndex(kHyperlinkMarker), kHyperlinkMarker);
  EXPECT_EQ(UndoDepth(view), before);
}

TEST_F(FlowHyperlinks, commands_without_a_single_shape_do_nothing) {
  TFlowView* view = Open(flow);
  TFlowShape* a = AddShape(view, ntRectangle, "A");
  TFlowShape* b = AddShape(view, ntRectangle, "B", 4320);
  Select(view, {a, b});
  view->OnInsertHyperlinkClick(nullptr);  // an unexpected dialog would fail the test
  // With nothing selected there is no shape to read a link from, so both commands have to return
  // before they look for one.
  Select(view, {});
  view->OnOpenHyperlinkClick(nullptr);
  view->OnRemoveHyperlinkClick(nullptr);
  EXPECT_TRUE(views.followed.empty());
}

TEST_F(FlowHyperlinks, delete_keeps_the_tool_name_and_hides_the_link_and_open_follows_it) {
  TFlowView* view = Open(flow);
  TFlowShape* shape = AddShape(view, ntRectangle, "Step");
  Select(view, {shape});
  Insert(view, u"See charter", u"Charter");
  view->OnOpenHyperlinkClick(nullptr);
  // The followed list holds the addresses that were opened; comparing the whole vector also shows
  // that the link was followed once and not twice.
  EXPECT_EQ(views.followed, std::vector<std::u16string>{ToolId()});
  view->OnRemoveHyperlinkClick(nullptr);
  // The link object outlives the delete and is emptied in place, going back to the external type.
  // Of the fields checked here only the tool name survives, so a leftover name does not mean that
  // the shape still has a link; the address tells that.
  const CHyperlink& link = *ActivityOf(shape)->GetHyperlink();
  EXPECT_EQ(link.GetType(), CHyperlink::htExternal);
  EXPECT_EQ(std::u16string(link.GetLink()), u"");
  EXPECT_EQ(std::u16string(link.GetDisplay()), u"");
  EXPECT_EQ(link.GetToolViewGuid(), GUID{});
  EXPECT_EQ(std::u16string(link.GetToolName()), u"Charter");
  EXPECT_EQ(shape->GetMarkerIndex(kHyperlinkMarker), -1);
  EXPECT_EQ(shape->Hyperlink().HRef(), u"");
}

TEST_F(FlowHyperlinks, renaming_a_tool_renames_its_links_and_removing_it_clears_them) {
  TFlowView* view = Open(flow);
  TFlowShape* first = AddShape(view, ntRectangle, "A");
  TFlowShape* second = AddShape(view, ntRectangle, "B", 4320);
  TFlowShape* web = AddShape(view, ntRectangle, "C", 7200);
  for (TFlowShape* shape : {first, second}) {
    // The insert command needs a single selected shape, so each shape is selected alone before its
    // dialog opens.
    Select(view, {shape});
    Insert(view, u"See charter", u"Charter");
  }
  Select(view, {web});
  Insert(view, u"Site", u"https://example.org/a");
  // The map is open, so the new name has to reach both links at once, without a reload.
  tool->SetName(u"Project Charter");
  for (TFlowShape* shape : {first, second})
    EXPECT_EQ(std::u16string(ActivityOf(shape)->GetHyperlink()->GetToolName()), u"Project Charter");
  linked->GetDocs()->Remove(tool);
  // Cleared together with the tool, so that nothing later can reach the removed document through
  // the fixture. ToolId() is off limits from here on.
  tool = nullptr;
  for (TFlowShape* shape : {first, second}) {
    EXPECT_EQ(std::u16string(ActivityOf(shape)->GetHyperlink()->GetLink()), u"");
    EXPECT_EQ(shape->GetMarkerIndex(kHyperlinkMarker), -1);
  }
  EXPECT_EQ(std::u16string(ActivityOf(web)->GetHyperlink()->GetLink()), u"https://example.org/a")
      << "links to pages do not depend on tools";
}

// The map is closed while its tool is renamed and another one removed; the load repairs
// both links before the shapes are bound.
TEST_F(FlowHyperlinks, loading_repairs_links_whose_tool_was_renamed_or_removed_while_closed) {
  // A second tool for the removal, so that the fixture's own tool remains for the rename.
  auto* gone = new CFlowDocument();
  gone->SetName(u"Gone");
  linked->GetDocs()->Add(gone);
  linked->GetProjectDocs()->Add(gone);
  tree->SetProject(linked);  // the tree lists it
  TFlowView* view = Open(flow);
  TFlowShape* renamed = AddShape(view, ntRectangle, "A");
  TFlowShape* removed = AddShape(view, ntRectangle, "B", 4320);
  Select(view, {renamed});
  Insert(view, u"See charter", u"Charter");
  Select(view, {removed});
  Insert(view, u"See gone", u"Gone");
  // The shape pointers end with the view, but the activities are read again after it, so these are
  // the handles that connect the first opening with the second.
  CFlowActivity* renamedActivity = ActivityOf(renamed);
  CFlowActivity* removedActivity = ActivityOf(removed);
  // The order makes the case: the chart is stored with both links intact, then the view goes, and
  // only then do the tools change, when no open view can adjust the links.
  view->StoreDiagram();
  delete view;
  tool->SetName(u"Project Charter");
  linked->GetDocs()->Remove(gone);
  // Read after the tools changed and before the map is opened again, so the comparison at the end
  // covers the repair made by the load as well as the commit.
  const std::string stored = flow->GetData()->GetUTF8();

  view = Open(flow);
  // The repair hides a shape's link: a change of the open, which writes the chart out once as
  // it opened, so that closing it untouched stores nothing.
  EXPECT_EQ(view->BoundStateReads(), 0);
  EXPECT_EQ(view->fcFlow->Items().Writes(), 1u);
  EXPECT_EQ(std::u16string(renamedActivity->GetHyperlink()->GetToolName()), u"Project Charter");
  EXPECT_EQ(std::u16string(removedActivity->GetHyperlink()->GetLink()), u"");
  // The reopened view has new shapes, so the one to check is looked up by its activity.
  TFlowShape* reloaded = dynamic_cast<TFlowShape*>(view->fcFlow->Items().FindByData(removedActivity));
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(reloaded->GetMarkerIndex(kHyperlinkMarker), -1);
  EXPECT_EQ(reloaded->Hyperlink().HRef(), u"");
  // Ending the edit gives the view its chance to store, so it must come before the stored text is
  // compared.
  view->CommitEdits(ECommitEdits::kEndEditing);
  EXPECT_EQ(flow->GetData()->GetUTF8(), stored);
}

// Tool links that show a custom data category of the tool, beside a link to a page.
class FlowCategoryLinks : public FlowHyperlinks {
 protected:
  // The base goes first because it provides the flow, the tool and the project used here. The
  // category is in the document before the map opens;
  // a_category_added_while_the_map_is_open_is_watched_too covers the other order.
  void SetUp() override {
    FlowHyperlinks::SetUp();
    category = AddCategory(u"risks", u"Risks");
    view = Open(flow);
    for (int i = 0; i < 3; ++i) {
      shapes[i] = AddShape(view, ntRectangle, "Step", 1440 + 2880 * i);
      Select(view, {shapes[i]});
      // Shapes 0 and 1, at 1440 and 4320, link to the tool; shape 2, at 7200, links to the page
      // and should not react to category changes.
      Insert(view, u"Link", i == 2 ? u"https://example.org/a" : u"Charter");
    }
    // Only link 0 names the category of the fixture. Link 1 points to the same tool under another
    // code, which shows that links are matched by the hint and not by the tool alone.
    Link(0).SetToolViewHint(u"risks");
    Link(1).SetToolViewHint(u"other");
  }
  // Code and display name are set before the item is added, so the document never lists a category
  // without them. The returned pointer serves for later changes and for the removal.
  CCustomCatalogItem* AddCategory(const char16_t* code, const char16_t* display) {
    auto* added = new CCustomCatalogItem();
    added->SetItemFlag(IF_TYPE, code);
    added->SetItemFlag(IF_UINAME, display);
    linked->GetDataDoc()->GetCustomCatalogItems()->Add(added);
    return added;
  }
  CHyperlink& Link(int i) { return *ActivityOf(shapes[i])->GetHyperlink(); }
  std::u16string Hint(int i) { return Link(i).GetToolViewHint(); }
  std::u16string ToolName(int i) { return Link(i).GetToolName(); }

  CCustomCatalogItem* category = nullptr;
  TFlowView* view = nullptr;
  TFlowShape* shapes[3] = {};
};

TEST_F(FlowCategoryLinks, removing_a_category_clears_the_links_that_show_it_with_their_tool_name) {
  // The removal itself must clear the links. The category is still alive at this point and is
  // deleted only afterwards.
  linked->GetDataDoc()->GetCustomCatalogItems()->Remove(category);
  delete category;  // out of the document, the category is the remover's
  category = nullptr;
  EXPECT_EQ(std::u16string(Link(0).GetLink()), u"");
  // Deleting a link by command keeps its tool name; losing the category empties the name as well.
  EXPECT_EQ(ToolName(0), u"");
  EXPECT_EQ(Hint(0), u"");
  EXPECT_EQ(shapes[0]->GetMarkerIndex(kHyperlinkMarker), -1);
  EXPECT_EQ(shapes[0]->Hyperlink().HRef(), u"");
  EXPECT_EQ(std::u16string(Link(1).GetLink()), ToolId()) << "a link that shows another category stays";
  EXPECT_EQ(ToolName(1), u"Charter");
  EXPECT_EQ(std::u16string(Link(2).GetLink()), u"https://example.org/a");
}

TEST_F(FlowCategoryLinks, a_new_code_or_display_name_is_followed_by_the_links_that_name_the_category) {
  struct Case {
    const char* what;
    const char16_t* hint0;  // the first link's view hint before the change
    int flag;
    const char16_t* value;
    const char16_t* hintAfter;
    const char16_t* toolNameAfter;
  };
  // In the second row the link says risks when the code becomes hazards, so its hint changes and
  // the name stays Charter. In the third row the link already says hazards2 when the code becomes
  // that, so the hint stays and the name goes from Charter to Risks.
  const Case cases[] = {
      {"the display name becomes the tool name", u"risks", IF_UINAME, u"Open risks", u"risks", u"Open risks"},
      {"a link naming the old code takes the new one", u"risks", IF_TYPE, u"hazards", u"hazards", u"Charter"},
      {"a link already naming the new code takes the display name", u"hazards2", IF_TYPE, u"hazards2", u"hazards2",
       u"Risks"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The category is reset before the link, because resetting it is itself a change that links
    // follow. After the first case, setting the display name back turns link 0's tool name into
    // Risks, and SetToolName below then restores Charter.
    category->SetItemFlag(IF_TYPE, u"risks");
    category->SetItemFlag(IF_UINAME, u"Risks");
    Link(0).SetToolViewHint(c.hint0);
    Link(0).SetToolName(u"Charter");
    category->SetItemFlag(c.flag, c.value);
    EXPECT_EQ(Hint(0), c.hintAfter);
    EXPECT_EQ(ToolName(0), c.toolNameAfter);
    // Link 1 names another code throughout, so a change here would mean that the category's links
    // are chosen too widely.
    EXPECT_EQ(Hint(1), u"other");
    EXPECT_EQ(ToolName(1), u"Charter");
  }
}

TEST_F(FlowCategoryLinks, a_category_added_while_the_map_is_open_is_watched_too) {
  // SetUp has already opened the map, so the view must also follow items that were not in the list
  // at that time.
  CCustomCatalogItem* added = AddCategory(u"audits", u"Audits");
  Link(1).SetToolViewHint(u"audits");
  added->SetItemFlag(IF_UINAME, u"Site audits");
  EXPECT_EQ(ToolName(1), u"Site audits");
  linked->GetDataDoc()->GetCustomCatalogItems()->Remove(added);
  delete added;
  EXPECT_EQ(std::u16string(Link(1).GetLink()), u"");
  // Link 0 still names risks, so removing audits must leave it alone.
  EXPECT_EQ(std::u16string(Link(0).GetLink()), ToolId());
}

TEST_F(FlowCategoryLinks, a_renamed_activity_field_is_renamed_in_activity_graphics_only) {
  CCustomCatalogItem* fields = AddCategory(u"activity", u"Activity");
  fields->CreateProperty(u"owner", u"Owner", u"Owner", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u"");
  // Emptied first, so that items 0 and 1 below are the two graphics added here.
  shapes[0]->DataGraphics().Clear();
  shapes[0]->DataGraphics().Add(MakeDataGraphic(u"activity", u"owner", 3));
  // Both graphics use a field called owner and differ in their category, so matching on the field
  // name alone would wrongly rename this one too.
  shapes[0]->DataGraphics().Add(MakeDataGraphic(u"process", u"owner", 1));
  fields->SetPropertyFlag(u"owner", PF_NAME, u"lead");
  EXPECT_EQ(shapes[0]->DataGraphics().Item(0).Tag, u"lead");
  EXPECT_EQ(shapes[0]->DataGraphics().Item(1).Tag, u"owner");
}

TEST_F(FlowHyperlinks, screenshot_of_a_map_with_a_linked_shape) {
  // Declared ahead of the view because it has to outlive it: the module goes at the end of the
  // scope, the view by hand before that.
  const std::unique_ptr<TUIModule> module(vcl::New<TUIModule>(vcl::Application));  // the marks' pictures
  TFlowView* view = Open(flow);
  TFlowShape* shape = AddShape(view, ntRectangle, "Step");
  AddShape(view, ntRectangle, "Next", 4320);
  Select(view, {shape});
  Insert(view, u"Site", u"https://example.org/a");
  vcltest::SaveScreenshot(*view, "map_with_hyperlink.png");
  delete view;  // before the pictures it shows
}

}  // namespace
