// The edit status of a document: table limits, groups, copying and the insert commands.
#include <gtest/gtest.h>

#include "platform/vcl/Clipbrd.h"
#include "webtext/dom/HtmlEditStatus.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/tests/WebTextPage.h"

namespace {

using namespace webtexttest;

// Builds pages, places a caret or selection in them and checks which commands GetHtmlEditStatus
// then reports as possible. Table produces the markup for the size limits, with the first cell
// carrying the id the caret is put into. The status depends on the selection, the clipboard, the
// edit mode and the groups asked for, so each of these must be set up before the call.
std::string Table(int rows, int columns, bool data) {
  std::string s = data ? "<table id=t clv:datatable=table><tbody clv:datatable=body>" : "<table id=t><tbody>";
  for (int r = 0; r < rows; ++r) {
    s += "<tr>";
    for (int c = 0; c < columns; ++c) s += r == 0 && c == 0 ? "<td id=a>cell</td>" : "<td>x</td>";
    s += "</tr>";
  }
  return s + "</tbody></table>";
}

// A last argument of 0 makes the selection a bare caret; the copy test passes 3 to select text
// instead.
CHtmlEditStatus StatusWithCaretIn(const EditPage& page, const char16_t* id, TEditMode mode, int groups) {
  SetRelativeSelectionRangePos(page.ById(id).get(), 1, 0);
  CHtmlEditStatus status;
  GetHtmlEditStatus(page.doc.get(), &status, mode, groups);
  return status;
}

TEST(HtmlEditStatus, TableLimitsOfLayoutAndDataTables) {
  // A layout table accepts another row at 99 rows but not at 100, and no further column at 50. A
  // data table still accepts a row at 19 but not at 20. Rows and columns are judged separately, as
  // the first two cases show.
  struct Case {
    int rows, columns;
    bool data, insertRow, insertColumn;
  } cases[] = {{100, 10, false, false, true},
               {99, 50, false, true, false},
               {19, 3, true, true, true},
               {20, 60, true, false, false}};
  for (const Case& c : cases) {
    EditPage page(Table(c.rows, c.columns, c.data));
    CHtmlEditStatus status = StatusWithCaretIn(page, u"a", TEditMode::kDesign, 15);
    EXPECT_EQ(status.canInsertRow, c.insertRow) << c.rows << "x" << c.columns;
    EXPECT_EQ(status.canInsertColumn, c.insertColumn) << c.rows << "x" << c.columns;
    EXPECT_EQ(status.isInDataTable, c.data);
    EXPECT_TRUE(status.canSelectCell);
    EXPECT_FALSE(status.canInsertPageBreak);  // a cell holds the caret
  }
}

TEST(HtmlEditStatus, GroupsNotAskedForKeepTheirResetValues) {
  EditPage page("<p id=p>some text</p>");
  CHtmlEditStatus status = StatusWithCaretIn(page, u"p", TEditMode::kDesign, 0);
  EXPECT_EQ(status.backgroundColor, 0xFFFFFFu);
  EXPECT_FALSE(status.canFormatText);
  EXPECT_FALSE(status.canSelectAll);
  EXPECT_TRUE(status.canInsertPicture);  // always set
  EXPECT_TRUE(status.canInsertPageBreak);
  // The same status object is passed again without a document: it is reset first, so the picture
  // flag that was just true does not linger.
  GetHtmlEditStatus(nullptr, &status, TEditMode::kDesign, 15);
  EXPECT_FALSE(status.canInsertPicture);
}

TEST(HtmlEditStatus, CopyNeedsANonEmptyTextSelectionInDesign) {
  vcl::TMemoryClipboardStore store;
  // The store is a local object, so the previous one must be put back before the test returns, or
  // the clipboard would point at a dead object.
  vcl::IClipboardStore* previous = vcl::SetClipboardStore(&store);
  EditPage page("<p id=p>some text</p>");
  CHtmlEditStatus caret = StatusWithCaretIn(page, u"p", TEditMode::kDesign, 15);
  EXPECT_FALSE(caret.canCopy);
  EXPECT_FALSE(caret.canCut);
  EXPECT_TRUE(caret.canCopyForm);
  EXPECT_FALSE(caret.canPaste);  // an empty clipboard
  SetRelativeSelectionRangePos(page.ById(u"p").get(), 1, 3);
  // Text is placed only after the caret status was read, so paste is seen first off and then on.
  vcl::Clipboard().SetAsText(u"words");
  CHtmlEditStatus text;
  GetHtmlEditStatus(page.doc.get(), &text, TEditMode::kDesign, 15);
  EXPECT_TRUE(text.canCopy);
  // Copying text and copying the form exclude each other here: the caret offered the form, the
  // selection offers the text.
  EXPECT_FALSE(text.canCopyForm);
  EXPECT_TRUE(text.canPaste);
  EXPECT_TRUE(text.canSelectAll);
  vcl::SetClipboardStore(previous);
}

TEST(HtmlEditStatus, TextSelectedInACheckBoxLeavesFormatAndInsertsOff) {
  EditPage page("<span clv:control=check><b id=l>Label</b></span>");
  // This is a real selection, not a caret, so the flags below are off because of the surrounding
  // check control.
  SetRelativeSelectionRangePos(page.ById(u"l").get(), 1, 2);
  CHtmlEditStatus status;
  GetHtmlEditStatus(page.doc.get(), &status, TEditMode::kDesign, 15);
  EXPECT_FALSE(status.canFormatText);
  EXPECT_FALSE(status.canInsertBreak);
  EXPECT_FALSE(status.canInsertPicture);
  EXPECT_FALSE(status.canInsertControl);
  EXPECT_FALSE(status.canPaste);
  EXPECT_FALSE(status.canCut);
}

}  // namespace
