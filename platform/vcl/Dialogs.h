#pragma once
// The standard dialogs: open and save (with the save-options controls of the save dialog),
// colour, folder browser and print, and the page-properties form of a printer. Every
// dialog runs through the modal driver: the program's shows it for real (Qt's own file
// and colour dialogs, not the desktop's, so that our panel and events take part); the
// test kit's hands the dialog to a script, which acts on it as a user would through the
// "while open" calls (type a name, choose a type, change folder, toggle an option, press
// a button) and returns whether it was accepted.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/Accessibility.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Forms.h"

namespace vcl {

class TPrinter;

using TCanCloseEvent = std::function<void(TObject* Sender, bool& CanClose)>;

class TCommonDialog : public TComponent {
 public:
  explicit TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}
  // Shows the dialog; true when the user accepted it.
  virtual bool Execute();
  // True while Execute runs.
  bool Showing() const { return m_showing; }

  TNotifyEvent OnShow;
  TNotifyEvent OnClose;

 protected:
  // Prepares the state of a session before OnShow.
  virtual void BeginSession() {}
  // Runs the dialog for real.
  virtual bool RunInteractive() = 0;

 private:
  bool m_showing = false;
};

// Options of the file dialogs (bits).
enum TOpenOption : std::uint32_t {
  ofReadOnly = 1u << 0,
  ofOverwritePrompt = 1u << 1,
  ofHideReadOnly = 1u << 2,
  ofNoChangeDir = 1u << 3,
  ofShowHelp = 1u << 4,
  ofNoValidate = 1u << 5,
  ofAllowMultiSelect = 1u << 6,
  ofExtensionDifferent = 1u << 7,
  ofPathMustExist = 1u << 8,
  ofFileMustExist = 1u << 9,
  ofCreatePrompt = 1u << 10,
  ofEnableSizing = 1u << 19,
};
using TOpenOptions = std::uint32_t;

// The buttons of a file dialog by their control ids.
constexpr int kFileDialogOk = 1, kFileDialogCancel = 2, kFileDialogHelp = 1038;

// Control states of the dialog's own controls (bits).
constexpr int kControlEnabled = 1, kControlVisible = 2;

// Controls a program adds to a file dialog's panel: visual groups, radio lists with their
// items and check buttons, each by id, with a label and a state.
class TFileDialogControls {
 public:
  enum class Kind { Group, RadioList, CheckButton };
  void AddGroup(int id, std::u16string_view label);
  void AddRadioList(int id);
  void AddItem(int listId, int itemId, std::u16string_view label);
  void AddCheckButton(int id, std::u16string_view label, bool checked);
  bool Has(int id) const { return m_controls.count(id) != 0; }

  // False for an id that is no control (or no item of the list).
  bool SetLabel(int id, std::u16string_view label);
  std::u16string Label(int id) const;
  bool SetState(int id, int state);
  int State(int id) const;  // 0 for an unknown id
  bool SetItemLabel(int listId, int itemId, std::u16string_view label);
  std::u16string ItemLabel(int listId, int itemId) const;
  bool SetItemState(int listId, int itemId, int state);
  int ItemState(int listId, int itemId) const;
  bool SetSelectedItem(int listId, int itemId);
  int SelectedItem(int listId) const;  // -1 when none
  bool SetChecked(int id, bool checked);
  bool Checked(int id) const;

  struct Item {
    int id = 0;
    std::u16string label;
    int state = kControlEnabled | kControlVisible;
  };
  struct Control {
    Kind kind = Kind::Group;
    std::u16string label;
    int state = kControlEnabled | kControlVisible;
    bool checked = false;
    std::vector<Item> items;
    int selected = -1;
  };
  // In the order added.
  const std::vector<int>& Order() const { return m_order; }
  const Control* Find(int id) const;

 private:
  Control* Make(int id, Kind kind, std::u16string_view label);
  Control* FindControl(int id);
  Item* FindItem(int listId, int itemId);
  const Item* FindItem(int listId, int itemId) const;
  std::map<int, Control> m_controls;
  std::vector<int> m_order;
};

// Whether the file dialogs leave the file out of their lists: a lock file, "~<name>" beside
// the file <name> it locks (the system writes one beside each project it has open), as the
// file system's hidden files are left out. `folder` ends with "/".
bool IsLockFileOfDialogs(const std::string& folder, const std::string& name);

