#pragma once
// What the process map's data panes share: the Process Data and Lean Data panes (the
// activity of the selected shape), the Variables pane (that activity's X and Y variables)
// and the Variable pane (one variable). Each such pane has CCommonProcessPanes as a base and
// forwards its page events and several script methods to it.
//
// The part binds the loaded page to the pane's current data item: one page field per
// property of the item type's catalog item, filled through the page functions "set_value",
// "set_disabled" and "set_title" (each field's element id is its property name); an edited
// value is converted, validated and written back; numeric fields filter their keys; a
// refused value shows the catalog's error as a balloon at its field; while no single shape
// is selected the page shows the view's message through "setErrorMessage".
//
// Failure model: a missing service, project, catalog item, page, page function or element
// makes the operation do nothing and report nothing. A value the catalog refuses is never
// stored. User-interface thread only.

#include <string>

#include "lv/processmap/FlowPaneLink.h"
#include "platform/base/Com.h"
#include "platform/base/ComPtr.h"

class CCatalogItem;
class CDataItem;
class CDataStore;
class TFlowView;
struct IHTMLDocument2;
struct IHTMLElement;
namespace vcl {
class TComponent;
}

// The pane identifiers of the process map's panes.
// {CCFBEA65-E985-4152-85C5-8C90F17A3AD0}
inline constexpr GUID kFlowTasksPaneId = {0xCCFBEA65, 0xE985, 0x4152, {0x85, 0xC5, 0x8C, 0x90, 0xF1, 0x7A, 0x3A, 0xD0}};
// {9C8A805F-9F44-4AA8-AE7D-D95E04100E84}
inline constexpr GUID kProcessDataPaneId = {
    0x9C8A805F, 0x9F44, 0x4AA8, {0xAE, 0x7D, 0xD9, 0x5E, 0x04, 0x10, 0x0E, 0x84}};
// {D28F849E-AD6F-412C-9CEE-9E4B9ED0FF2F}
inline constexpr GUID kLeanDataPaneId = {0xD28F849E, 0xAD6F, 0x412C, {0x9C, 0xEE, 0x9E, 0x4B, 0x9E, 0xD0, 0xFF, 0x2F}};
// {A8D5F184-8EEB-433D-B6C3-E8BDB86E0BE4}
inline constexpr GUID kVariablesPaneId = {0xA8D5F184, 0x8EEB, 0x433D, {0xB6, 0xC3, 0xE8, 0xBD, 0xB8, 0x6E, 0x0B, 0xE4}};
// {CAA0085C-4FE9-4B13-A254-1AF53A32C13C}
inline constexpr GUID kVariablePaneId = {0xCAA0085C, 0x4FE9, 0x4B13, {0xA2, 0x54, 0x1A, 0xF5, 0x3A, 0x32, 0xC1, 0x3C}};
// {B9C19BD9-FA9A-4343-BEE4-7EED14D95050}
inline constexpr GUID kFlowLayoutPaneId = {
    0xB9C19BD9, 0xFA9A, 0x4343, {0xBE, 0xE4, 0x7E, 0xED, 0x14, 0xD9, 0x50, 0x50}};
// {393FEB73-6774-4461-91AC-F7F7D9552DB3}
inline constexpr GUID kFlowInsertPaneId = {
    0x393FEB73, 0x6774, 0x4461, {0x91, 0xAC, 0xF7, 0xF7, 0xD9, 0x55, 0x2D, 0xB3}};

// The host's record of a pane: the title (cut to the record), kind 2, no flags, the id.
struct TaskPaneInfo;
void FillFlowPaneInfo(TaskPaneInfo* info, const char16_t* title, const GUID& paneId);
// The page's location into the host's buffer: the locale folder as it is (a lowered folder
// finds no page on a case-sensitive file system), "panes/" and the page's file name.
void WriteFlowPanePage(char* buffer, const char* page);
// The layout page's commands: runs its "enableAlign" and "enableSpacing" with the states.
void EnableLayoutPage(IHTMLDocument2* page, bool alignEnabled, bool spacingEnabled);

