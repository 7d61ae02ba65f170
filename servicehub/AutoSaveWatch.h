#pragma once
// The auto-save watch: a thread that counts the seconds in which the project has unsaved
// changes and, each time the count reaches the period, asks the service to request an
// auto-save (PrepareAutoSave, which only tells the user interface). Only dirty seconds
// count; the count starts again after a request and after a restart, never after a save.
// States: 0 idle, 1 running, 2 stop requested, 3 stopped.

#include <string>

#include "servicehub/StepSleeper.h"

class IProjectService;

class CAutoSaveWatch : public servicehub::CSteppedThread {
 public:
  static constexpr int kStepMs = 1000;

  explicit CAutoSaveWatch(IProjectService* service) : CSteppedThread(kStepMs), m_service(service) {}
  ~CAutoSaveWatch() override { Join(); }

  // Refused unless idle.
  void Start(int seconds);

 private:
  bool ShouldRun() override { return m_period > 0; }
  void OnStep() override;

  IProjectService* m_service;
  int m_period = 0;
  int m_counter = 0;
};

// The close-project step that stops the watch; the text is not used.
void StopAutoSaveWatch(CAutoSaveWatch* watch, const std::u16string& unused);