class TOpenDialog : public TCommonDialog {
 public:
  explicit TOpenDialog(TComponent* AOwner);

  std::u16string Title;
  // "text|pattern|text|pattern...", patterns separated by ';'.
  std::u16string Filter;
  int FilterIndex = 1;  // 1-based
  std::u16string FileName;
  std::u16string InitialDir;
  std::u16string DefaultExt;  // without the dot
  TOpenOptions Options = ofHideReadOnly | ofEnableSizing;
  // The chosen files (one unless ofAllowMultiSelect).
  std::vector<std::u16string> Files;

  TCanCloseEvent OnCanClose;
  TNotifyEvent OnTypeChange;
  TNotifyEvent OnFolderChange;

  // The pieces of the filter: (description, patterns) pairs.
  std::vector<std::pair<std::u16string, std::u16string>> FilterPairs() const;

  // While the dialog is shown (and in scripts):
  // the text of the file-name box;
  std::u16string GetInputFileName() const { return m_input; }
  void SetInputFileName(std::u16string_view name) { m_input = name; }
  // the folder shown (ends with '/'); moving there fires OnFolderChange;
  std::u16string Folder() const { return m_folder; }
  void SetFolder(std::u16string_view folder);
  // choosing a type: FilterIndex changes and OnTypeChange runs;
  void ChooseType(int filterIndex);
  // the label of a button by id (1 OK, 2 Cancel, 1038 Help); false for another id;
  bool SetButtonText(int id, std::u16string_view text);
  std::u16string ButtonText(int id) const;
  // OK: the typed name (or `typed`, when given) in the shown folder becomes FileName,
  // with the type's extension when it has none; then the checks (a missing file with
  // ofFileMustExist, the overwrite prompt with ofOverwritePrompt) and OnCanClose. True
  // when the dialog closes; false when it stays open.
  bool PressOk();
  // The program's controls of the dialog's panel.
  TFileDialogControls& Controls() { return m_controls; }

  // The full name the typed text gives in the shown folder.
  std::u16string ResolveInput(std::u16string_view typed) const;

 protected:
  void BeginSession() override;
  bool RunInteractive() override;
  virtual bool IsSave() const { return false; }

 private:
  std::u16string m_input;
  std::u16string m_folder;
  std::map<int, std::u16string> m_buttons;
  TFileDialogControls m_controls;
};

class TSaveDialog : public TOpenDialog {
 public:
  explicit TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}

 protected:
  bool IsSave() const override { return true; }
};

using TTntOpenDialog = TOpenDialog;
using TTntSaveDialog = TSaveDialog;

enum TColorDialogOption : std::uint32_t { cdFullOpen = 1, cdPreventFullOpen = 2, cdShowHelp = 4, cdAnyColor = 16 };

// The colour dialog; with cdFullOpen it opens on its custom-colour part (the "More
// Colors..." dialog), seeded with Color.
class TColorDialog : public TCommonDialog {
 public:
  explicit TColorDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}
  TColor Color = clBlack;
  // "ColorA=RRGGBB" ... "ColorP=RRGGBB", as the class library keeps them.
  std::vector<std::u16string> CustomColors;
  std::uint32_t Options = 0;

 protected:
  bool RunInteractive() override;
};

// The office-style colour dialog of the colour drop-downs ("More Colors..."): the colour
// dialog opened on its custom part, seeded with SelectedColor.
class TmbOfficeColorDialog : public TColorDialog {
 public:
  explicit TmbOfficeColorDialog(TComponent* AOwner) : TColorDialog(AOwner) { Options = cdFullOpen; }
  TColor SelectedColor() const { return Color; }
  void SetSelectedColor(TColor color) { Color = color; }
};

// The folder browser: a title, the folder to start from, and the chosen folder. OK takes
// only folders of the file system.
class TFolderDialog : public TCommonDialog {
 public:
  explicit TFolderDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}
  std::u16string Title = u"Choose a folder";
  std::u16string InitialFolder;
  // The chosen folder (ends with '/').
  std::u16string Folder;

  // While shown: the selected path; OK is enabled only for an existing folder (or no
  // selection); PressOk takes the selection and says whether the dialog closes.
  void Select(std::u16string_view path) { m_selection = path; }
  std::u16string Selection() const { return m_selection; }
  bool OkEnabled() const;
  bool PressOk();

 protected:
  void BeginSession() override { m_selection = InitialFolder; }
  bool RunInteractive() override;

 private:
  std::u16string m_selection;
};

