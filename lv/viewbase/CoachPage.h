#pragma once
// The coach page: the frame in which the user attaches a coach to a project, phase, tool or
// template (its title, the page file or web address, whether a copy of the page is kept in
// the project or only linked, and whether it opens in a window of its own), and the "Edit
// Coach" dialog that embeds it. The frame edits one coach content and writes it only in
// Apply; Cancel writes nothing.
//
// Failure model: Apply writes nothing at all when it refuses. A location that is not a web
// page or HTML file, a copy that cannot be archived and a typed file that does not exist
// each show their message, keep the dialog open and leave the coach with its former title,
// location and stored copy. A missing configuration service hides Help and archives with an
// empty product name. No browser answers for the page it shows on Linux: "Web Page..." shows
// the instructions, starts the browser and, when the program is active again, takes the
// clipboard's text when that is one http or https address. User-interface thread only.

#include <memory>
#include <string>

#include "lv/viewbase/DialogHelp.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class CCustomHelp;
namespace vcl {
class TOpenDialog;
class TTimer;
class TApplicationEvents;
}  // namespace vcl
namespace presenters {
class IProductNameProvider;
}  // namespace presenters

// Whose coach the page edits; the word after "Save copy of coach in the".
enum ECoachKind : int { ckProject = 0, ckPhase = 1, ckTool = 2, ckTemplate = 3 };

class TCoachPage : public vcl::TFrame {
 public:
  static constexpr int kHelpContext = 1402;
  static constexpr int kMaxTitle = 255;
  static constexpr unsigned kSaveOptionsDelayMs = 500;

  explicit TCoachPage(vcl::TComponent* owner);

  // Loads the frame from the coach; once per frame.
  void Setup(CCustomHelp* coach, ECoachKind kind);
  // Writes the frame into the coach; false (and nothing written) keeps the dialog open.
  // The provider names the sender of an archived copy; null gives none.
  bool Apply(presenters::IProductNameProvider* provider);
  // Proposes the file-name part of `text` as the title, unless the user typed one.
  void SuggestTitle(const std::u16string& text);
  // Offers saving a copy for an existing file, linking for a reachable address, and
  // disables both options otherwise.
  void UpdateSaveOptions(const std::u16string& path);

  void OnFileWebPageChange(vcl::TObject* sender);
  void OnTimerExpired(vcl::TObject* sender);
  void OnBrowseFileClick(vcl::TObject* sender);
  void OnBrowseWebPageClick(vcl::TObject* sender);
  void OnCoachSelectorActivate(vcl::TObject* sender);
  void OnClearCoachClick(vcl::TObject* sender);
  void OnCoachSelectorIdle(vcl::TObject* sender, bool& done);
  void OnCoachSelectorShow(vcl::TObject* sender);
  void OnLinkClick(vcl::TObject* sender);
  void OnLinkMouseEnter(vcl::TObject* sender);
  void OnLinkMouseLeave(vcl::TObject* sender);

  vcl::TLabel *lblTitle = nullptr, *lblCoachFile = nullptr, *lblBrowseFor = nullptr, *lblOptions = nullptr;
  vcl::TLabel* lblLink = nullptr;
  vcl::TEdit *ebTitle = nullptr, *ebCoachFile = nullptr;
  vcl::TButton *btnFile = nullptr, *btnWebPage = nullptr, *btnClear = nullptr;
  vcl::TBevel* bvSaveOptions = nullptr;
  vcl::TPanel* pnlSaveOptions = nullptr;
  vcl::TRadioButton *rbSaveInside = nullptr, *rbLinkToCoach = nullptr;
  vcl::TCheckBox* xbSeparateWindow = nullptr;
  vcl::TOpenDialog* dlgOpen = nullptr;
  vcl::TApplicationEvents* aeEvents = nullptr;
  vcl::TTimer* tTimer = nullptr;

 private:
  void CreateComponents();
  void CreateSaveOptions();
  // Sets the location field without the change handler.
  void ShowLocationQuietly(const std::u16string& text);
  bool ApplyPage(const std::u16string& text, const std::u16string& sender);
  void RemoveCoach();

  CCustomHelp* m_pCoach = nullptr;  // not owned
  std::u16string m_initialLocation;
  bool m_waitingForBrowser = false;
};

class TCoachDialog : public vcl::TForm {
 public:
  static constexpr int kHelpContext = 1401;

  explicit TCoachDialog(vcl::TComponent* owner);
  ~TCoachDialog() override;

  enum class EEditable { kReadOnly, kEditable };
  void Setup(CCustomHelp* coach, EEditable editable, ECoachKind kind);

  void OnOkClick(vcl::TObject* sender);
  void OnFormShow(vcl::TObject* sender);
  void OnHelpClick(vcl::TObject* sender);

  TCoachPage* CoachPage = nullptr;
  vcl::TButton *btnOK = nullptr, *btnCancel = nullptr;
  vcl::TBitBtn* btnHelp = nullptr;

 private:
  vcl::TButton* AddButton(const char16_t* name, const char16_t* caption, vcl::TModalResult result, int left);

  CDialogHelp m_help;  // the help rule and the view model it holds
};

// Opens the "Edit Coach" dialog for the coach, modally, owned by the application.
void EditCoach(CCustomHelp* coach, ECoachKind kind);
