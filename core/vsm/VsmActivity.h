#pragma once
// The value stream activity: the record behind one shape of a value stream map (a process,
// an inventory, a supermarket, a kanban and the like) and the global data item of type
// "vsmshapedata". It carries the shape's identity (tag, name, caption, comments, link,
// shape code, sequence id) and its figures: 21 quantities and 8 unit codes, every one a
// text kept exactly as given (codes: core/vsm/VsmMapData.h), and the available work time
// with its unit, which only loading and saving touch.
//
// A setter that changes its field notifies the activity's own observers (kind 0, no
// data), then its data-item observers (kind 0, the field's lower-case key), and marks the
// activity and, while changes are tracked, the project dirty; an equal text (null counts
// as empty) does nothing. SetName ends automatic naming; while it is on, SetCaption also
// renews the name (notified as "name" before "caption"). Names follow the naming rule of
// the diagram documents (core/processmap/DiagramActivities.h).
//
// The activity takes its tag from its document's counter when it is made with one, when it
// first joins one, or after a load inside one; a pasted copy, read without its tag, is
// numbered afresh by the document it joins.

#include <string>

#include "core/globaldata/DataItem.h"
#include "core/model/ObjectCollection.h"
#include "core/model/Persist.h"
#include "core/model/Subject.h"

class CHyperlink;
class CVsmDocument;

class CVsmActivity : public CPersist<CVsmActivity>, public CSubject<CVsmActivity>, public CDataItem {
  DECLARE_PERSIST_CLASS(CVsmActivity)
 public:
  explicit CVsmActivity(CVsmDocument* document = nullptr);
  ~CVsmActivity() override;

  using CSubject<CVsmActivity>::Attach;
  using CSubject<CDataItem>::Attach;
  using CSubject<CVsmActivity>::Detach;
  using CSubject<CDataItem>::Detach;
  using CSubject<CVsmActivity>::IsAttached;
  using CSubject<CDataItem>::IsAttached;
  using CSubject<CVsmActivity>::Notify;
  using CSubject<CDataItem>::Notify;

  // Keeps the first document it is given; while untagged, takes its next number. Silent.
  virtual void SetDocument(CVsmDocument* document);
  virtual CVsmDocument* GetDocument() const { return m_document; }
  virtual int GetTag() const { return m_tag; }
  virtual void SetTag(int tag);
  const char16_t* GetItemType() const override { return u"vsmshapedata"; }
  GUID GetGUID() const override { return CPersist<CVsmActivity>::GetPersistGuid(); }
  GUID GetPersistID() override { return CPersist<CVsmActivity>::GetPersistGuid(); }
  // The document's name; empty without document.
  virtual const char16_t* GetVsmName() const;
  virtual void SetName(const char16_t* name);
  virtual const char16_t* GetName() const { return m_name.c_str(); }
  virtual void SetCaption(const char16_t* caption);
  virtual const char16_t* GetCaption() const { return m_caption.c_str(); }
  virtual void SetComments(const char16_t* comments);
  virtual const char16_t* GetComments() const { return m_comments.c_str(); }
  // Never null.
  virtual CHyperlink* GetHyperlink() const;
  virtual void SetShape(int shape);
  virtual int GetShape() const { return m_shape; }
  virtual void SetSequenceID(const char16_t* value);
  virtual const char16_t* GetSequenceID() const { return m_sequenceId.c_str(); }

