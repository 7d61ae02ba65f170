#pragma once
// A view service that answers every request with nothing, for tests that override the
// few operations they watch.

#include <string>
#include <vector>

#include "servicehub/ViewService.h"

class CViewServiceStub : public IViewService {
 public:
  bool IsAvailable() override { return true; }
  void SetUIHandler(IViewUIHandler*) override {}
  void SetDropInProgress(bool) override {}
  bool IsDropInProgress() override { return false; }
  GUID GetViewClass(CDocument*, const std::u16string&) override { return GUID_NULL; }
  TBaseView* OpenView(CDocument*, const GUID&, const std::u16string&) override { return nullptr; }
  TBaseView* ShowDocument(CDocument*, const GUID*, const std::u16string&) override { return nullptr; }
  bool IsToolbarDocked(EViewToolbarType) override { return true; }
  void ShowToolbar(EViewToolbarType, bool) override {}
  void SetStatusText(const std::u16string&, int) override {}
  void ClearStatusText() override {}
  void SetStatusIndicator(int, int, const std::u16string&) override {}
  bool FollowHyperlink(const CHyperlink&) override { return false; }
  void RequestIdleUpdate() override {}
  void RunPendingUpdates() override {}
  bool IsViewClassOf(const GUID&, CDocument*) override { return false; }
};

// A view service that lives in its fixture (counted, never deleting itself) and keeps the
// status texts it is given, in order.
class CStatusViews : public CViewServiceStub {
 public:
  int AddRef() override { return 1; }
  int Release() override { return 1; }
  void SetStatusText(const std::u16string& text, int) override { statusTexts.push_back(text); }
  std::vector<std::u16string> statusTexts;
};
