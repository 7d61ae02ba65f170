#pragma once
// An observer for tests that keeps every notification it receives.

#include <cstdint>
#include <vector>

#include "core/model/Subject.h"

template <class T>
class CNotifyRecorder : public CObserver<T> {
 public:
  struct Notice {
    T* subject;
    int kind;
    std::intptr_t data;
  };

  void OnNotify(T* subject, int kind, std::intptr_t data) override { notices.push_back({subject, kind, data}); }

  std::vector<Notice> notices;
};
