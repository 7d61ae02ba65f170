#pragma once
// The custom-data field table of the single-value data pages: the table of one category's
// fields written into a page, the form control of each field put in its placeholder, the
// controls filled from the category's data item, one control's value validated and stored,
// and the undo records those edits leave (a value state, a catalog snapshot or both).
//
// Keys and names come from project files: every key and name written into markup is
// escaped as the attribute value or text it becomes. A control without a data-source path
// of two parts, or whose category or data item is missing, is neither filled nor stored.
// User-interface thread only.

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/model/SimpleUndoRedo.h"
#include "lv/viewbase/GridUndo.h"
#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"
#include "webtext/dom/HtmlWalkers.h"

class CCatalogItem;
class CCustomCatalogItem;
class CDataDocument;
class CDataItem;
class CDataStore;

// The category of the type and the first data item of that type; either out pointer may
// be null. Nothing is written for a null type or store.
void FindCategoryAndItem(const char16_t* type, CDataStore* store, CCatalogItem** category, CDataItem** item);

// "/" + type + "/" + property.
std::u16string CustomFieldPath(const std::u16string& type, const std::u16string& property);
// The two parts of a data-source path; false unless it is "/" type "/" property.
bool SplitCustomFieldPath(const std::u16string& path, std::u16string& type, std::u16string& property);

// The table of the category's custom fields: id "customdata_" + type, a label of class
// "customfield-link" and a "temp-ctrl" placeholder per field, and the "Add..." row.
std::u16string CustomDataTableHtml(CCatalogItem* category, int labelWidth);
// Replaces the placeholder by that table; nothing for a null element or category.
void BuildCustomDataTableHtml(IHTMLElement* placeholder, CCatalogItem* category, int labelWidth);

// The markup of the form control of one field by its control type: a text box for a
// single-line or formula field (a formula field with a silver background), a drop-down
// list of the list values, a date picker or a rich-text field; read-only when the field
// is marked so. Empty for an unknown control type.
std::u16string CustomFieldControlHtml(CCatalogItem* category, const std::u16string& property,
                                      const std::u16string& path);

// Collects the "temp-ctrl" placeholders whose path names a category of the store, with
// the control markup of their field; ReplacePlaceholders puts the controls in their place.
class CHtmlProjViewInsertCtrls : public CHtmlElemAccess {
 public:
  explicit CHtmlProjViewInsertCtrls(CDataStore* store) : m_store(store) {}
  bool OnElementFound(IHTMLElement* element) override;
  void ReplacePlaceholders();

 private:
  CDataStore* m_store;  // not owned
  std::vector<std::pair<platform::ComPtr<IHTMLElement>, std::u16string>> m_found;
};

// Collects the form controls; UpdateValues writes each its field's stored value (all of
// them in kAll, only those whose path was given to SetPaths in kListedPaths).
class CHtmlProjViewUpateCtrlValues : public CHtmlElemAccess {
 public:
  enum EMode : int { kAll = 0, kListedPaths = 1 };
  CHtmlProjViewUpateCtrlValues(CDataStore* store, EMode mode) : m_store(store), m_mode(mode) {}
  bool OnElementFound(IHTMLElement* element) override;
  void SetPaths(const std::set<std::u16string>& paths) { m_paths = paths; }
  void UpdateValues();

 private:
  CDataStore* m_store;  // not owned
  EMode m_mode;
  std::set<std::u16string> m_paths;
  std::vector<platform::ComPtr<IHTMLElement>> m_controls;
};

// Writes the stored value into one control by its kind.
void WriteCustomFieldControl(IHTMLElement* control, CCatalogItem* category, CDataItem* item,
                             const std::u16string& property);

// The value and, for a rich-text field with pictures, the picture block after the marker;
// SetCustomFieldState writes such a state back.
std::u16string GetCustomFieldState(const std::u16string& property, CDataItem* item, CCatalogItem* category);
void SetCustomFieldState(const std::u16string& property, const std::u16string& state, CDataItem* item,
                         CCatalogItem* category);

// What a commit does with a value its field refuses: the field shows the stored value
// again, or keeps the text as typed: quietly (a save or the auto-save stores an edit that
// stays open under the caret), or with the message and the focus given back (the user
// tried to leave the field and is to correct it).
enum class ERefusedValue { kShowStored, kKeepTyped, kHoldTyped };

// Whether a one-line or date field still shows the display text of its stored value: a
// number shown shortened (five significant digits, 12345.75 as "12346") or a date shown
// without its time, left as shown, keeps the stored value in full instead of being stored
// as shown.
bool ShowsStoredValue(IHTMLElement* control, CCatalogItem* category, CDataItem* item, const std::u16string& property);

// Validates the control's value and stores it in its data item. False when the value was
// refused: `message` says why (empty when the control names no field) and the control
// shows the stored value again, or keeps what was typed. A stored change gives
// `valueChange` (when asked for) the record of the value before it.
bool CommitCustomFieldControl(IHTMLElement* control, CDataStore* store, std::u16string& message,
                              std::unique_ptr<CSimpleUndoRedo>* valueChange,
                              ERefusedValue refused = ERefusedValue::kShowStored);

// One undo step of the data page: a field's value before a change, the category's
// definition before a field was added or edited, or both.
class CCombinedUndoRedo {
 public:
  using Snapshot = CPersistUndoRedo<CBaseUndoItem>;
  CCombinedUndoRedo(std::unique_ptr<CSimpleUndoRedo> valueChange, std::unique_ptr<Snapshot> snapshot,
                    std::u16string name)
      : m_valueChange(std::move(valueChange)), m_snapshot(std::move(snapshot)), m_name(std::move(name)) {}
  // Only two value changes can be the same; snapshots never are.
  bool IsSame(const CCombinedUndoRedo* top) const {
    return m_valueChange && top && top->m_valueChange && m_valueChange->IsSame(top->m_valueChange.get());
  }
  CSimpleUndoRedo* ValueChange() const { return m_valueChange.get(); }
  Snapshot* CatalogSnapshot() const { return m_snapshot.get(); }
  const std::u16string& Name() const { return m_name; }

 private:
  std::unique_ptr<CSimpleUndoRedo> m_valueChange;
  std::unique_ptr<Snapshot> m_snapshot;
  std::u16string m_name;
};

template <class Item>
class CUndoRedoManager;
using CCustomDataUndo = CUndoRedoManager<CCombinedUndoRedo>;

// Applies the top record of the undo (or redo) stack and moves it to the other stack.
// `path` receives the path whose value was restored (empty for a snapshot alone) and
// `type` the item type.
void ApplyCustomDataUndoRedo(CCustomDataUndo& undo, EUndoDirection direction, CDataDocument* document,
                             std::u16string& path, std::u16string& type);
