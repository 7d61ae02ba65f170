#pragma once
// The binding of an HTML page's fields to the global data items of a data store: field
// placeholders become form controls chosen by the catalog's definition of each property,
// controls show the stored values, and a control's text is converted, validated and
// stored. Works on any page and any data store.
//
// A bound element carries "clv:datasrc" = "/" + item type + "/" + property; its data item
// is the first item of that type in the store. Names come from project files: every name
// written into markup is escaped, and a memo's stored HTML is shown without scripts,
// handler attributes or script addresses (the stored value is left as it is). A field
// whose path, catalog item or data item is missing is neither filled nor stored. Fields
// that have no conversion from their text (formulas, single-line fields of a format other
// than number or text) store nothing. User-interface thread only.

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/document/Style.h"
#include "core/model/SimpleUndoRedo.h"
#include "lv/customdata/CustomDataHtml.h"
#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"
#include "webtext/dom/HtmlWalkers.h"

class CCatalogItem;
class CDataItem;
class CDataStore;

namespace projvw {

// The item type and property of the element's "clv:datasrc"; true only when both are
// non-empty.
bool GetDataSourceParts(IHTMLElement* element, std::u16string& type, std::u16string& property);

// The markup of the control of one field by its control type, with `path` as its data
// source; empty for a control type without a control. `quickFill` is the placeholder's
// "clv:quick-fill" text (empty: none).
std::u16string ControlMarkup(CCatalogItem* category, const std::u16string& property, const std::u16string& path,
                             const std::u16string& quickFill);

// Collects the "temp-ctrl" placeholders whose item type names a catalog item of the
// store, with the markup of their control; ReplacePlaceholders puts the controls in place.
class CHtmlProjViewInsertCtrls : public CHtmlElemAccess {
 public:
  explicit CHtmlProjViewInsertCtrls(CDataStore* store);
  bool OnElementFound(IHTMLElement* element) override;
  void ReplacePlaceholders();

 private:
  CDataStore* m_store;  // not owned
  std::vector<std::pair<platform::ComPtr<IHTMLElement>, std::u16string>> m_found;
  CScratchStyle m_style;
};

// Collects the controls (elements with a "clv:control"); UpdateValues writes each its
// stored value: every control in kAllControls, only those whose path was handed to
// SetPendingPaths in kPendingPaths.
class CHtmlProjViewUpateCtrlValues : public CHtmlElemAccess {
 public:
  enum EMode : int { kAllControls = 0, kPendingPaths = 1 };
  CHtmlProjViewUpateCtrlValues(CDataStore* store, EMode mode) : m_store(store), m_mode(mode) {}
  bool OnElementFound(IHTMLElement* element) override;
  void SetPendingPaths(const std::set<std::u16string>& paths) { m_pending = paths; }
  void UpdateValues();

 private:
  CDataStore* m_store;  // not owned
  EMode m_mode;
  std::set<std::u16string> m_pending;
  std::vector<platform::ComPtr<IHTMLElement>> m_controls;
};

// Converts, validates and stores the control's text in its data item. False when the
// value was refused: `error` says why (empty when the control names no field) and the
// control shows the stored value again, or keeps what was typed. A stored change gives
// `valueChange` (when asked for) the record of the value before it; an unchanged value is
// a success without one.
bool CommitFieldValue(IHTMLElement* element, CDataStore* store, std::u16string& error,
                      std::unique_ptr<CSimpleUndoRedo>* valueChange,
                      ERefusedValue refused = ERefusedValue::kShowStored);

// Replaces the placeholder by the table of the catalog item's custom fields (a label and a
// placeholder per field, then the "Add..." row) and gives each label cut off by its cell
// its text as tooltip. Nothing for a null placeholder or catalog item.
void BuildCustomDataTable(IHTMLElement* placeholder, CCatalogItem* category, int labelWidth);

// Every custom-field label under the walk whose text is wider than its cell gets that text
// as its title.
class CHtmlAddTooltipToCustomFieldLabel : public CHtmlElemAccess {
 public:
  bool OnElementFound(IHTMLElement* element) override;
};

enum class ELinkUnderline { kUnderline, kNone };
void SetLinkUnderline(IHTMLElement* element, ELinkUnderline underline);

}  // namespace projvw
