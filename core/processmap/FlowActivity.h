#pragma once
// Process maps: the process-map document (CFlowDocument) and its activities
// (CFlowActivity), the records behind the activity shapes of the drawing.
//
// An activity is a persistent record, a subject of its own (its document and the view
// watch it), an observer of its document and the global data item of type "activity".
// Its measures are texts kept exactly as entered. A setter that changes its field notifies
// the activity's own observers (kind 0, no data), then its data-item observers (kind 0,
// the lower-case key), and marks it and, while changes are tracked, the project dirty; an
// equal value (null counts as empty) does nothing.
//
// Names: with automatic naming on (the default, until SetName gives a name of its own) the
// name follows the caption: each "\r\n" becomes one blank, an empty base is "Shape" and
// the base "Shape" is numbered from 1; a name that another activity of the same document
// carries, letter case ignored, gets the smallest free number from 2 on appended to the
// base. The path is the document's name, " - " and the activity's name.
//
// Setting the cycle time recomputes the value-added, business-value-added and
// non-value-added cycle times from their shares; nothing else is computed here (the
// activity catalog's formulas write the other derived measures back by key).
//
// The document owns its activities in the order they were added and numbers them from its
// counter "AutoInc". While its parent chain reaches a data store it keeps every activity
// registered there. An activity that leaves the document destroys the process inputs and
// outputs bound to it, except while the document reads itself (a restored snapshot brings
// the same activities back). After a load the counter is at least the largest loaded tag.
// The drawing is the "diagram-xml" storage, which the document never interprets; its
// markup is the diagram markup (core/processmap/DiagramMarkup.h).

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "core/document/Document.h"
#include "core/globaldata/DataItem.h"
#include "core/model/ObjectCollection.h"
#include "core/model/Persist.h"
#include "core/model/Subject.h"
#include "core/processmap/DiagramActivities.h"

class CFlowDocument;
class CHyperlink;

