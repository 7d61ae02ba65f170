#pragma once
// A document seen as a global data item, so that whatever reads and writes global data by
// key reaches a document's name, summary and schedule values and hears their changes. The
// item holds no values of its own: it reads and writes the document, its summary and its
// schedule, and relays their property changes (kind 0, same key) as its own.
//
// "percentcomplete" and "status" are list properties: without paoListValue they read and
// write the position in the catalog's list, with it the raw value. Without a catalog item
// (an item in no data store) the position reads as empty text and writes are ignored.

#include <string>

#include "core/globaldata/DataItem.h"
#include "core/model/Persist.h"
#include "core/model/Subject.h"

class CDocument;
class CDocumentSchedule;
class CDocumentSummary;

class CDocumentDataItem : public CPersist<CDocumentDataItem>,
                          public CDataItem,
                          public CSubject<CDocumentDataItem>,
                          public CObserver<CDocument>,
                          public CObserver<CDocumentSummary>,
                          public CObserver<CDocumentSchedule> {
  DECLARE_PERSIST_CLASS(CDocumentDataItem)
 public:
  CDocumentDataItem() = default;
  CDocumentDataItem(CDocument* document, const char16_t* itemType);
  ~CDocumentDataItem() override;

  // Binds the item to the document and observes it; does not let go of an earlier one.
  void Init(CDocument* document, const char16_t* itemType);
  // Observes the document's summary and schedule.
  void Connect();
  CDocument* GetDocument() const { return m_pDocument; }

  const char16_t* GetItemType() const override { return m_strItemType.c_str(); }
  // The document's object GUID.
  GUID GetGUID() const override;
  GUID GetPersistID() override { return CPersist<CDocumentDataItem>::GetPersistGuid(); }
  // The name of the document's phase; empty without one.
  virtual const char16_t* GetPhase();
  // "<phase order + 1>.<position in the phase + 1>", or "0." without phase; valid until
  // the next call.
  virtual const char16_t* GetDisplayOrder();

  void OnNotify(CDataItem* subject, int kind, std::intptr_t data) override { CDataItem::OnNotify(subject, kind, data); }
  void OnNotify(CDocument* subject, int kind, std::intptr_t data) override;
  void OnNotify(CDocumentSummary* subject, int kind, std::intptr_t data) override;
  void OnNotify(CDocumentSchedule* subject, int kind, std::intptr_t data) override;

 protected:
  std::u16string GetPropertyImpl(const char16_t* key, EPropertyAccessOption option) override;
  void SetPropertyImpl(const char16_t* key, const char16_t* value, EPropertyAccessOption option) override;

 private:
  void OnPostLoad(CPersistStorage* storage);
  void Relay(const void* subject, int kind, std::intptr_t data);

  CDocument* m_pDocument = nullptr;
  std::u16string m_strItemType;
  std::u16string m_strDisplayOrder;
};
