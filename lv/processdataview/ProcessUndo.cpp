#include "lv/processdataview/ProcessUndo.h"

#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/DataItem.h"

CProcessDataGridChangeUndoRedo::CProcessDataGridChangeUndoRedo(int32_t kind, CBaseUndoItem* payload, int tab)
    : CPersistUndoRedo(kind, payload), m_tab(tab) {
  if (auto* catalog = dynamic_cast<CCatalogUndoItem*>(payload)) {
    m_catalog = true;
    if (catalog->GetItem()) m_itemType = catalog->GetItem()->GetItemFlag(IF_TYPE);
  } else if (auto* data = dynamic_cast<CDataUndoItem*>(payload)) {
    const char16_t* type = data->GetItem() ? data->GetItem()->GetItemType() : nullptr;
    if (type) m_itemType = type;
  }
}

// ---- The view's edit commands and the replay of the entries ----

#include "lv/processdataview/ProcessView.h"

using namespace vcl;

void TProcessView::OnEditCutClick() {}
void TProcessView::OnEditCopyClick() {}
void TProcessView::OnEditPasteClick() {}
void TProcessView::OnEditDeleteClick() {}
void TProcessView::OnEditSelectAllClick() {}
void TProcessView::OnEditUndoClick() {}
void TProcessView::OnEditRedoClick() {}
void TProcessView::DoUndo(CProcessDataGridChangeUndoRedo*) {}
void TProcessView::DoRedo(CProcessDataGridChangeUndoRedo*) {}
