// The process data view's grid state in the data document's property map: defaults,
// the round trip, the sort keys and values from the file that make no sense.

#include <string>

#include "core/document/PropertyMap.h"
#include "groundwork/NumberUtil.h"
#include "lv/tests/processdataview/ProcessViewFixture.h"
#include "platform/vcl/Menus.h"

namespace lvtest {
namespace {

using namespace vcl;

// Drives the process data view against the data document's property map in both directions: layout
// is loaded when the view opens and stored when edits are committed. Tests seed or read the map
// through Set and Get, while Open builds the view on the same document. The map belongs to the
// document and outlives the view, which lets Reopen destroy one view and find its layout again in
// the next. Values therefore have to be seeded before Open, and saved ones read after a commit.
struct ProcessGridStateTest : ProcessViewFixture {
  CPropertyMap& State() { return *project.GetDataDoc()->GetPropertyMap(); }
  void Set(const char16_t* key, const char16_t* value) { State().SetValue(key, value); }
  // Contains is asked first so that an absent key reads as "(none)" and cannot be confused with a
  // stored empty text.
  std::u16string Get(const char16_t* key) { return State().Contains(key, false) ? State().GetValue(key) : u"(none)"; }
  void Reopen() {
    // The next view can take the layout only from the map, so it has to be committed before this
    // one is deleted.
    view->OnCommitEdits(ECommitEdits::kEndEditing);
    delete view;
    view = nullptr;
    Open();
  }
};

TEST_F(ProcessGridStateTest, ANewDocumentSortsEveryGridOnColumnOneAscendingWithBothGroupsOn) {
  Open();
  for (TNextGrid* grid : {view->gvInput, view->gvOutput, view->gvProcess, view->gvLean}) {
    EXPECT_EQ(view->GetSortColumn(grid), 1);
    EXPECT_TRUE(grid->Columns()[1]->Sorted());
    EXPECT_EQ(grid->Columns()[1]->SortKind(), skAscending);
  }
  EXPECT_EQ(view->gvInput->Columns()[icActivity]->Width(), 200);
  EXPECT_TRUE(view->miInputShowData->Checked());
  EXPECT_TRUE(view->miInputShowStatusHistory->Checked());
}

TEST_F(ProcessGridStateTest, WidthsPositionsAndTheSortComeBackAfterReopening) {
  Add(u"yvariable", u"Yield");
  Open();
  view->gvOutput->Columns()[ocUnits]->SetWidth(140);
  view->gvOutput->Columns()[ocUnits]->SetPosition(1);
  view->gvOutput->Columns()[ocName]->SetVisible(false);
  // The first click makes the target column the sort column, ascending; the second turns the order
  // round.
  view->gvOutput->ClickHeader(ocTarget);
  view->gvOutput->ClickHeader(ocTarget);  // descending
  view->OnCommitEdits(ECommitEdits::kEndEditing);
  EXPECT_EQ(Get(u"\\Output\\Sort\\Column"), u"6");
  EXPECT_EQ(Get(u"\\Output\\Sort\\Kind"), u"1");
  // Keys carry the column index: 2 is ocName, and 0 records it as hidden.
  EXPECT_EQ(Get(u"\\Output\\Visible\\2"), u"0");
  Reopen();
  EXPECT_EQ(view->gvOutput->Columns()[ocUnits]->Width(), 140);
  EXPECT_EQ(view->gvOutput->Columns()[ocUnits]->Position(), 1);
  EXPECT_FALSE(view->gvOutput->Columns()[ocName]->Visible());
  EXPECT_TRUE(view->gvOutput->Columns()[ocTarget]->Sorted());
  EXPECT_EQ(view->gvOutput->Columns()[ocTarget]->SortKind(), skDescending);
}

TEST_F(ProcessGridStateTest, ValuesThatMakeNoSenseForTheGridAreIgnoredAsAbsent) {
  Open();
  // These widths are read before any value is seeded, so they are the fallbacks expected for
  // columns 3, 5 and 7 below.
  const int formWidths[] = {view->gvLean->Columns()[lcName]->Width(), view->gvLean->Columns()[lcCycleTime]->Width(),
                            view->gvLean->Columns()[lcStDev]->Width()};
  delete view;
  view = nullptr;
  Set(u"\\Lean\\Width\\3", u"99999");
  Set(u"\\Lean\\Width\\5", u"-4");
  Set(u"\\Lean\\Width\\7", u"wide");
  Set(u"\\Lean\\Position\\3", u"400");
  Set(u"\\Lean\\Position\\5", u"-1");
  // The column alone would be valid; the bad kind discards the pair, and the grid falls back to
  // column 1.
  Set(u"\\Process\\Sort\\Kind", u"7");
  Set(u"\\Process\\Sort\\Column", u"5");
  Set(u"\\Lean\\Sort\\Kind", u"1");
  Set(u"\\Lean\\Sort\\Column", u"900");
  Set(u"\\Output\\Visible\\3", u"2");
  Open();
  TNextGrid* lean = view->gvLean;
  EXPECT_EQ(lean->Columns()[lcName]->Width(), formWidths[0]);
  EXPECT_EQ(lean->Columns()[lcCycleTime]->Width(), formWidths[1]);
  EXPECT_EQ(lean->Columns()[lcStDev]->Width(), formWidths[2]);
  EXPECT_EQ(lean->Columns()[lcName]->Position(), lcName);
  EXPECT_EQ(lean->Columns()[lcCycleTime]->Position(), lcCycleTime);
  EXPECT_EQ(view->GetSortColumn(view->gvProcess), 1) << "a sort kind of 7 is no sort kind";
  EXPECT_EQ(view->GetSortColumn(lean), -1) << "a sort column beyond the columns leaves the grid unsorted";
  for (int column = 0; column < lean->Columns().Count(); ++column) EXPECT_FALSE(lean->Columns()[column]->Sorted());
  EXPECT_TRUE(view->gvOutput->Columns()[ocDataType]->Visible());
  // Saving writes sound values again; the unusable sort column is not written.
  view->OnCommitEdits(ECommitEdits::kEndEditing);
  // The fallback width has replaced the seeded 99999.
  EXPECT_EQ(Get(u"\\Lean\\Width\\3"), groundwork::BaseIntToStr(formWidths[0], 10));
  EXPECT_EQ(Get(u"\\Lean\\Sort\\Column"), u"900") << "left as it was";
}

TEST_F(ProcessGridStateTest, AnAbsentStatusHistoryCheckCountsAsShown) {
  Set(u"\\Input\\ShowData", u"0");
  Open();
  EXPECT_FALSE(view->miInputShowData->Checked());
  EXPECT_TRUE(view->miInputShowStatusHistory->Checked());
}

TEST_F(ProcessGridStateTest, NothingIsWrittenBeforeTheViewIsInitialised) {
  // The view is constructed directly, without the fixture's Open, so the commit meets a view that
  // has not loaded its layout and must not store one.
  view = vcl::New<TProcessView>(nullptr, nullptr, project.GetDataDoc());
  view->OnCommitEdits(ECommitEdits::kEndEditing);
  EXPECT_EQ(Get(u"\\Input\\Width\\1"), u"(none)");
}

TEST_F(ProcessGridStateTest, SortedColumnsCompareInNaturalOrder) {
  for (const char16_t* name : {u"Step 10", u"Step 9", u"Step 1"}) Add(u"xvariable", name);
  Open();
  view->gvInput->ClickHeader(icName);
  EXPECT_EQ(view->GetSortColumn(view->gvInput), icName);
  // Plain text order would put "Step 10" before "Step 9"; here the digits compare as numbers.
  EXPECT_EQ(Column(view->gvInput, icName), u"Step 1|Step 9|Step 10");
}

}  // namespace
}  // namespace lvtest
