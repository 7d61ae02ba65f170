#pragma once
// The bases of the task panes. A command pane's page only calls back into its view: it
// offers no service, hooks no element events, has no pane menu and no date pickers, keeps
// no state when left and never refuses to be left. A data pane's page shows and edits the
// view's current item: the same, but leaving the page (the host's SaveState, before it
// shows another page or reloads this one) lets go of it, so that nothing writes into a
// page the host has unloaded. A pane overrides what it does differently.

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

class CDataTaskPane : public CCommandTaskPane {
 public:
  void SaveState(const char*) override { LeavePage(); }

 protected:
  CDataTaskPane() = default;
  ~CDataTaskPane() = default;
  // The host leaves or reloads the page: drop every hold on it.
  virtual void LeavePage() {}
};
