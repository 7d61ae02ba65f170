// The data panes beside a view, kept in step with what the user changes elsewhere in the
// window: the process map's Process Data pane with a shape renamed on the canvas, the
// process data view's Additional Data pane on an activity's row, and a tool link to a
// Management entry of the project tree chosen in the hyperlink dialog.

#include <gtest/gtest.h>

#include <string>

#include "core/document/Hyperlink.h"
#include "core/globaldata/DataItem.h"
#include "core/processmap/FlowActivity.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/dialogs/ToolHyperlinkDialog.h"
#include "lv/processdataview/ProcessView.h"
#include "lv/processmap/FlowView.h"
#include "lv/startpage/HyperlinkDialog.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "lv/viewbase/NodeData.h"
#include "platform/base/Utf.h"
#include "platform/html/mshtml/MsHtml.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/NxGrid.h"
#include "webtext/dom/HtmlQuery.h"

namespace {

using e2e::Utf8;

class ViewDataPanes : public e2e::E2eTest {
 protected:
  TFlowView& Map() {
    auto* view = dynamic_cast<TFlowView*>(ActiveView());
    if (!view) throw vcltest::FindError("the active view is no process map");
    return *view;
  }
  // A new Process shape placed with a click in the lower right of the map; it is selected.
  TFlowShape& PlaceShape(vcl::TPoint& at) {
    TFlowChart& chart = *Map().Flow();
    at = {chart.ClientWidth() - 200, chart.ClientHeight() - 100};
    const int before = chart.Items().GetCount();
    ClickToolButton(u"Process");
    ClickAt(chart, at);
    Pump();
    if (chart.Items().GetCount() != before + 1) throw vcltest::FindError("the click placed no shape");
    auto* shape = dynamic_cast<TFlowShape*>(chart.Items().GetItem(chart.Items().GetCount() - 1));
    if (!shape) throw vcltest::FindError("the new item is no shape");
    return *shape;
  }
  // The program on the sample's process map with a new shape placed at `at`; its activity.
  CFlowActivity* StartOnANewShape(vcl::TPoint& at) {
    Start();
    DoubleClickTreeNode(u"Current Process");
    return static_cast<CFlowActivity*>(PlaceShape(at).Data);
  }
  // What the pane's text box or text area holds, as the user sees it.
  std::string PaneValue(std::u16string_view id) {
    IHTMLElement* element = PaneElement(id);
    ATL::CComBSTR value;
    if (auto input = webtext::QueryAs<IHTMLInputElement>(element, IID_IHTMLInputElement))
      input->get_value(&value.m_str);
    else if (auto area = webtext::QueryAs<IHTMLTextAreaElement>(element, IID_IHTMLTextAreaElement))
      area->get_value(&value.m_str);
    else
      return "(no field " + Utf8(id) + ")";
    return Utf8(webtext::BstrText(value));
  }
  // Renames the shape at the point on the canvas as a user does: F2, the text typed over,
  // Escape (Return breaks the line in a process map's shape).
  void RenameShapeAt(vcl::TPoint at, std::u16string_view name) {
    TFlowChart& chart = *Map().Flow();
    ClickAt(chart, at);
    PressKey(vcl::VK_F2);
    ASSERT_TRUE(chart.IsEditing());
    PressKey('A', vcl::ssCtrl);
    TypeText(name);
    PressKey(vcl::VK_ESCAPE);
    ASSERT_FALSE(chart.IsEditing());
  }
};

// The pane on show reads the name given on the canvas: its Name box shows it, and leaving
// the box writes nothing old back over it, so the automatic naming goes on.
TEST_F(ViewDataPanes, AShapeRenamedOnTheCanvasShowsItsNameInTheProcessDataPane) {
  vcl::TPoint at;
  CFlowActivity* activity = StartOnANewShape(at);
  ASSERT_NE(activity, nullptr);
  ClickPaneLink(u"Process data");
  ASSERT_EQ(PaneValue(u"name"), Utf8(activity->GetName()));
  RenameShapeAt(at, u"Pack the orders");
  ASSERT_EQ(Utf8(activity->GetName()), "Pack the orders") << "the name follows the caption";
  EXPECT_EQ(PaneValue(u"name"), "Pack the orders") << "the pane shows the name of the moment";
  Screenshot("renamed");
  ClickPageElement(u"name");
  // Off the shape, on the side of the canvas with room (the box is left).
  ClickAt(*Map().Flow(), {at.X > 200 ? at.X - 150 : at.X + 150, at.Y});
  EXPECT_EQ(Utf8(activity->GetName()), "Pack the orders");
  RenameShapeAt(at, u"Pack and label");
  EXPECT_EQ(Utf8(activity->GetName()), "Pack and label") << "the automatic naming goes on";
  EXPECT_EQ(PaneValue(u"name"), "Pack and label");
}

// The Additional Data pane of an activity's row shows the activity's section: its comments
// box takes what is typed.
TEST_F(ViewDataPanes, AnActivitysAdditionalDataShowsItsCommentsBox) {
  Start();
  DoubleClickTreeNode(u"Process Map Data");
  ClickPaneLink(u"show_process");
  auto& view = dynamic_cast<TProcessView&>(*ActiveView());
  vcl::TNextGrid& grid = *view.gvProcess;
  ASSERT_TRUE(grid.Visible());
  ASSERT_GT(grid.RowCount(), 0);
  const vcl::TRect cell = grid.GetCellRect(1, 0);
  ClickAt(grid, {(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2});
  CDataItem* activity = view.GetSelectedItem();
  ASSERT_NE(activity, nullptr);
  ClickPaneLink(u"insert_comments");
  Screenshot("additional-data");
  ClickPaneLink(u"activity_comments");
  TypeText(u"Checked each morning");
  ClickAt(grid, {(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2});  // the box is left
  EXPECT_EQ(Utf8(activity->GetProperty(u"comments", CDataItem::paoPlainText)), "Checked each morning");
}

// A Management entry chosen with Project Tool... is a link to that node of the project
// tree: no question whether it exists, and the link carries the node's view and hint (the
// financial record's item type for Financial Data).
TEST_F(ViewDataPanes, AToolLinkToAManagementEntryIsStoredAsTheTreesNode) {
  vcl::TPoint at;
  CFlowActivity* activity = StartOnANewShape(at);
  ASSERT_NE(activity, nullptr);
  struct Row {
    const char16_t* node;
    const char* hint;
  } const rows[] = {{u"Team Members", "Team Members"}, {u"Financial Data", "financial"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf8(row.node));
    const CNodeData* chosen = nullptr;
    vcltest::ExpectModal(u"HyperlinkDialog", [&](vcl::TCustomForm& form) {
      auto& dialog = static_cast<THyperlinkDialog&>(form);
      vcltest::ExpectModal(u"TToolHyperlinkDialog", [&](vcl::TCustomForm& browse) {
        auto& tools = static_cast<TToolHyperlinkDialog&>(browse);
        for (int i = 0; i < tools.tvTools->Items().Count(); ++i)
          if (tools.tvTools->Items().Item(i)->Text() == row.node)
            tools.tvTools->SetSelected(tools.tvTools->Items().Item(i));
        vcltest::Click(*tools.btnOk);
      });
      vcltest::Click(*dialog.btnTool);
      EXPECT_EQ(Utf8(dialog.ebLink->Text()), Utf8(row.node));
      dialog.ebDisplay->SetText(row.node);
      vcltest::Click(*dialog.btnOk);
    });
    ClickMenu(u"Insert", u"Hyperlink");
    ASSERT_EQ(vcltest::PendingScripts(), 0);
    for (vcl::TTreeNode* node = TreeNode(row.node).Owner()->GetFirstNode(); node && !chosen; node = node->GetNext())
      if (node->Text() == row.node) chosen = NodeDataOf(node);
    ASSERT_NE(chosen, nullptr);
    const CHyperlink& link = *activity->GetHyperlink();
    EXPECT_EQ(link.GetType(), CHyperlink::htInternal);
    EXPECT_EQ(Utf8(link.GetToolName()), Utf8(row.node));
    EXPECT_EQ(Utf8(link.GetToolViewHint()), row.hint);
    EXPECT_TRUE(link.GetToolViewGuid() == chosen->m_guidView);
  }
  EXPECT_TRUE(activity->GetHyperlink()->GetToolViewGuid() != GUID_NULL);
  Screenshot("linked");
}

}  // namespace
