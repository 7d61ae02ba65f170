#pragma once
// The persist-map row "AttachedDataItem" of a data item: its attached custom data item,
// stored as an owned object (a "CustomDataItem" element, or an absent object when the item
// has none). The item's OnPostLoad observes a loaded attached item again
// (CDataItem::ObserveAttachedDataItem).
//
// The setter is the data item's protected SetAttachedDataItem, named through the item's
// own class inside its persist map: AttachedDataItemEntry<CMyItem, &CMyItem::SetAttachedDataItem>().

#include "core/globaldata/CustomDataItem.h"
#include "core/model/Persist.h"

template <class T, auto Setter>
constexpr PERSIST_MAP_ENTRY<T> AttachedDataItemEntry() {
  PERSIST_MAP_ENTRY<T> entry;
  entry.name = "AttachedDataItem";
  entry.type = ptOwnedObject;
  entry.version = 1;
  entry.flags = 0;
  entry.size = 0;
  entry.member = [](T& object) -> void* { return static_cast<CDataItem*>(&object); };
  entry.getObject = [](T& object) -> CPersistBase* {
    CCustomDataItem* attached = object.GetAttachedDataItem();
    return attached ? attached->GetPersistObject() : nullptr;
  };
  entry.setObject = [](T& object, CPersistBase* target) {
    CCustomDataItem* attached = dynamic_cast<CCustomDataItem*>(target);
    if (attached == object.GetAttachedDataItem()) return;
    // A different item in place of one that was kept: the old one is no longer owned.
    object.DeleteAttachedDataItem();
    (object.*Setter)(attached);
  };
  entry.destroyObject = [](T& object) { object.DeleteAttachedDataItem(); };
  entry.accepts = [](CPersistBase* target) { return dynamic_cast<CCustomDataItem*>(target) != nullptr; };
  return entry;
}