  virtual void SetOperatorAvailability(const char16_t* value);
  virtual const char16_t* GetOperatorAvailability() const { return m_operatorAvailability.c_str(); }
  virtual void SetBatchSize(const char16_t* value);
  virtual const char16_t* GetBatchSize() const { return m_batchSize.c_str(); }
  virtual void SetBufferStockSize(const char16_t* value);
  virtual const char16_t* GetBufferStockSize() const { return m_bufferStockSize.c_str(); }
  virtual void SetChangeoverTime(const char16_t* value);
  virtual const char16_t* GetChangeoverTime() const { return m_changeoverTime.c_str(); }
  virtual void SetDistance(const char16_t* value);
  virtual const char16_t* GetDistance() const { return m_distance.c_str(); }
  virtual void SetMachineAvailabilityPercent(const char16_t* value);
  virtual const char16_t* GetMachineAvailabilityPercent() const { return m_machineAvailability.c_str(); }
  virtual void SetDefectPercent(const char16_t* value);
  virtual const char16_t* GetDefectPercent() const { return m_defectPercent.c_str(); }
  virtual void SetEveryPartEvery(const char16_t* value);
  virtual const char16_t* GetEveryPartEvery() const { return m_everyPartEvery.c_str(); }
  virtual void SetFirstPassYield(const char16_t* value);
  virtual const char16_t* GetFirstPassYield() const { return m_firstPassYield.c_str(); }
  virtual void SetInventory(const char16_t* value);
  virtual const char16_t* GetInventory() const { return m_inventory.c_str(); }
  virtual void SetNumberOfKanbans(const char16_t* value);
  virtual const char16_t* GetNumberOfKanbans() const { return m_numberOfKanbans.c_str(); }
  virtual void SetQuantityPerKanban(const char16_t* value);
  virtual const char16_t* GetQuantityPerKanban() const { return m_quantityPerKanban.c_str(); }
  virtual void SetMachineRunTime(const char16_t* value);
  virtual const char16_t* GetMachineRunTime() const { return m_machineRunTime.c_str(); }
  virtual void SetNVACT(const char16_t* value);
  virtual const char16_t* GetNVACT() const { return m_nvact.c_str(); }
  virtual void SetOperators(const char16_t* value);
  virtual const char16_t* GetOperators() const { return m_operators.c_str(); }
  virtual void SetInventoryTime(const char16_t* value);
  virtual const char16_t* GetInventoryTime() const { return m_inventoryTime.c_str(); }
  virtual void SetSafetyStockSize(const char16_t* value);
  virtual const char16_t* GetSafetyStockSize() const { return m_safetyStockSize.c_str(); }
  virtual void SetSupermarketSize(const char16_t* value);
  virtual const char16_t* GetSupermarketSize() const { return m_supermarketSize.c_str(); }
  virtual void SetUptimePercent(const char16_t* value);
  virtual const char16_t* GetUptimePercent() const { return m_uptimePercent.c_str(); }
  virtual void SetVACT(const char16_t* value);
  virtual const char16_t* GetVACT() const { return m_vact.c_str(); }
  virtual void SetNVACTUnits(const char16_t* value);
  virtual const char16_t* GetNVACTUnits() const { return m_nvactUnits.c_str(); }
  virtual void SetVACTUnits(const char16_t* value);
  virtual const char16_t* GetVACTUnits() const { return m_vactUnits.c_str(); }
  virtual void SetChangeoverTimeUnits(const char16_t* value);
  virtual const char16_t* GetChangeoverTimeUnits() const { return m_changeoverTimeUnits.c_str(); }
  virtual void SetCycleTimeUnits(const char16_t* value);
  virtual const char16_t* GetCycleTimeUnits() const { return m_cycleTimeUnits.c_str(); }
  virtual void SetCycleTime(const char16_t* value);
  virtual const char16_t* GetCycleTime() const { return m_cycleTime.c_str(); }
  virtual void SetDistanceUnits(const char16_t* value);
  virtual const char16_t* GetDistanceUnits() const { return m_distanceUnits.c_str(); }
  virtual void SetEveryPartEveryUnits(const char16_t* value);
  virtual const char16_t* GetEveryPartEveryUnits() const { return m_everyPartEveryUnits.c_str(); }
  virtual void SetMachineRunTimeUnits(const char16_t* value);
  virtual const char16_t* GetMachineRunTimeUnits() const { return m_machineRunTimeUnits.c_str(); }
  virtual void SetInventoryTimeUnits(const char16_t* value);
  virtual const char16_t* GetInventoryTimeUnits() const { return m_inventoryTimeUnits.c_str(); }

  // The document's name, " - " and the name; empty without document. Valid until the
  // next call.
  virtual const char16_t* GetPath();
  // A name from the base (the caption when the base is empty) that no other activity of
  // the document carries, letter case ignored; without a document no other name counts.
  virtual std::u16string GenerateAutoName(std::u16string base);
  // Names the activity afresh from its caption (automatic naming on) or its name, silently.
  virtual void InitName();
  // Hold and deliver the notifications of both subjects at once.
  void BeginUpdate() override;
  void EndUpdate() override;

  void OnPreSave(CPersistStorage* storage);
  void OnPostLoad(CPersistStorage* storage);

  // Every key GetPropertyImpl reads from a field of its own ("dataid" and "path" are made).
  int StoredTextKey(std::u16string_view key) const override;
  std::u16string_view StoredText(int key) const override;

 protected:
  // The 35 readable keys ("dataid" and "path" read only), matched exactly; any other key
  // reads empty and is not written.
  std::u16string GetPropertyImpl(const char16_t* key, EPropertyAccessOption option) override;
  void SetPropertyImpl(const char16_t* key, const char16_t* value, EPropertyAccessOption option) override;

 private:
  void AssignText(std::u16string& field, const char16_t* value, const char16_t* key);
  void AssignNumber(LONG& field, int value, const char16_t* key);
  // Stores a name the activity chose for itself and tells the document's name index.
  void StoreName(std::u16string name);

  CVsmDocument* m_document = nullptr;
  LONG m_tag = -1;
  std::u16string m_name;
  std::u16string m_caption;
  std::u16string m_comments;
  mutable CHyperlink* m_hyperlink = nullptr;  // made when first asked for (EnsureHyperlink)
  LONG m_shape = 0;
  std::u16string m_sequenceId;
  bool m_autoName = true;
  std::u16string m_operatorAvailability = u"1";
  std::u16string m_availableWorkTime;
  std::u16string m_batchSize;
  std::u16string m_bufferStockSize;
  std::u16string m_changeoverTime;
  std::u16string m_cycleTime;
  std::u16string m_distance;
  std::u16string m_machineAvailability = u"1";
  std::u16string m_defectPercent = u"0";
  std::u16string m_everyPartEvery;
  std::u16string m_firstPassYield = u"1";
  std::u16string m_inventory;
  std::u16string m_numberOfKanbans;
  std::u16string m_machineRunTime;
  std::u16string m_nvact;
  std::u16string m_operators = u"1";
  std::u16string m_quantityPerKanban;
  std::u16string m_inventoryTime;
  std::u16string m_safetyStockSize;
  std::u16string m_supermarketSize;
  std::u16string m_uptimePercent = u"1";
  std::u16string m_vact;
  std::u16string m_availableWorkTimeUnits;
  std::u16string m_changeoverTimeUnits = u"1";
  std::u16string m_cycleTimeUnits = u"1";
  std::u16string m_distanceUnits = u"1";
  std::u16string m_everyPartEveryUnits = u"1";
  std::u16string m_machineRunTimeUnits = u"1";
  std::u16string m_nvactUnits = u"1";
  std::u16string m_inventoryTimeUnits = u"2";
  std::u16string m_vactUnits = u"1";
  std::u16string m_path;
};

using CVsmActivities = CObjectCollection<CVsmActivity, CDefaultObjectPolicy<CVsmActivity>>;
