// Fill-out undo and redo of the form view: a record's data XML and the current one change
// places, and the page shows the restored values.

#include <optional>
#include <vector>

#include "core/forms/FormDoc.h"
#include "groundwork/XmlUtil.h"
#include "lv/formview/ControlValues.h"
#include "lv/formview/FormView.h"
#include "lv/htmlview/MergedCells.h"
#include "lv/htmlview/RotatedTextHeight.h"
#include "platform/vcl/Cursors.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/tables/HtmlTable.h"

using platform::ComPtr;

void TFormView::UndoOrRedo(EUndoStep step) {
  if (IsDesignMode()) {
    ExecCommand(step == EUndoStep::kUndo ? IDM_UNDO : IDM_REDO, 0);
    RestorePictureStorages();
    UpdateCharts();
    FixGhostColumns();
    return;
  }
  vcl::TCursorGuard busy;
  SaveActiveElementValue();
  CFormUndoRedo* record = step == EUndoStep::kUndo ? m_undo->Undo() : m_undo->Redo();
  if (!record || !m_formDoc) return;
  const std::string restored = record->GetDataXml();
  record->SetDataXml(GetXML(m_formDoc->GetDataXmlDoc()));
  m_formDoc->SetDataXML(restored.c_str());
  ShowRestoredRecord(*record);
  RecalculateFormulas(/*rebuildPaths=*/true);
  RestorePictureStorages();
  UpdateCharts();
  ApplyConditionalFormats();
  auto document = Document();
  if (m_columnGrouping && record->IsMerged() && document) {
    CHtmlApplyColGrouping grouping(m_formDoc->GetDataXmlDoc(), CHtmlApplyColGrouping::EGrouping::kApply);
    IterateHtmlDoc(document.get(), &grouping);
  }
}

// The designer's undo can leave a table whose last column only some rows reach; that
// ragged column is removed from every table of the page, so it is never stored.
void TFormView::FixGhostColumns() {
  auto document = Document();
  if (!document) return;
  CHtmlElemFindByTagName tables(u"TABLE", /*stopAtFirst=*/false);
  IterateHtmlDoc(document.get(), &tables);
  for (int i = 0; i < tables.GetNumberOfElements(); ++i) {
    ComPtr<IHTMLElement> element;
    tables.GetElement(ComOut(element), i);
    if (auto table = webtext::QueryAs<IHTMLTable>(element.get(), IID_IHTMLTable))
      CTableHelper(table.get()).FixGhostColumn();
  }
}

// A control's record refreshes its controls (each row of a merged run) and their global
// data; any other record reloads the page.
void TFormView::ShowRestoredRecord(const CFormUndoRedo& record) {
  auto document = Document();
  if (record.GetKind() != CFormUndoRedo::kControlValue || !document) {
    ReloadFormPage();
    return;
  }
  std::vector<ComPtr<IHTMLElement>> controls;
  record.FindControls(document.get(), controls);
  for (const ComPtr<IHTMLElement>& control : controls) {
    LoadControlValue(control.get(), m_formDoc->GetDataXmlDoc(), kLoadDisplayForm, nullptr, nullptr);
    if (GetHTMLNodeAttributeText(control.get(), u"clv:control") == u"rotatedtext")
      ResetRotatedTextHeightInTable(control.get());
    WriteControlValueToGlobalData(control.get());
  }
  if (!controls.empty()) InvalidateDocumentRect(nullptr);
}