class CFlowActivity : public CPersist<CFlowActivity>,
                      public CSubject<CFlowActivity>,
                      public CObserver<CDocument>,
                      public CDataItem {
  DECLARE_PERSIST_CLASS(CFlowActivity)
 public:
  explicit CFlowActivity(CFlowDocument* document = nullptr);
  ~CFlowActivity() override;

  using CSubject<CFlowActivity>::Attach;
  using CSubject<CDataItem>::Attach;
  using CSubject<CFlowActivity>::Detach;
  using CSubject<CDataItem>::Detach;
  using CSubject<CFlowActivity>::IsAttached;
  using CSubject<CDataItem>::IsAttached;
  using CSubject<CFlowActivity>::Notify;
  using CSubject<CDataItem>::Notify;

  // Keeps the first document it is given (null included once one is kept): observes it
  // and, while untagged, takes its next number. Silent.
  virtual void SetDocument(CFlowDocument* document);
  virtual CFlowDocument* GetDocument() const { return m_document; }
  virtual int GetTag() const { return m_tag; }
  virtual void SetTag(int tag);
  const char16_t* GetItemType() const override { return u"activity"; }
  GUID GetGUID() const override { return CPersist<CFlowActivity>::GetPersistGuid(); }
  GUID GetPersistID() override { return CPersist<CFlowActivity>::GetPersistGuid(); }
  // The document's name; empty without document.
  virtual const char16_t* GetProcessMapName() const;
  // A name of the activity's own: automatic naming ends; "name" and "path" are notified and
  // every process variable of the store hears that its activity's path may have changed.
  virtual void SetName(const char16_t* name);
  virtual const char16_t* GetName() const { return m_name.c_str(); }
  virtual void SetCaption(const char16_t* caption);
  virtual const char16_t* GetCaption() const { return m_caption.c_str(); }
  virtual void SetUnits(int units);
  virtual int GetUnits() const { return m_units; }
  // rich: the text is in the stored rich-text form; else plain text, escaped on the way in.
  virtual void SetComments(const char16_t* text, bool rich);
  virtual std::u16string GetComments(bool rich) const;
  // Never null.
  virtual CHyperlink* GetHyperlink() const;
  virtual void SetCycleTime(const char16_t* value);
  virtual const char16_t* GetCycleTime() const { return m_cycleTime.c_str(); }
  virtual void SetStandardDeviation(const char16_t* value);
  virtual const char16_t* GetStandardDeviation() const { return m_standardDeviation.c_str(); }
  virtual void SetVAPercent(const char16_t* value);
  virtual const char16_t* GetVAPercent() const { return m_vaPercent.c_str(); }
  virtual void SetBVAPercent(const char16_t* value);
  virtual const char16_t* GetBVAPercent() const { return m_bvaPercent.c_str(); }
  virtual void SetNVAPercent(const char16_t* value);
  virtual const char16_t* GetNVAPercent() const { return m_nvaPercent.c_str(); }
  virtual const char16_t* GetVACT() const { return m_vact.c_str(); }
  virtual const char16_t* GetBVACT() const { return m_bvact.c_str(); }
  virtual const char16_t* GetNVACT() const { return m_nvact.c_str(); }
  virtual void SetCost(const char16_t* value);
  virtual const char16_t* GetCost() const { return m_cost.c_str(); }
  virtual void SetFTE(const char16_t* value);
  virtual const char16_t* GetFTE() const { return m_fte.c_str(); }
  virtual void SetMaxQueue(const char16_t* value);
  virtual const char16_t* GetMaxQueue() const { return m_maxQueue.c_str(); }
  virtual void SetAvgQueue(const char16_t* value);
  virtual const char16_t* GetAvgQueue() const { return m_avgQueue.c_str(); }
  virtual void SetInventoryTurns(const char16_t* value);
  virtual const char16_t* GetInventoryTurns() const { return m_inventoryTurns.c_str(); }
  virtual void SetDPMO(const char16_t* value);
  virtual const char16_t* GetDPMO() const { return m_dpmo.c_str(); }
  virtual void SetScrap(const char16_t* value);
  virtual const char16_t* GetScrap() const { return m_scrap.c_str(); }
  virtual const char16_t* GetTradYield() const { return m_tradYield.c_str(); }
  virtual void SetRework(const char16_t* value);
  virtual const char16_t* GetRework() const { return m_rework.c_str(); }
  virtual const char16_t* GetDefect() const { return m_defect.c_str(); }
  virtual const char16_t* GetRightYield() const { return m_rightYield.c_str(); }
  virtual void SetShape(int shape);
  virtual int GetShape() const { return m_shape; }
  virtual void SetSequenceID(const char16_t* value);
  virtual const char16_t* GetSequenceID() const { return m_sequenceId.c_str(); }
  // The document's name, " - " and the name; empty without document. Valid until the
  // next call.
  virtual const char16_t* GetPath();
  // Destroys the process inputs and outputs of the store bound to this activity.
  virtual void CleanupSharedData();
  // A name from the base (the caption when the base is empty) that no other activity of
  // the document carries, letter case ignored.
  virtual std::u16string GenerateAutoName(std::u16string base);
  // Names the activity afresh from its caption (automatic naming on) or its name, silently.
  virtual void InitName();
  // Hold and deliver the notifications of both subjects at once.
  void BeginUpdate() override;
  void EndUpdate() override;

  // The derived measures, written back by the formulas of the activity catalog.
  void SetVACT(const char16_t* value);
  void SetBVACT(const char16_t* value);
  void SetNVACT(const char16_t* value);
  void SetTradYield(const char16_t* value);
  void SetDefect(const char16_t* value);
  void SetRightYield(const char16_t* value);
  // Stores the text (null leaves the field) without notifying; true when it changed.
  bool UpdateValue(std::u16string& field, const char16_t* value);
  // Every process input and output of the store hears "activity".
  void NotifyNameChangeToVariables();

  // The document's name changed: "processmap" and "path", and the variables are told.
  void OnNotify(CDocument* document, int hint, std::intptr_t data) override;
  void OnNotify(CDataItem* subject, int hint, std::intptr_t data) override { CDataItem::OnNotify(subject, hint, data); }

  void OnPreSave(CPersistStorage* storage);
  void OnPostLoad(CPersistStorage* storage);

  // Every key GetPropertyImpl reads from a text of the activity's own ("comments", "shape",
  // "path", "dataid" and "units" are made).
  int StoredTextKey(std::u16string_view key) const override;
  std::u16string_view StoredText(int key) const override;

 protected:
  std::u16string GetPropertyImpl(const char16_t* key, EPropertyAccessOption option) override;
  void SetPropertyImpl(const char16_t* key, const char16_t* value, EPropertyAccessOption option) override;

 private:
  friend class CFlowDocument;
  void AssignText(std::u16string& field, const char16_t* value, const char16_t* key);
  void AssignNumber(LONG& field, int value, const char16_t* key);
  // The units as their code, or as their position in the catalog's list of units.
  std::u16string UnitsReading(EPropertyAccessOption option);
  // Stores a name the activity chose for itself and tells the document's name index.
  void StoreName(std::u16string name);

  CFlowDocument* m_document = nullptr;
  LONG m_tag = -1;
  std::u16string m_name;
  std::u16string m_caption;
  LONG m_units = 0;
  std::u16string m_comments;
  mutable CHyperlink* m_hyperlink = nullptr;  // made when first asked for (EnsureHyperlink)
  std::u16string m_cycleTime;
  std::u16string m_standardDeviation;
  std::u16string m_vaPercent;
  std::u16string m_bvaPercent;
  std::u16string m_nvaPercent;
  std::u16string m_vact;
  std::u16string m_bvact;
  std::u16string m_nvact;
  std::u16string m_cost;
  std::u16string m_fte;
  std::u16string m_maxQueue;
  std::u16string m_avgQueue;
  std::u16string m_inventoryTurns;
  std::u16string m_dpmo;
  std::u16string m_scrap;
  std::u16string m_tradYield;
  std::u16string m_rework;
  std::u16string m_defect;
  std::u16string m_rightYield;
  LONG m_shape = 0;
  std::u16string m_sequenceId;
  bool m_autoName = true;
  std::u16string m_path;
};

