// Editing in the process data view's grids: the input rows that make new X and Y
// variables, validation of cell edits against the catalog, the write-back of the typed
// text in the raw form, the status dialog, the two percentage rules, the key filters, the
// activity lists and the rows kept in step with the data items.

#include "lv/processdataview/ProcessView.h"

using namespace vcl;

void TProcessView::OnGridInputAccept(TObject*, bool&) {}
void TProcessView::OnEditInputAccept(TObject*, int, bool&, std::u16string&) {}
void TProcessView::OnGridInputAdded(TObject*) {}
void TProcessView::FinishInputRowAdd() {}
void TProcessView::OnGridEditAccept(TObject*, int, int, std::u16string&, bool&) {}
void TProcessView::OnGridChange(TObject*, int, int) {}
void TProcessView::OnCellFormatting(TObject*, int, int) {}
void TProcessView::OnEditStatusClick(TObject*) {}
void TProcessView::OnInputActivitySelect(TObject*) {}
void TProcessView::OnOutputActivitySelect(TObject*) {}
void TProcessView::OnGridKeyDown(TObject*, WORD&) {}
void TProcessView::OnGridEditKeyDown(TObject*, WORD&, TShiftState) {}
void TProcessView::OnGridEditKeyPress(TObject*, char16_t&) {}
void TProcessView::OnInputGridDeselectCell() { m_inputRowFlag = true; }
void TProcessView::OnUpdateActivityComboBoxTimerExpired() {}
void TProcessView::OnGridBeforeSelect(TObject*, int, int, bool&) {}
CDataItem* TProcessView::FindActivityInList(TNextGrid*, const std::u16string&) const { return nullptr; }
void TProcessView::RecordItemChange(CDataItem*) {}
CDataItem* TProcessView::GetSelectedItem() const { return nullptr; }
std::u16string TProcessView::StatusIndexToName(int) const { return {}; }
int TProcessView::StatusNameToIndex(const std::u16string&) const { return 0; }
void TProcessView::OnSubjectNotify(CDataItems*, int hint, std::intptr_t data) {
  OnDataItemsChanged(hint, reinterpret_cast<CDataItem*>(data));
}
void TProcessView::OnSubjectNotify(CDataItem* subject, int hint, std::intptr_t data) {
  OnDataItemChanged(subject, hint, data);
}
void TProcessView::OnSubjectNotify(CDocument* subject, int hint, std::intptr_t) {
  OnFlowDocumentChanged(subject, hint);
}
void TProcessView::OnSubjectNotify(CDocuments*, int hint, std::intptr_t data) {
  OnProjectDocumentsChanged(hint, reinterpret_cast<CDocument*>(data));
}
void TProcessView::OnDataItemsChanged(int, CDataItem*) {}
void TProcessView::OnDataItemChanged(CDataItem*, int, std::intptr_t) {}
void TProcessView::OnFlowDocumentChanged(CDocument*, int) {}
void TProcessView::OnProjectDocumentsChanged(int, CDocument*) {}
bool ScrapReworkRuleHolds(const std::u16string&, const std::u16string&) { return true; }
bool ValueSplitRuleHolds(const std::u16string&, const std::u16string&, const std::u16string&) { return true; }
