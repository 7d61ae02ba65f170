#pragma once
// The value stream map document: its drawing (the "diagram-xml" storage, which the
// document never interprets; its markup is the diagram markup of
// core/processmap/DiagramMarkup.h), the value stream activities behind the shapes, owned in
// the order they were added, and the map-wide data record.
//
// The document numbers its activities from its counter "AutoInc"; after a load the counter
// is at least the largest loaded tag. While its parent chain reaches a data store it keeps
// every activity registered there (when an activity joins and, for all of them, when the
// document gets a parent); an activity that leaves the collection leaves the store. Every
// addition, removal and property change of an activity renews the map data's takt time.
// Loading replaces the map data record by the stored one.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/document/Document.h"
#include "core/model/ObjectCollection.h"
#include "core/model/Persist.h"
#include "core/processmap/DiagramActivities.h"
#include "core/vsm/VsmActivity.h"
#include "core/vsm/VsmMapData.h"

class CVsmDocument : public CPersist<CVsmDocument>,
                     public CObserver<CVsmActivities>,
                     public CObserver<CVsmActivity>,
                     public CDocument,
                     public IMarkupSource {
  DECLARE_PERSIST_DERIVED_CLASS(CVsmDocument, CDocument)
 public:
  // Registers nothing, even with a parent: SetParent and added activities do.
  explicit CVsmDocument(CDocument* parent = nullptr);
  ~CVsmDocument() override;

  // Raises the counter and returns it: 1 for the first number of a new document.
  virtual int GetNextID() { return ++m_autoInc; }
  // With a parent that reaches a store, every activity enters the store (each once).
  // Nothing is unregistered when the parent changes.
  void SetParent(CDocument* parent) override;
  // The "diagram-xml" storage; null when the storages hold none.
  CDataStorage* GetData() override;
  CVsmActivities* GetActivities() { return m_activities; }
  // Never null.
  CVsmMapData* GetMapData() const { return m_mapData; }

  // Whether an activity of the collection other than this one is named so, letter case
  // ignored.
  bool IsActivityNameTaken(const CVsmActivity* activity, std::u16string_view name) const {
    return m_names.IsTaken(activity, name);
  }

  // Kind 2 and 3 of the collection, data the activity.
  void OnNotify(CVsmActivities* activities, int hint, std::intptr_t data) override;
  // Kind 0 renews the takt time; kind 1: an activity destroyed while still in the
  // collection leaves it.
  void OnNotify(CVsmActivity* activity, int hint, std::intptr_t data) override;
  using CDocument::OnNotify;

  std::string GetMarkupType(unsigned int part) override;
  std::string GetMarkup(unsigned int part) override;
  unsigned int GetPartCount() override { return 1; }

  void OnPostLoad(CPersistStorage* storage);
  void OnPostSave(CPersistStorage* storage);

 private:
  friend class CVsmActivity;
  // Only members of the collection are in the name index.
  void IndexName(const CVsmActivity* activity);

  LONG m_autoInc = 0;
  CVsmMapData* m_mapData = nullptr;
  CVsmActivities* m_activities = nullptr;
  bool m_reading = false;
  CActivityNameIndex m_names;
};
