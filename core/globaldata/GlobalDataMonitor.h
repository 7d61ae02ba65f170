#pragma once
// The process-wide watcher of a project's global data: while monitoring it observes the
// data store's collection of data items and every data item in it, follows items that
// join or leave the collection, and relays every change at once to its own observers.
//
// Observers hear hint 0 for a data item's notification and hint 1 for one of the
// collection; the data is the address of a CGlobalDataNotifyInfo that lives for the call
// only.

#include <cstdint>
#include <unordered_set>

#include "core/globaldata/DataStore.h"
#include "core/model/Subject.h"

class CProjectDocument;

// The kinds the monitor's observers hear: a data item's notification, and one of the
// collection (which has the value of kNotifyDestroying and is therefore never held).
inline constexpr int kMonitorItemNotice = kNotifyChanged;
inline constexpr int kMonitorCollectionNotice = kNotifyDestroying;

// What the monitor's observers receive: the subject that notified the monitor, its hint
// (or the collection's event kind) and its data (for the collection, the data item).
struct CGlobalDataNotifyInfo {
  const void* m_pSource = nullptr;
  int m_nHint = 0;
  std::intptr_t m_lData = 0;
};

class CGlobalDataMonitor : public CObserver<CDataItem>,
                           public CObserver<CDataItems>,
                           public CSubject<CGlobalDataMonitor> {
 public:
  static CGlobalDataMonitor& Instance();

  // Observes the project's data items; nothing while already monitoring, and monitoring
  // stays off for a project without store.
  void StartMonitoring(CProjectDocument* project);
  void EndMonitoring();
  bool IsMonitoring() const { return m_bMonitoring; }

  void OnNotify(CDataItem* item, int hint, std::intptr_t data) override;
  void OnNotify(CDataItems* collection, int kind, std::intptr_t data) override;
  // The observed data items are kept in a hash set, so that following a large store
  // costs constant time per item; a subject that dies while observed is forgotten.
  void AddSubject(CSubject<CDataItem>* subject) override;
  void RemoveSubject(CSubject<CDataItem>* subject) override;
  void RemoveSubject(CSubject<CDataItems>* subject) override;

  CGlobalDataMonitor(const CGlobalDataMonitor&) = delete;
  CGlobalDataMonitor& operator=(const CGlobalDataMonitor&) = delete;

 private:
  CGlobalDataMonitor() = default;
  ~CGlobalDataMonitor() override;

  // Detaches from every observed data item and the collection.
  void DetachAll();

  bool m_bMonitoring = false;
  CDataItems* m_pItems = nullptr;
  std::unordered_set<CSubject<CDataItem>*> m_observedItems;
};
