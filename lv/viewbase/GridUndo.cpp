/*
 * Passes an undo entry's save, load and identity calls on to the lent data item or category;
 * without one, nothing is written or read and the identity is GUID_NULL.
 */
#include "lv/viewbase/GridUndo.h"

#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/DataItem.h"

void CDataUndoItem::Save(CPersistStorage* storage) {
  if (m_item) m_item->Save(storage);
}

void CDataUndoItem::Load(CPersistStorage* storage) {
  if (m_item) m_item->Load(storage);
}

GUID CDataUndoItem::GetGUID() { return m_item ? m_item->GetPersistID() : GUID_NULL; }

void CCatalogUndoItem::Save(CPersistStorage* storage) {
  if (m_category) m_category->Save(storage);
}

void CCatalogUndoItem::Load(CPersistStorage* storage) {
  if (m_category) m_category->Load(storage);
}

GUID CCatalogUndoItem::GetGUID() { return m_category ? m_category->GetPersistID() : GUID_NULL; }