using CFlowActivities = CObjectCollection<CFlowActivity, CDefaultObjectPolicy<CFlowActivity>>;

class CFlowDocument : public CPersist<CFlowDocument>,
                      public CObserver<CFlowActivities>,
                      public CObserver<CFlowActivity>,
                      public CDocument,
                      public IMarkupSource {
  DECLARE_PERSIST_DERIVED_CLASS(CFlowDocument, CDocument)
 public:
  // Registers nothing, even with a parent: SetParent and added activities do.
  explicit CFlowDocument(CDocument* parent = nullptr);
  ~CFlowDocument() override;

  // Raises the counter and returns it: 1 for the first number of a new document.
  virtual int GetNextID() { return ++m_autoInc; }
  // With a parent that reaches a store, every activity enters the store (each once).
  // Nothing is unregistered when the parent changes.
  void SetParent(CDocument* parent) override;
  // The "diagram-xml" storage; null when the storages hold none.
  CDataStorage* GetData() override;
  CFlowActivities* GetActivities() { return m_activities; }
  // Every activity cleans up its shared data, in one walk of the store; all stay in the
  // document and the store.
  virtual void CleanupSharedData();

  // While one lives, the activities that leave the document keep their variables until the
  // last one ends, which destroys the variables of all of them in one walk of the store (a
  // selection of many shapes deleted, the document torn down). Scopes nest; the document
  // outlives them. Null: no document, nothing held.
  class CRemovalBatch {
   public:
    explicit CRemovalBatch(CFlowDocument* document);
    ~CRemovalBatch();
    CRemovalBatch(const CRemovalBatch&) = delete;
    CRemovalBatch& operator=(const CRemovalBatch&) = delete;

   private:
    CFlowDocument* m_document;
  };

  // Whether an activity of the collection other than this one is named so, letter case
  // ignored (the name index of the automatic names).
  bool IsActivityNameTaken(const CFlowActivity* activity, std::u16string_view name) const;

  // Kind 2 and 3 of the collection, data the activity.
  void OnNotify(CFlowActivities* activities, int hint, std::intptr_t data) override;
  // Kind 1: an activity destroyed while still in the collection leaves it.
  void OnNotify(CFlowActivity* activity, int hint, std::intptr_t data) override;
  using CDocument::OnNotify;

  std::string GetMarkupType(unsigned int part) override;
  std::string GetMarkup(unsigned int part) override;
  unsigned int GetPartCount() override { return 1; }

  void OnPostLoad(CPersistStorage* storage);
  void OnPostSave(CPersistStorage* storage);

 private:
  friend class CFlowActivity;
  // The name index of the automatic names; only members of the collection are in it.
  void IndexName(const CFlowActivity* activity);
  void UnindexName(const CFlowActivity* activity) { m_names.Unindex(activity); }
  // Destroys the variables of the activities that left during the batches.
  void CleanupLeaving();

  LONG m_autoInc = 0;
  CFlowActivities* m_activities = nullptr;
  bool m_reading = false;
  CActivityNameIndex m_names;
  int m_batches = 0;
  std::unordered_set<GUID> m_leaving;  // the activities gone during the batches
};
