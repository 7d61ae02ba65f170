#pragma once
// The process-wide watcher of a project's global data: while monitoring it observes the
// data store's collection of data items and every data item in it, follows items that
// join or leave the collection, and relays every change at once to its own observers.
//
// Open forms register with it. Every change restarts a thread timer of 1500 ms; when it
// runs out without a further change, the shared data of every registered form that writes
// global data (a SETDATA formula) and is being filled in (not designed) is refreshed from
// global data and its formulas run again. A burst of changes thus gives one run. The
// timer never outlives monitoring: ending it, or the monitor itself, stops a pending one.
//
// Observers hear hint 0 for a data item's notification and hint 1 for one of the
// collection; the data is the address of a CGlobalDataNotifyInfo that lives for the call
// only.

#include <cstdint>
#include <set>
#include <unordered_set>
#include <vector>

#include "core/globaldata/DataStore.h"
#include "core/model/Subject.h"
#include "platform/base/ThreadTimers.h"

class CFormDocument;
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
  // One registered form.
  struct CFormDocInfo {
    CFormDocument* m_pForm = nullptr;
    bool m_bUsesSETDATA = false;  // one of its formulas begins with SETDATA
    bool m_bAutoUpdate = true;    // it takes part in runs (it is not being designed)
  };

  // The delay between the last change and the run.
  static constexpr uint32_t kRunDelayMs = 1500;

  static CGlobalDataMonitor& Instance();

  // Restores the lock states of the registered forms, then observes the project's data
  // items; nothing at all while already monitoring, and monitoring stays off for a project
  // without store (the locks are restored all the same).
  void StartMonitoring(CProjectDocument* project);
  // Stops observing and stops a pending run; the registered forms stay.
  void EndMonitoring();
  bool IsMonitoring() const { return m_bMonitoring; }

  // Registers a form once (null is ignored). A form takes part in runs unless its view
  // state says it is being designed ("\View\DesignMode" other than 0).
  void Add(CFormDocument* form);
  // Unregisters the form and forgets a skip of it; removing the last form ends monitoring.
  void Remove(CFormDocument* form);
  // The form view switched the form to filling in (on) or to design.
  void Update(CFormDocument* form, bool autoUpdate);
  // Leaves the form out of the next run (the view refreshed it itself).
  void SkipAutoUpdate(CFormDocument* form);
  // Whether one of the form's formulas, trimmed and upper-cased, begins with SETDATA.
  bool UsesSETDATA(CFormDocument* form) const;
  const std::vector<CFormDocInfo>& GetForms() const { return m_vecForms; }

  // The run: every registered form that writes shared data and is filled in, in
  // registration order, unless skipped; the skips hold for this run only.
  void ExecuteDataSharingAndFormula();
  // (Re)starts the countdown to the run.
  void StartTimer();
  // The countdown ran out: one run, unless monitoring has ended meanwhile.
  void TimerExpired();
  bool IsTimerPending() const { return m_nTimerId != 0; }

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

  void StopTimer();
  CFormDocInfo* FindForm(CFormDocument* form);

  // Restarts the timer after a change; changes made by a run itself restart it for a few
  // runs in a row only, so that a formula whose value changes on every run (a random number,
  // the time, its own target) cannot keep the monitor running for ever.
  void RestartAfterChange();

  bool m_bMonitoring = false;
  bool m_bInRun = false;
  bool m_bRestartedInRun = false;
  int m_nSelfFedRuns = 0;  // runs in a row started by changes of the run before
  std::vector<CFormDocInfo> m_vecForms;
  std::set<CFormDocument*> m_setSkip;
  platform::ThreadTimerId m_nTimerId = 0;
  CDataItems* m_pItems = nullptr;
  std::unordered_set<CSubject<CDataItem>*> m_observedItems;
};
