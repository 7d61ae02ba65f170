#pragma once
// The common form of the HTML pages that edit data fields in place (the project data page
// and the single-value category pages): their edit commands and popup menu, the undo of
// field changes, the pane that comes and goes with activation, the commit of a control's
// value when it loses the focus (a list at once), and the timer that brings the controls of
// values changed elsewhere up to date. Typing into a field is a change from its first key
// (the page field's rule of TypedEdit.h): a save, the auto-save's copy and a close store
// what the field holds and leave it open under the caret, a refused value as typed. A page
// cannot be left or closed while the field being edited holds a refused value.
// User-interface thread only.

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "lv/customdata/CustomDataHtml.h"
#include "lv/htmlview/HtmlView.h"
#include "lv/viewbase/FieldLeaveCheck.h"
#include "lv/viewbase/TypedEdit.h"
#include "lv/viewbase/UndoRedoManager.h"
#include "presenters/application/DependencyResolver.h"

class ITaskPane;
enum LvStringId : unsigned int;
namespace vcl {
class TMenuItem;
class TPopupMenu;
class TTimer;
}  // namespace vcl

// The copy, paste, cut and delete states of a page's editing, as bits 1, 2, 4 and 8.
int HtmlEditCommandState(IHTMLDocument2* document);

class TFieldPageView : public THtmlView, public presenters::IDependencyResolver {
 public:
  // Milliseconds from the last change of shown data elsewhere to the refresh.
  static constexpr unsigned kSharedDataDelayMs = 1000;

  vcl::TTimer* tSharedDataTimer = nullptr;
  vcl::TPopupMenu* pmView = nullptr;
  vcl::TMenuItem *miCut = nullptr, *miCopy = nullptr, *miPaste = nullptr, *miSelectAll = nullptr, *miDelete = nullptr;

  // TBaseView.
  void OnActivate() override;
  void OnDeactivate() override;
  bool OnCanLeave() override;
  // The check a field passes before the caret may leave it.
  const CFieldLeaveCheck& LeaveCheck() const { return m_leaveCheck; }
  bool OnCanClose() override { return OnCanLeave(); }
  void OnGiveUpRefusedEdit() override;
  void OnCommitEdits(ECommitEdits commit) override;
  bool OnHasTypedEdit() override;
  void RegisterCommands() override;
  // THtmlView.
  void DoDocumentComplete() override { OnFormResize(); }
  void DoElementTextChanged(IHTMLElement* element) override { CommitElement(element); }
  int GetRenderFlags() override { return kRenderSelectionPicture; }
  // A picture pasted into a rich-text field goes into the field of the first data item of
  // the page's type; nothing is stored (and the reference is empty) without one.
  std::u16string StorePastedImage(std::string_view bytes) override;

  // Stores one control's value; false when it was refused (with a message and the focus
  // given back unless the refused text is kept quietly).
  virtual bool CommitElement(IHTMLElement* element, ERefusedValue refused = ERefusedValue::kShowStored) = 0;
  void CommitActiveElement();
  virtual void OnUndoOrRedo(EUndoDirection direction) = 0;
  void OnEditUndoClick() { OnUndoOrRedo(EUndoDirection::kUndo); }
  void OnEditRedoClick() { OnUndoOrRedo(EUndoDirection::kRedo); }
  // Runs the view model's save-as command for what the page shows.
  virtual void OnFileExport() = 0;
  // Brings the controls of the values changed elsewhere up to date.
  virtual void OnSharedDataTimerExpired() = 0;

  void OnEditEvent(vcl::TObject* sender);
  void OnViewPopup();
  void OnFormResize();
  CCustomDataUndo& Undo() { return *m_undo; }

 protected:
  TFieldPageView(vcl::TComponent* owner, CDocument* document);
  // The pane shown while the page is active; the page owns it.
  virtual ITaskPane* FieldPane() const = 0;
  // The type of the data items whose fields the page shows (the project data's current
  // section, a category's type).
  virtual std::u16string FieldDataType() const = 0;
  // The edit commands the page allows now: bit 0 copy, bit 1 paste, bit 2 cut, bit 3 delete.
  int EditCommandState() const;
  // The view menu with the five edit items, named by the program's strings.
  void CreateViewMenu(LvStringId cut, LvStringId copy, LvStringId paste, LvStringId selectAll, LvStringId remove);
  // The edit and undo commands' states, for the command update.
  void EnableEditCommands();
  // (Re)starts the wait before the refresh of changed values.
  void RestartSharedDataTimer();
  platform::ComPtr<IHTMLElement> EventSource() const;
  // The page's active element when it is a field the user types into, else null.
  platform::ComPtr<IHTMLElement> EditedField();
  // The handlers of the page's controls: a list commits on change, every field on blur.
  // The views' focus handlers end with OnFieldFocused.
  void OnControlChange();
  void OnControlBlur();
  void OnFieldFocused(IHTMLElement* field);
  // Brings the shown values of the paths changed elsewhere up to date through `refresh`,
  // all but the field with the caret once it was typed into or stored open: it keeps what
  // it shows until it is left (and is then stored over them). The paths are then cleared.
  void RefreshChangedFields(std::set<std::u16string>& paths,
                            const std::function<void(const std::set<std::u16string>&)>& refresh);
  // Shows a refused value's message at the control and gives it the focus back.
  void ShowRefusal(IHTMLElement* element, const std::u16string& message);

  std::unique_ptr<CCustomDataUndo> m_undo;
  // The field with the caret and what it showed when it took the caret or was stored.
  CTypedPageField m_typedField;
  CFieldLeaveCheck m_leaveCheck;
  // A save or the auto-save stored that field while it stayed open.
  bool m_typedFieldStored = false;
  // The field the blur handler is storing: should it take the focus back, it keeps what
  // was typed into it (not borrowed beyond that handler).
  IHTMLElement* m_leavingField = nullptr;
};
