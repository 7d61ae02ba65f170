#pragma once
// The page binding of the data-entry panes: the process map's Process Data, Lean Data,
// Variables and Variable panes and the value stream map's data panes each have
// CDataPaneFields as a base and forward their page events and several script methods to it.
//
// The part binds the loaded page to the pane's current data item: one page field per
// property of the item type's catalog item, filled through the page functions "set_value",
// "set_disabled" and "set_title" (each field's element id is its property name); an edited
// value is converted, validated and written back; numeric fields filter their keys; a
// refused value shows the catalog's error as a balloon at its field; while no item is
// shown the page shows the pane's message through "setErrorMessage". New and edited custom
// fields go through the field dialog the pane hands in (the dialogs sit above this part).
//
// Failure model: a missing catalog item, page, page function or element makes the
// operation do nothing and report nothing. A value the catalog refuses is never stored.
// User-interface thread only.

#include <string>

#include "platform/base/Com.h"
#include "platform/base/ComPtr.h"

class CCatalogItem;
class CDataItem;
class CDataStore;
struct IHTMLElement;
namespace vcl {
class TComponent;
}

// A typed percentage as the fraction to commit, both in the user's number form; an empty
// text stays empty, and a text that is no number is passed on for the catalog to refuse.
std::u16string PercentToFraction(const std::u16string& typed);
// A stored fraction as the percentage a field shows, both in the raw number form; an empty
// text stays empty.
std::u16string FractionToPercent(const std::u16string& raw);

// Runs the field dialog, owned by `owner`, for the catalog type and category: a new field
// for an empty name, else the named one; true when the user accepted it.
using TFieldDialogRunner = bool (*)(vcl::TComponent* owner, const char16_t* catalogType, const char16_t* category,
                                    const std::u16string& name);

class CDataPaneFields {
 public:
  enum class EFieldDialog { kAccepted, kCancelled };

  // `owner` owns the field dialog, `store` gives the catalog (neither owned; either may be
  // null); `fieldDialog` runs the field dialog.
  CDataPaneFields(vcl::TComponent* owner, CDataStore* store, TFieldDialogRunner fieldDialog)
      : m_dialogOwner(owner), m_fieldDialog(fieldDialog), m_dataStore(store) {}
  virtual ~CDataPaneFields() = default;

  // The item type whose catalog item gives the fields; null for none.
  virtual const char16_t* GetItemType() { return nullptr; }
  // The end of every SetCurrentItem that changed something.
  virtual void OnCurrentItemChanged() {}
  // May change one field's shown text or read-only state before it goes to the page.
  virtual void AdjustFieldValue(const std::u16string& name, std::u16string& value, bool& disabled) {}
  // SetCurrentItem while no page is loaded.
  virtual void ReloadPage() {}

  // The page has loaded: fills it and shows the message. No reference is taken.
  void AttachDocument(IDispatch* document);
  // The host leaves or reloads the page; every open balloon closes.
  void DetachDocument();
  // The item to show, or null with the message to show instead. Without `force`, the same
  // item and message refresh nothing (a message left standing disables the comments box).
  void SetCurrentItem(CDataItem* item, const std::u16string& message, bool force);
  // Fills the field of the name and every read-only one; all fields for an empty name.
  void RefreshFields(const std::u16string& name);
  void UpdateErrorMessage();
  // Converts, validates and stores the text; false, with the error shown at the field,
  // when the catalog refuses it.
  bool SetDataProperty(const std::u16string& name, const std::u16string& text);
  // The key filter of numeric fields, run while the page handles a key event: a refused
  // key is taken out of the event. `text` is the field's text before the key.
  void ValidateKey(const std::u16string& name, const std::u16string& text);
  // An error balloon at the element, which then gets the focus.
  void ShowError(const std::u16string& message, const std::u16string& elementId);
  // A new custom field of the catalog type (under the category, empty for none): an
  // accepted field shows the custom data section unfolded.
  EFieldDialog AddField(const char16_t* catalogType, const char16_t* category);
  // Edits the named custom field; an accepted change refreshes every field.
  EFieldDialog EditField(const char16_t* catalogType, const char16_t* category, const std::u16string& name);
  EFieldDialog AddTypeField(const char16_t* catalogType) { return AddField(catalogType, u""); }
  EFieldDialog EditTypeField(const char16_t* catalogType, const std::u16string& name) {
    return EditField(catalogType, u"", name);
  }

  CDataItem* CurrentItem() const { return m_currentItem; }
  const std::u16string& Message() const { return m_message; }
  IDispatch* Document() const { return m_document; }
  bool EditingField() const { return m_editingField; }

 protected:
  CDataStore* DataStore() const { return m_dataStore; }
  // Drops the current item without refreshing anything (it is gone or about to go).
  void ForgetCurrentItem() { m_currentItem = nullptr; }
  // The page's element of the id, or null (also without a page).
  platform::ComPtr<IHTMLElement> FindElement(const std::u16string& id) const;
  // Calls the page function with up to three arguments; false without a page or function.
  bool ExecScript(const std::u16string& function, VARIANT* first = nullptr, VARIANT* second = nullptr,
                  VARIANT* third = nullptr) const;

 private:
  // The comments box: editable with a white background, or read-only on light grey.
  enum class ECommentsBox { kEnabled, kDisabled };
  void SetCommentsBox(ECommentsBox state);
  void FillField(CCatalogItem& catalog, const std::u16string& property, const std::u16string& filter);
  // The text as the catalog validates it: user numbers in the raw form, dates as numbers.
  std::u16string ToStoredForm(const std::u16string& text, int dataFormat) const;
  // Shows the custom data section unfolded.
  void ExpandCustomSection();
  EFieldDialog RunFieldDialog(const char16_t* catalogType, const char16_t* category, const std::u16string& name);

  vcl::TComponent* m_dialogOwner;  // not owned
  TFieldDialogRunner m_fieldDialog;
  IDispatch* m_document = nullptr;     // the loaded page; no reference held
  CDataStore* m_dataStore = nullptr;   // not owned
  CDataItem* m_currentItem = nullptr;  // not owned
  std::u16string m_message;
  bool m_editingField = false;
};
