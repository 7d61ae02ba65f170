#pragma once
// A record of global data whose properties are read and written by lower-case key. Each
// kind answers for its own keys (GetPropertyImpl, SetPropertyImpl); this base adds what is
// common to all kinds:
//
// - the link to the project's data store and through it to the catalog item of the type;
// - the access options, by which memo values are read and written as HTML, plain text or
//   picture data, formula values as their result or their error message (list values are
//   the kinds' own business, inside their Impl functions);
// - the attached data item: a custom data item that carries the user-defined properties of
//   a built-in type and answers every key that the item itself leaves empty;
// - property locks, in memory only: one holder (a form) per property, with the name by
//   which messages name the holder.
//
// Notifications to the observers: kind 0 a property changed (the key as data), kind 1 the
// item is being destroyed, kind 2 a lock was taken, changed or released (the key as data).
// A concrete kind calls NotifyDestroying first thing in its own destructor, so that its
// observers still meet a whole object.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "core/model/Subject.h"
#include "platform/base/Com.h"

class CCatalogItem;
class CCustomDataItem;
class CDataStore;
class CPersistStorage;

// The kind of a data item's notification that a lock was taken, changed or released; it
// has the value of kNotifyMemberAdded.
inline constexpr int kNotifyLockChanged = kNotifyMemberAdded;

struct CDataItemLockInfo {
  std::u16string lockId;      // who holds the lock
  std::u16string lockUIName;  // how messages name the holder
};

class CDataItem : public CSubject<CDataItem>, public CObserver<CDataItem> {
 public:
  enum EPropertyAccessOption : int {
    paoDefault = 0,
    paoPlainText = 1,
    paoListValue = 2,
    paoImageData = 4,
    paoFormulaMessage = 16,
  };

  CDataItem();
  ~CDataItem() override;

  virtual const char16_t* GetItemType() const { return nullptr; }
  virtual void SetItemType(const char16_t*) {}
  virtual GUID GetGUID() const { return GUID_NULL; }
  virtual void SetDataStore(CDataStore* store) { m_dataStore = store; }
  virtual CDataStore* GetDataStore() const { return m_dataStore; }
  // A property change of the attached data item reaches this item's observers as a change
  // of this item under the same key.
  void OnNotify(CDataItem* subject, int hint, std::intptr_t data) override;
  // The "dataid" text as a GUID; persistent kinds answer their object GUID.
  virtual GUID GetPersistID();
  virtual void Load(CPersistStorage*) {}
  virtual void Save(CPersistStorage*) {}

  // The catalog item of the type, found in the data store; null without a store.
  CCatalogItem* GetCatalogItem();

  // The value of the key in the form the option asks for; an empty value comes from the
  // attached data item.
  std::u16string GetProperty(const char16_t* key, EPropertyAccessOption option = paoDefault);
  // The same for a caller that has read the key's control type from the item's catalog
  // item (ControlTypeOf): a page of many items of one type reads it once a column, not
  // once a cell.
  std::u16string GetPropertyOfControlType(const char16_t* key, int controlType,
                                          EPropertyAccessOption option = paoDefault);
  // The control type the catalog item gives the key (CONTROLTYPE_*), 0 without a catalog.
  static int ControlTypeOf(CCatalogItem* catalog, const char16_t* key);
  // A key whose value items of this kind keep as a text of their own, for a reader of many
  // items of one kind: the key is found once (StoredTextKey, the same for every item of the
  // kind) and each item's text read by it (StoredText), with no search and no copy. What
  // GetPropertyImpl gives the key is that text. -1 for a key the kind computes or lacks.
  virtual int StoredTextKey(std::u16string_view) const { return -1; }
  virtual std::u16string_view StoredText(int) const { return {}; }
  // Writes the value, first to the attached data item, then to this kind.
  void SetProperty(const char16_t* key, const char16_t* value, EPropertyAccessOption option = paoDefault);
  // The same for a caller that has read the key's control type from the item's catalog item
  // (ControlTypeOf), as a column written item by item reads it once.
  void SetPropertyOfControlType(const char16_t* key, const char16_t* value, int controlType,
                                EPropertyAccessOption option = paoDefault);

  // The list value at the position a text names, for a list property; empty otherwise.
  std::u16string ConvertListIndexToValue(const char16_t* key, const char16_t* index);
  // The position of a list value as decimal text ("-1" when absent), for a list property.
  std::u16string ConvertListValueToIndex(const char16_t* key, const char16_t* value);

  // Creates the attached data item from the attached catalog item of the type's catalog
  // item (the store's catalog item of this type when none is given); never replaces one.
  void CreateAttachedDataItem();
  void CreateAttachedDataItem(CCatalogItem* catalogItem);
  CCustomDataItem* GetAttachedDataItem() const { return m_attachedDataItem; }
  void DeleteAttachedDataItem();
  // Observes the attached data item and names this item as its owner; run again after a
  // load has replaced it.
  void ObserveAttachedDataItem();

  bool IsLocked(const char16_t* key) const;
  std::u16string GetLockID(const char16_t* key) const;
  std::u16string GetLockUIName(const char16_t* key) const;
  // Takes the lock for a holder; a lock of another holder stays and nothing is sent.
  void Lock(const char16_t* key, const char16_t* lockId, const char16_t* uiName);
  void Unlock(const char16_t* key);

 protected:
  virtual std::u16string GetPropertyImpl(const char16_t* key, EPropertyAccessOption option) = 0;
  virtual void SetPropertyImpl(const char16_t* key, const char16_t* value, EPropertyAccessOption option) = 0;

  // Notifies kind 1 once: called first by the destructor of every concrete kind, and by
  // this base's destructor for a kind that did not.
  void NotifyDestroying();
  // Hands an attached data item that a load produced to this item.
  void SetAttachedDataItem(CCustomDataItem* item) { m_attachedDataItem = item; }

 private:
  int GetControlType(const char16_t* key);

  CDataStore* m_dataStore = nullptr;
  CCustomDataItem* m_attachedDataItem = nullptr;
  std::map<std::u16string, CDataItemLockInfo> m_locks;
  bool m_destroyNotified = false;
};

inline CDataItem::EPropertyAccessOption operator|(CDataItem::EPropertyAccessOption a,
                                                  CDataItem::EPropertyAccessOption b) {
  return static_cast<CDataItem::EPropertyAccessOption>(static_cast<int>(a) | static_cast<int>(b));
}