// The tabs of the process data view that the panes open it on.
enum EProcessDataTab : int { pdtXVariables = 0, pdtYVariables = 1, pdtProcessData = 2, pdtLeanData = 3 };

// Posted to the process data view's window: selects the tab of the first parameter.
inline constexpr UINT kSelectProcessDataTabMessage = 4127;

// A typed percentage as the fraction to commit, both in the user's number form; an empty
// text stays empty, and a text that is no number is passed on for the catalog to refuse.
std::u16string PercentToFraction(const std::u16string& typed);
// A stored fraction as the percentage a field shows, both in the raw number form; an empty
// text stays empty.
std::u16string FractionToPercent(const std::u16string& raw);

class CCommonProcessPanes : public IFlowDataPane {
 public:
  // Takes the data store of the view's process map once; null for another document.
  explicit CCommonProcessPanes(TFlowView* view);
  // For the panes of another view: `owner` owns the field dialog, `store` gives the
  // catalog (neither owned); View() is null.
  CCommonProcessPanes(vcl::TComponent* owner, CDataStore* store) : m_dialogOwner(owner), m_dataStore(store) {}

  // The item type whose catalog item gives the fields; null for none.
  virtual const char16_t* GetItemType() { return nullptr; }
  // The end of every SetCurrentItem that changed something.
  virtual void OnCurrentItemChanged() {}
  // May change one field's shown text or read-only state before it goes to the page.
  virtual void AdjustFieldValue(const std::u16string& name, std::u16string& value, bool& disabled) {}
  ~CCommonProcessPanes() override = default;
  // SetCurrentItem while no page is loaded.
  virtual void ReloadPage() {}

  // The page has loaded: fills it and shows the message. No reference is taken.
  void AttachDocument(IDispatch* document);
  // The host leaves or reloads the page; every open balloon closes.
  void DetachDocument();
  // The item to show, or null with the message to show instead. Without `force`, the same
  // item and message refresh nothing (a message left standing disables the comments box).
  void SetCurrentItem(CDataItem* item, const std::u16string& message, bool force);
  void ShowDataItem(CDataItem* item, const std::u16string& message, bool refresh) override {
    SetCurrentItem(item, message, refresh);
  }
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
  // "variables_tab", "process_tab" or "lean_tab".
  void ChangePane(const std::u16string& name);
  // Opens the project's process data view on an EProcessDataTab.
  void OpenDataStore(int tab);
  // Defines a custom field: of activities under the category, or of the variable type
  // ("xvariable", "yvariable") the text names.
  void AddData(const std::u16string& category);
  void EditData(const std::u16string& category, const std::u16string& name);
  // The same for the fields of a catalog type (custom fields of that type, no category).
  enum class EFieldDialog { kAccepted, kCancelled };
  EFieldDialog AddTypeField(const char16_t* catalogType);
  EFieldDialog EditTypeField(const char16_t* catalogType, const std::u16string& name);

  CDataItem* CurrentItem() const { return m_currentItem; }
  const std::u16string& Message() const { return m_message; }
  IDispatch* Document() const { return m_document; }
  bool EditingField() const { return m_editingField; }

 protected:
  TFlowView* View() const { return m_view; }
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
  // Sets the dialog up for the category or variable type, for a new field or the named one.
  void RunFieldDialog(const std::u16string& category, const std::u16string& name, bool& accepted);
  EFieldDialog RunTypeFieldDialog(const char16_t* type, const char16_t* category, const std::u16string& name);
  // Shows the custom data section unfolded.
  void ExpandCustomSection();

  TFlowView* m_view = nullptr;         // not owned
  vcl::TComponent* m_dialogOwner;      // not owned
  IDispatch* m_document = nullptr;     // the loaded page; no reference held
  CDataStore* m_dataStore = nullptr;   // not owned
  CDataItem* m_currentItem = nullptr;  // not owned
  std::u16string m_message;
  bool m_editingField = false;
};