enum class TPrintRange { prAllPages, prSelection, prPageNums };
using enum TPrintRange;
enum TPrintDialogOption : std::uint32_t { poPrintToFile = 1, poPageNums = 2, poSelection = 4, poWarning = 8 };

// The print dialog: the printer (of Printer()), copies, collation and the range. Accepted,
// the printer becomes the current one and its device mode takes copies and collation.
class TPrintDialog : public TCommonDialog {
 public:
  explicit TPrintDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}
  bool Execute() override;
  int Copies = 1;
  bool Collate = false;
  TPrintRange PrintRange = prAllPages;
  int FromPage = 1;
  int ToPage = 1;
  int MinPage = 1;
  int MaxPage = 1;
  bool PrintToFile = false;
  std::uint32_t Options = 0;

  // While shown: the printer chosen (an index of Printer().Printers()).
  int PrinterIndex = -1;

 protected:
  void BeginSession() override;
  bool RunInteractive() override;
};

// The page properties of the current printer (paper, orientation, copies) as a form of
// the layer, shown modally: "TPagePropertiesForm" with the components cbPaper, rgOrientation,
// seCopies, btnOk and btnCancel. True when accepted: the device mode holds the choices.
bool ShowPageProperties(TPrinter& printer, TComponent* owner = nullptr);

// The message dialog: an icon by type, the message label "Message" (wrapped, at most
// kMessageTextWidth wide) and one row of buttons below, each named after its kind ("OK",
// "Yes", "YesToAll", "No", "NoToAll", "All", "Abort", "Retry", "Ignore", "Cancel",
// "Help") and answering the modal result of its kind. The row runs in the class library's
// order: Yes, No, OK, Cancel, Abort, Retry, Ignore, All, No to all, Yes to all, Help. OK
// is the default button when present, else Yes; Escape answers Cancel when present, else
// No, else OK. Help asks the application's help system for the form's HelpContext and
// leaves the dialog open. The form's class is "TMessageForm", so that tests script it
// with ExpectModal; the caller shows and frees it.
enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
using enum TMsgDlgType;
enum TMsgDlgBtn : unsigned {
  mbYes,
  mbNo,
  mbOK,
  mbCancel,
  mbAbort,
  mbRetry,
  mbIgnore,
  mbAll,
  mbNoToAll,
  mbYesToAll,
  mbHelp
};
// A set of buttons: bit n is the button of number n.
using TMsgDlgButtons = std::uint32_t;
constexpr TMsgDlgButtons MsgDlgSet(std::initializer_list<TMsgDlgBtn> buttons) {
  TMsgDlgButtons set = 0;
  for (TMsgDlgBtn b : buttons) set |= 1u << b;
  return set;
}

// A reader hears the whole message as the dialog's description when the dialog opens, not
// only the first line of its label.
class TMessageForm : public TForm, public IAccessibleControl {
 public:
  static constexpr int kMessageTextWidth = 360;
  explicit TMessageForm(TComponent* AOwner) : TForm(AOwner) {}
  TMsgDlgType DialogType() const { return m_type; }
  void DescribeAccessible(TAccessibleInfo& info) const override;

 private:
  friend std::unique_ptr<TMessageForm> CreateMessageDialog(std::u16string_view, TMsgDlgType, TMsgDlgButtons);
  TMsgDlgType m_type = mtWarning;
};

std::unique_ptr<TMessageForm> CreateMessageDialog(std::u16string_view message, TMsgDlgType type,
                                                  TMsgDlgButtons buttons);

// The forms and frames of the Unicode control pack are the class library's own.
using TTntForm = TForm;
using TTntFrame = TFrame;

// Internal: the file dialog through Qt.
bool RunFileDialog(TOpenDialog& dialog, bool save);
bool RunColorDialog(TColorDialog& dialog);
bool RunFolderDialog(TFolderDialog& dialog);

}  // namespace vcl
