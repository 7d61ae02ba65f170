// The fill-out undo history: records and their equality, the stacks, the bounds of a long
// session, and finding the changed control again in a data table.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lv/formview/FormUndo.h"
#include "lv/tests/formview/FormViewTestKit.h"

namespace {

using formviewtest::ComPtr;
using formviewtest::N;
using formviewtest::Page;

// Builds a record that has XML but no element: Capture gets null, so records of the same kind
// differ by their XML alone. The caller owns the record until it moves it into a history.
std::unique_ptr<CFormUndoRedo> Record(std::string xml, int kind = CFormUndoRedo::kWholeForm) {
  auto record = std::make_unique<CFormUndoRedo>();
  record->SetDataXml(std::move(xml));
  record->Capture(kind, nullptr);
  return record;
}

TEST(FormUndoTest, StacksDropRepeatsAndRecordsMadeWhileSuspended) {
  CFormUndoHistory history;
  history.Add(Record("<a/>"));
  history.Add(Record("<a/>"));
  EXPECT_EQ(history.GetRecordCount(), 1u);
  history.Add(Record("<b/>"));
  ASSERT_EQ(history.Undo()->GetDataXml(), "<b/>");
  EXPECT_TRUE(history.CanRedo());

  history.Suspend();
  history.Add(Record("<c/>"));
  history.Resume();
  EXPECT_TRUE(history.CanRedo()) << "a record made while suspended leaves the redo stack";
  // The count takes in both stacks: "<a/>" is left to undo and "<b/>" to redo, which makes 2.
  EXPECT_EQ(history.GetRecordCount(), 2u);

  EXPECT_EQ(history.Redo()->GetDataXml(), "<b/>");
  history.Undo();
  history.Add(Record("<d/>"));
  EXPECT_FALSE(history.CanRedo()) << "a change after an undo empties the redo stack";
  // "<a/>" and "<d/>" have 4 bytes each, so the total is 8. The bytes of "<b/>" must leave the
  // total when the redo stack is emptied.
  EXPECT_EQ(history.GetDataXmlBytes(), std::string("<a/><d/>").size());
}

TEST(FormUndoTest, ALongSessionKeepsTheNewestRecordsWithinTheBounds) {
  CFormUndoHistory counted;
  // Each record has its own number as XML, because a repeat of the newest record would not be
  // stored. Five more than the bound go in, so 0 to 4 drop out at the old end.
  for (size_t i = 0; i < CFormUndoHistory::kMaxRecords + 5; ++i) counted.Add(Record(std::to_string(i)));
  EXPECT_EQ(counted.GetRecordCount(), CFormUndoHistory::kMaxRecords);
  EXPECT_EQ(counted.Undo()->GetDataXml(), std::to_string(CFormUndoHistory::kMaxRecords + 4));
  // The last record Undo returns is the oldest one kept. The history still owns it, on the redo
  // stack, so it can be read after the loop.
  CFormUndoRedo* oldest = nullptr;
  while (counted.CanUndo()) oldest = counted.Undo();
  EXPECT_EQ(oldest->GetDataXml(), "5");

  // Two records of this size fit in the byte bound and three do not: with a bound of 300, large
  // would be 101, two make 202 and three 303. Of the five added, only the last two stay.
  const size_t large = CFormUndoHistory::kMaxDataXmlBytes / 3 + 1;
  CFormUndoHistory sized;
  for (char c : std::string("abcde")) sized.Add(Record(std::string(large, c)));
  EXPECT_EQ(sized.GetRecordCount(), 2u);
  EXPECT_LE(sized.GetDataXmlBytes(), CFormUndoHistory::kMaxDataXmlBytes);
  EXPECT_EQ(sized.Undo()->GetDataXml().front(), 'e');
  EXPECT_EQ(sized.Undo()->GetDataXml().front(), 'd');

  CFormUndoHistory single;
  single.Add(Record(std::string(CFormUndoHistory::kMaxDataXmlBytes + 1, 'x')));
  EXPECT_EQ(single.GetRecordCount(), 1u) << "the newest record always stays";
}

// The ids "v" and "line" repeat on purpose, so an id alone does not name one control. The cell of
// "r1" spans three rows, and the rows below keep their own copies, "r2" and "r3", in hidden cells.
constexpr const char* kTable =
    "<table id=T clv:datatable=table><thead clv:datatable=header><tr>"
    "<td><span id=v clv:control=text>head</span></td></tr></thead>"
    "<tbody clv:datatable=body>"
    "<tr clv:repeatrowindex=1><td id=c1 rowspan=3><span id=line clv:control=text clv:merge-cells=true>r1</span></td>"
    "<td clv:repeatcolindex=1><span id=v clv:control=text>b1</span></td>"
    "<td clv:repeatcolindex=2><span id=v clv:control=text>b2</span></td></tr>"
    "<tr clv:repeatrowindex=2><td style='display:none'><span id=line clv:control=text clv:merge-cells=true>r2</span>"
    "</td><td clv:repeatcolindex=1><span id=v clv:control=text>c1</span></td>"
    "<td clv:repeatcolindex=2><span id=v clv:control=text>c2</span></td></tr>"
    "<tr clv:repeatrowindex=3><td style='display:none'><span id=line clv:control=text clv:merge-cells=true>r3</span>"
    "</td><td clv:repeatcolindex=1><span id=v clv:control=text>d1</span></td>"
    "<td clv:repeatcolindex=2><span id=v clv:control=text>d2</span></td></tr>"
    "</tbody></table>"
    "<span id=group clv:control=optiongroup><input id=opt type=radio clv:control=optionbutton></span>";

// Walks the table with the finder and gives the text of the control it stops at. Finding nothing
// leaves the element null and the text empty, so "" stands for "not found" in the cases below.
std::string Find(const Page& page, const char16_t* section, int row, int column) {
  CHtmlFindCtrlInDataTable find(u"v", section, row, column);
  IterateHtmlTable(page.ById(u"T").get(), &find);
  IHTMLElement* found = nullptr;
  find.GetFoundElement(&found);
  std::u16string text;
  if (found) GetHTMLNodeText(ComPtr<IHTMLElement>::Adopt(found).get(), text);
  return N(text);
}

TEST(FormUndoTest, TheFinderLooksInOneSectionRowAndRepeatColumn) {
  Page page(kTable);
  struct Case {
    const char16_t* section;
    int row, column;
    const char* found;
  };
  // A row or column of -1 sets no limit, and the first match in the section wins. Other values
  // count from 0, while the attributes in the table count from 1: row 2 is repeatrowindex 3
  // ("d1"), and row 3 is past the end.
  const Case cases[] = {
      {u"body", -1, -1, "b1"}, {u"header", -1, -1, "head"}, {u"footer", -1, -1, ""}, {u"body", 2, -1, "d1"},
      {u"body", -1, 1, "b2"},  {u"body", 1, 1, "c2"},       {u"body", 3, -1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Find(page, c.section, c.row, c.column), c.found) << c.row << "," << c.column;
}

TEST(FormUndoTest, AMergedControlIsFoundInEachRowOfItsRun) {
  Page page(kTable);
  ComPtr<IHTMLElement> line = page.ById(u"line");
  CFormUndoHistory history;
  PushFormUndo(history, line.get(), CFormUndoRedo::kControlValue, std::string("<Form/>"));  // the text handed over
  CFormUndoRedo* record = history.Undo();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->GetDataXml(), "<Form/>");
  EXPECT_EQ(N(record->GetTableId()), "T");
  EXPECT_EQ(N(record->GetSection()), "body");
  // The record keeps the row's repeatrowindex, which counts from 1; the finder would call the same
  // row 0.
  EXPECT_EQ(record->GetRow(), 1);
  EXPECT_TRUE(record->IsMerged());
  EXPECT_EQ(record->GetRowSpan(), 3);
  std::vector<ComPtr<IHTMLElement>> controls;
  // The record was taken from the first row only. Its span of 3 leads to the hidden copies in rows
  // 2 and 3 as well, in row order.
  record->FindControls(page.doc.get(), controls);
  std::vector<std::string> texts;
  for (const ComPtr<IHTMLElement>& control : controls) {
    std::u16string text;
    GetHTMLNodeText(control.get(), text);
    texts.push_back(N(text));
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"r1", "r2", "r3"}));

  PushFormUndo(history, page.ById(u"opt").get(), CFormUndoRedo::kControlValue, "<Form/>", nullptr);
  EXPECT_EQ(N(history.Undo()->GetElementId()), "group") << "an option button stands for its group";
  auto table = Record("<Form/>", CFormUndoRedo::kDataTable);
  // This second Capture gives the record its table; the one inside Record had no element to take
  // it from.
  table->Capture(CFormUndoRedo::kDataTable, page.ById(u"T").get());
  EXPECT_TRUE(table->FindTable(page.doc.get()));
}

TEST(FormUndoTest, RecordsDifferingOnlyInMergeInformationAreTheSame) {
  Page page(kTable);
  CFormUndoRedo merged, unmerged;
  merged.Capture(CFormUndoRedo::kControlValue, page.ById(u"line").get());
  // The same control is captured before and after its cell loses the span, so the two records
  // differ in merge information and in nothing else.
  page.ById<IHTMLTableCell>(u"c1", IID_IHTMLTableCell)->put_rowSpan(1);
  unmerged.Capture(CFormUndoRedo::kControlValue, page.ById(u"line").get());
  ASSERT_NE(merged.GetRowSpan(), unmerged.GetRowSpan());
  EXPECT_TRUE(merged.IsSame(&unmerged));
  // Neither record was given XML, so it is the captured control that makes this one different.
  CFormUndoRedo other;
  other.Capture(CFormUndoRedo::kControlValue, page.ById(u"opt").get());
  EXPECT_FALSE(merged.IsSame(&other));
  EXPECT_FALSE(merged.IsSame(nullptr));
}

}  // namespace
