#pragma once
// Formulas of a form name other controls by their control names, read global data through
// getdata calls and write it through SETDATA. These pieces keep those references sound:
// a renamed control is followed in every formula of the page; a pasted SETDATA whose target
// cannot be written from the control's place loses its SETDATA part; the set of global
// data that the formulas touch tells a shared-data refresh whether the formulas must run;
// and text boxes bound to calculated catalog properties are reloaded once the page is
// shown for filling out.

#include <functional>
#include <set>
#include <string>

#include "lv/formview/DataItemUpdateInfo.h"
#include "platform/base/ComBSTR.h"
#include "webtext/dom/HtmlWalkers.h"

struct _xmlDoc;
class CDataStore;

// The formula with every use of `oldName` as an identifier replaced by `newName`: matches
// ignore case, and a match inside a longer identifier, inside double quotes or followed by
// "(" (a function of that name) stays. True when anything was replaced.
bool RenameIdentifier(std::u16string& formula, const std::u16string& oldName, const std::u16string& newName);

// What a SETDATA formula keeps when its target goes: the text from just after "SETDATA("
// up to its last "," (to its end when it has none).
std::u16string SetDataFirstArgument(const std::u16string& formula);

// Rewrites the formula controls that name the old control name. An empty old or new name
// stops the walk at once.
class CHtmlUpdateFormula : public CHtmlElemAccess {
 public:
  CHtmlUpdateFormula(const char16_t* oldName, const char16_t* newName);
  bool OnElementFound(IHTMLElement* element) override;
  bool WasChanged() const { return m_changed; }

 private:
  std::u16string m_oldName;
  std::u16string m_newName;
  bool m_changed = false;
};

// After a paste: a SETDATA formula keeps its target only where the target can be written
// from (a single item outside repeating rows and columns, the row's or column's own type
// inside them); elsewhere the formula becomes its first argument. The store is borrowed.
class CHtmlValidateSetDataFunction : public CHtmlElemAccess {
 public:
  explicit CHtmlValidateSetDataFunction(CDataStore* store) : m_store(store) {}
  bool OnElementFound(IHTMLElement* element) override;

 private:
  bool TargetIsWritable(const std::u16string& target, IHTMLElement* element) const;

  CDataStore* m_store;
};

// The data-source paths ("/type/property") that the form's formulas read through getdata
// or write through SETDATA; built once per switch to fill-out mode, asked at every
// shared-data refresh with set look-ups only.
class CGlobalDataAccessedFromFormula {
 public:
  void Rebuild(_xmlDoc* formXml);
  bool IsAffectedBy(const CDataItemUpdateSet& changed) const;
  const std::set<std::u16string>& GetPaths() const { return m_paths; }

 private:
  std::set<std::u16string> m_paths;
};

// Reloads the text boxes bound to catalog properties of the formula kind, whose values the
// project computes. `reload` is the view's reload of one control from the form's data; the
// store is borrowed. Without either nothing happens.
class CHtmlUpdateTextBoxTooltip : public CHtmlElemAccess {
 public:
  CHtmlUpdateTextBoxTooltip(CDataStore* store, std::function<void(IHTMLElement*)> reload);
  bool OnElementFound(IHTMLElement* element) override;

 private:
  CDataStore* m_store;
  std::function<void(IHTMLElement*)> m_reload;
  std::u16string m_kind, m_path, m_type, m_property;
  ATL::CComBSTR m_controlName{u"clv:control"};
  ATL::CComBSTR m_dataSrcName{u"clv:datasrc"};
};
