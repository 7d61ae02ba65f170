#pragma once
// The base of a task pane whose page only calls back into its view: it offers no service,
// hooks no element events, has no pane menu and no date pickers, keeps no state when
// left and never refuses to be left. A pane overrides what it does differently.

#include "lv/viewbase/TaskPane.h"

class CCommandTaskPane : public ITaskPane {
 public:
  bool SupportsService(const GUID&, int) override { return false; }
  void OnAdded() override {}
  void OnRemoved() override {}
  void GetElementEvents(const char16_t*, int*) override {}
  void SaveState(const char*) override {}
  void OnElementEvent(int, IHTMLElement*, IHTMLEventObj*, IHTMLDocument2*) override {}
  void GetContextMenu(const char16_t*, char*) override {}
  void OnContextMenuCommand(const char16_t*, IHTMLElement*, int) override {}
  bool CanLeave() override { return true; }
  void IsDatePickerElement(const char16_t*, int*) override {}

 protected:
  CCommandTaskPane() = default;
  ~CCommandTaskPane() = default;
};
