#pragma once
// Global data changed elsewhere reaching an open form: after the form's data XML has taken
// the current shared values, one walk finds the data tables whose rows or columns depend on
// a changed item and the controls bound to one, and ApplySharedDataUpdates refills and
// reloads them through the view. The control the user is editing ("clv:has-focus") keeps
// its text.

#include <set>
#include <string>

#include "lv/formview/DataItemUpdateInfo.h"
#include "webtext/dom/HtmlWalkers.h"

struct _xmlDoc;

// What the refresh asks of the form view.
class ISharedDataRefresh {
 public:
  // Refills a data table from the data XML (keeping the caret, clearing undo).
  virtual void RefreshDataTable(IHTMLElement* table) = 0;
  // Reloads one bound control from the data XML.
  virtual void RefreshBoundControl(IHTMLElement* control) = 0;

 protected:
  ~ISharedDataRefresh() = default;
};

class CHtmlUpdateSharedData : public CHtmlElemAccess {
 public:
  // The data XML and the view are borrowed; without the data XML nothing is collected.
  CHtmlUpdateSharedData(_xmlDoc* dataXml, CDataItemUpdateSet changed, ISharedDataRefresh* view);
  bool OnElementFound(IHTMLElement* element) override;
  void ApplySharedDataUpdates(IDispatch* document);
  bool HasChanged() const { return m_changed; }
  // Whether a control bound to the item `dataId` through `path` depends on the changes:
  // the very item and property changed, or the path's property is "activity" or "tool"
  // and an item of that type changed.
  bool MatchesChangedItem(const char16_t* dataId, const char16_t* path) const;

 private:
  bool TableMatches(IHTMLElement* table) const;

  _xmlDoc* m_dataXml;
  CDataItemUpdateSet m_changedItems;
  ISharedDataRefresh* m_view;
  std::set<std::u16string> m_tables;
  std::set<std::u16string> m_controls;
  bool m_changed = false;
};
