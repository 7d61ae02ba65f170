// The contract of grid editing, over the four grid views (tasks, team, custom data, process
// data): what a commit does with an open cell edit, Delete and Paste inside an open editor,
// and the undo step of a Delete of several rows. Each row holds for all four.
#include <gtest/gtest.h>

#include <string>

#include "lv/tests/viewbase/GridViewHosts.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace GridEditingContractTest {

using namespace lvtest;
using vcl::TNextGrid;

template <class Host>
class GridEditingContract : public lvtest::TViewTest<::testing::Test> {
 protected:
  using View = typename Host::View;

  void SetUp() override {
    TViewTest::SetUp();
    view = Host::Open(project);
  }
  void TearDown() override {
    delete view;
    TViewTest::TearDown();
  }
  TNextGrid* Grid() { return Host::Grid(view); }
  // Opens the editor of the first row's text cell and types the text into it.
  vcl::TCustomEdit* Type(const std::u16string& text) {
    if (!Grid()->EditCell(Host::TextColumn(view), 0)) return nullptr;
    auto* editor = dynamic_cast<vcl::TCustomEdit*>(Grid()->InplaceEditor());
    if (editor) editor->SetText(text);
    return editor;
  }
  // A Delete of rows, answered yes where the view asks first.
  void DeleteRows() {
    if constexpr (Host::kDeleteAsks) vcltest::ExpectModalResult(u"TMessageForm", vcl::mrYes);
    view->OnEditDeleteClick();
  }

  lvtest::CTestClipboard clipboard;
  CProjectDocument project;
  View* view = nullptr;
};

TYPED_TEST_SUITE(GridEditingContract, TGridViewHosts, TGridViewHostNames);

// What the cell shows is what a closing view, a save or an export writes: an ending commit
// keeps the text typed and not yet confirmed with Enter, as Enter would.
TYPED_TEST(GridEditingContract, AnEndingCommitAppliesTheOpenEdit) {
  ASSERT_NE(this->Type(u"Typed"), nullptr);
  this->view->CommitEdits(ECommitEdits::kEndEditing);
  EXPECT_FALSE(this->Grid()->Editing());
  EXPECT_EQ(TypeParam::Value(this->view, 0), u"Typed");
}

// A commit that keeps the edit going (the auto-save's) writes what is typed all the same,
// and leaves the editor open under the user with the text and the caret where they were.
TYPED_TEST(GridEditingContract, ACommitThatKeepsEditingWritesTheTypedTextAndLeavesTheEditorOpen) {
  vcl::TCustomEdit* editor = this->Type(u"Typed");
  ASSERT_NE(editor, nullptr);
  editor->SetSelStart(2);
  this->view->CommitEdits(ECommitEdits::kKeepEditing);
  EXPECT_EQ(TypeParam::Value(this->view, 0), u"Typed");
  ASSERT_TRUE(this->Grid()->Editing());
  EXPECT_EQ(this->Grid()->EditingRow(), 0);
  EXPECT_EQ(this->Grid()->EditingColumn(), TypeParam::TextColumn(this->view));
  auto* open = dynamic_cast<vcl::TCustomEdit*>(this->Grid()->InplaceEditor());
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->Text(), u"Typed");
  EXPECT_EQ(open->SelStart(), 2);
  EXPECT_EQ(open->SelLength(), 0);
}

// Inside an open editor Delete and Paste are the editor's: they change its text and no row.
TYPED_TEST(GridEditingContract, DeleteAndPasteInAnOpenEditorActOnItsText) {
  vcl::TCustomEdit* editor = this->Type(u"abcdef");
  ASSERT_NE(editor, nullptr);
  editor->SetSelStart(1);
  editor->SetSelLength(2);
  this->view->OnEditDeleteClick();
  EXPECT_EQ(editor->Text(), u"adef");
  vcl::Clipboard().SetAsText(u"XY");
  editor->SetSelStart(1);
  editor->SetSelLength(1);
  this->view->OnEditPasteClick();
  EXPECT_EQ(editor->Text(), u"aXYef");
  EXPECT_TRUE(this->Grid()->Editing());
  EXPECT_EQ(TypeParam::Records(this->project), 2) << "no row went or came";
  EXPECT_EQ(vcltest::PendingScripts(), 0) << "nothing asked";
}

TYPED_TEST(GridEditingContract, OneDeleteOfSeveralRowsIsOneUndoStep) {
  this->Grid()->ClearSelection();
  this->Grid()->SetSelected(0, true);
  this->Grid()->SetSelected(1, true);
  this->DeleteRows();
  ASSERT_EQ(TypeParam::Records(this->project), 0);
  this->view->OnEditUndoClick();
  EXPECT_EQ(TypeParam::Records(this->project), 2) << "both rows come back in one step";
  EXPECT_EQ(this->Grid()->RowCount(), 2);
}

}  // namespace GridEditingContractTest
