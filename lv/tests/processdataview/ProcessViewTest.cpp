// The process data view: construction, tabs, captions, commands and message 4127.

#include "lv/ViewGuids.h"
#include "lv/tests/processdataview/ProcessViewFixture.h"
#include "platform/vcl/ComCtrls.h"

namespace lvtest {
namespace {

using ProcessViewTest = ProcessViewFixture;

TEST_F(ProcessViewTest, OpensWithFourGridsOfTheirItemsAndTheXVariablesShown) {
  Add(u"xvariable", u"Speed");
  Add(u"xvariable", u"Heat");
  Add(u"yvariable", u"Yield");
  AddActivity(u"Drill");
  Open();
  EXPECT_EQ(view->Caption(), u"Process Map Data");
  EXPECT_EQ(view->gvInput->RowCount(), 2);
  EXPECT_EQ(view->gvOutput->RowCount(), 1);
  EXPECT_EQ(view->gvProcess->RowCount(), 1);
  EXPECT_EQ(view->gvLean->RowCount(), 1);
  EXPECT_EQ(view->GetActiveGrid(), view->gvInput);
  EXPECT_EQ(view->gvProcess->Columns()[pcTradYield]->Header().Caption(), u"Yield.TRAD%");
  EXPECT_EQ(view->gvProcess->Columns()[pcRight1stYield]->Header().Caption(), u"Yield.TP%");
  GUID type{};
  view->GetViewTypeId(type);
  EXPECT_EQ(type, CLSID_TProcessView);
}

}  // namespace
}  // namespace lvtest
