#pragma once
// The "Custom Data" tab of the property dialogs of tools, tasks and team members: one
// labelled editor per user-defined field of the host's data item, a link to add a field
// and the field labels that edit a field. Values are written into the data item when an
// editor is left and again by Commit; the copy of the attached custom data item taken at
// the first Populate goes back on RevertChanges (Cancel).
//
// An editor left by a click on the dialog's Cancel button is not checked (its value is
// not written): taking the focus back to a refused value would swallow the click, and the
// user could not cancel. An untouched list field writes nothing: a stored value that is no entry of the list
// shows no entry, and a list without a chosen entry is not written. The scrolling keeps
// its divisors at least 1, so a panel shorter than its header still scrolls. Nothing is
// built while the panel has no parent. User-interface thread only. The panel owns its
// editors (through the editor area), the observer and the cached copy; the data item
// and the catalog item are borrowed.

#include <map>
#include <memory>
#include <set>
#include <string>

#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataItem.h"
#include "lv/dialogs/CacheItem.h"
#include "lv/viewbase/EventSinks.h"
#include "platform/vcl/ExtCtrls.h"

class CCatalogItem;
namespace vcl {
class TApplicationEvents;
class TScrollBar;
class TWinControl;
}  // namespace vcl

class TCustomDataPanel : public vcl::TPanel {
 public:
  explicit TCustomDataPanel(vcl::TComponent* owner);
  ~TCustomDataPanel() override;

  static constexpr int kHeaderHeight = 20;
  static constexpr int kLabelWidth = 150;
  static constexpr int kBarWidth = 16;
  static constexpr int kWheelStep = 6;

  void Populate(CDataItem* item, CCatalogItem* catalog);
  // Whether every edit and date holds a valid value (nothing shown); with the message the
  // first invalid one shows why and gets the focus.
  bool ApplyEdits() { return ValidateEdits(EShowMessage::kNo); }
  bool ApplyEditsWithMessage() { return ValidateEdits(EShowMessage::kYes); }
  void Commit();
  void RevertChanges();

  void OnSubjectNotify(CDataItem* item, int hint, std::intptr_t data);
  void OnScroll();
  void OnEditorEnter(vcl::TObject* sender);
  void OnAddClick();
  void OnFieldLabelClick(vcl::TObject* sender);
  void OnApplicationMessage(vcl::TMsg& message, bool& handled);
  void Resize() override;

  vcl::TPanel* EditorArea() const { return m_area; }
  vcl::TScrollBar* ScrollBar() const { return m_bar; }
  // The field an editor shows, or empty.
  std::u16string FieldOf(const vcl::TComponent* control) const;
  // The editor of a field, or null.
  vcl::TWinControl* EditorOf(const std::u16string& field) const;
  // The caption with its accelerator ("&" before the first free letter, ampersands doubled).
  std::u16string AcceleratedCaption(const std::u16string& caption);

 private:
  enum class EShowMessage { kNo, kYes };
  enum class ETextKind { kValue, kFormula };
  bool ValidateEdits(EShowMessage show);
  bool FocusLeavesForCancel() const;
  bool ValidateEdit(vcl::TWinControl* edit, EShowMessage show);
  bool ValidateDatePicker(vcl::TWinControl* picker, EShowMessage show);
  bool StoreValidated(vcl::TWinControl* control, const std::u16string& field, const std::u16string& value,
                      std::u16string& message);
  void Refuse(vcl::TWinControl* control, const std::u16string& message, EShowMessage show);
  void BuildFrame();
  void FollowCustomCatalog();
  void BuildEditors();
  bool BarNeeded() const;
  int EditorWidth() const;
  void LayOut();
  vcl::TWinControl* MakeEditor(const std::u16string& field, int top, int width, int& step);
  vcl::TWinControl* MakeTextEditor(const std::u16string& field, const vcl::TRect& place, const std::u16string& shown,
                                   ETextKind kind);
  vcl::TWinControl* MakeListEditor(const std::u16string& field, const vcl::TRect& place, const std::u16string& raw);
  vcl::TWinControl* MakeDateEditor(const vcl::TRect& place, const std::u16string& raw);
  vcl::TWinControl* MakeMemoEditor(const vcl::TRect& place, const std::u16string& shown);
  void AddLabel(const std::u16string& field, vcl::TWinControl* editor, int top);
  void LayoutScrollBar(bool needed, int areaHeight);
  void RunFieldDialog(const std::u16string& field);
  int FieldFlag(const std::u16string& field, int flag) const;
  CCustomCatalogItem* CustomCatalog() const;

  vcl::TPanel* m_area = nullptr;                // owned by the owner
  vcl::TScrollBar* m_bar = nullptr;             // owned by the owner
  vcl::TPanel* m_header = nullptr;              // owned by the owner
  vcl::TApplicationEvents* m_events = nullptr;  // owned by the panel
  std::unique_ptr<CCacheItem<CCustomDataItem>> m_cache;
  CCatalogItem* m_catalog = nullptr;
  CDataItem* m_item = nullptr;
  std::map<std::u16string, std::u16string> m_controlFields;  // editor name to field
  std::map<std::u16string, std::u16string> m_labelFields;    // label caption to field
  int m_controlCount = 0;
  int m_neededHeight = 0;  // of every editor with its gaps and margins
  int m_areaHeight = 0;    // of the editor area when it scrolls
  std::set<char16_t> m_usedLetters;
  // Declared last: detaches before the members above go.
  std::unique_ptr<CObserverHelper<CDataItem, TCustomDataPanel>> m_observer;
};
