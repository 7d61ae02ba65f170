#pragma once
// "Configure Task Pane": the fields of the value stream shape data that the Shape Data
// pane's standard section shows, their order and the separators between them. The dialog
// edits the document's displayed-fields list (the property-map keys under
// kDisplayedFieldsKey followed by 0, 1, 2 ...) on OK and nothing else; Cancel leaves it.
//
// The available list is sorted and always offers one separator, first; any number of
// separators can be displayed. User-defined fields and "caption", "comments" and "path"
// are never offered; stored names the catalog no longer has are dropped and vanish from
// the stored list at the next OK. A document without the shape data catalog gives two
// empty lists. User-interface thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class CCatalogProperty;
class CDocument;

class TShapeDataPaneDialog : public vcl::TForm {
 public:
  static constexpr int kHelpContext = 3201;
  // The text of a separator entry: 35 hyphens.
  static constexpr const char16_t* kSeparatorText = u"-----------------------------------";

  explicit TShapeDataPaneDialog(vcl::TComponent* owner);
  ~TShapeDataPaneDialog() override;

  // Fills both lists from the document; call before the dialog is shown.
  void Setup(CDocument* document);

  // The handlers of the form.
  void OnMakeDisplayed(vcl::TObject* sender);
  void OnMakeAvailable(vcl::TObject* sender);
  void OnMoveUp(vcl::TObject* sender);
  void OnMoveDown(vcl::TObject* sender);
  void OnOkClick(vcl::TObject* sender);
  void OnHelpClick(vcl::TObject* sender);
  void OnDisplayedEnter(vcl::TObject* sender) { SelectFirstOnEnter(*lbDisplayed); }
  void OnAvailableEnter(vcl::TObject* sender) { SelectFirstOnEnter(*lbAvailable); }
  bool CancelHelp(WORD command, std::intptr_t data, bool& callHelp);

  // The stored name of a list's entry: the field's name, or "separator".
  static std::u16string EntryName(const vcl::TListBox& list, int index);

  vcl::TLabel* lblAvailable;
  vcl::TListBox* lbAvailable;
  vcl::TBitBtn* btnMakeDisplayed;
  vcl::TBitBtn* btnMakeAvailable;
  vcl::TLabel* lblDisplayed;
  vcl::TListBox* lbDisplayed;
  vcl::TBitBtn* btnMoveUp;
  vcl::TBitBtn* btnMoveDown;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;
  vcl::TBitBtn* btnHelp;

 private:
  class TEntry;
  void BuildControls();
  // A new entry owned by the dialog, for the list to borrow.
  vcl::TObject* NewEntry(std::u16string name);
  static bool IsSeparator(const vcl::TListBox& list, int index);
  static void SelectFirstOnEnter(vcl::TListBox& list);
  // Moves the selected entry at `from` to `to` (one step) and selects it there.
  static void MoveEntry(vcl::TListBox& list, int from, int to);
  static std::vector<int> ChosenIndices(const vcl::TListBox& list);
  // Runs a change of the list's entries; afterwards every entry has the selection it had
  // before and an entry new to the list none, so the choice stays with the entries
  // whatever positions they take.
  static void KeepingSelection(vcl::TListBox& list, const std::function<void()>& change);
  // The chosen entries of `from`, in order, to the end of `to` (a sorted list sorts them in).
  static void MoveChosen(vcl::TListBox& from, vcl::TListBox& to);

  CDocument* m_document = nullptr;  // not owned
  std::vector<std::unique_ptr<vcl::TObject>> m_entries;
};
