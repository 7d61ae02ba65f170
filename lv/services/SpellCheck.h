#pragma once
// Spell checking of every view. The service writes the two custom word lists of the spelling
// engine before each run: "user.adu" from the words the user added (the shared settings'
// "\Spelling\AddedWords") and "project.adu" from the words ignored in the open project (its
// data storage "skipwords-txt", comma-separated); both lie in the application data folder of
// the edition, and the dialog hands exactly those two files to the engine.
//
// The dialog walks the view's words through its spell-check sink; a run that finds nothing
// never shows the dialog, only the finished message. The sink's context is ended in the
// finish step (the host's second EndSpellCheck then passes null) or, when the user closes the
// dialog early, by the host. The Options button opens Tools > Options on its Spelling page
// once the main window has given the options dialog its factory. User-interface
// thread only.

#include <memory>
#include <string>
#include <vector>

#include "lv/viewbase/ServiceInterfaces.h"
#include "platform/vcl/Dialogs.h"
#include "servicehub/IProjectService.h"

class TFormIdle;
namespace platform {
class SpellingEngine;
}
namespace presenters {
class ISpellCheckDialogViewModel;
}
namespace vcl {
class TButton;
class TEdit;
class TLabel;
class TListBox;
}  // namespace vcl

// What the spelling service asks of the main window.
class ISpellCheckServiceUIHandler {
 public:
  virtual void ShowSpellCheckDialog(ISpellCheckEvents* sink) = 0;

 protected:
  ~ISpellCheckServiceUIHandler() = default;
};

inline constexpr char16_t kAddedWordsKey[] = u"\\Spelling\\AddedWords";
inline constexpr char16_t kSpellingOptionsKey[] = u"\\General\\Spelling";
inline constexpr char16_t kSkipWordsStorage[] = u"skipwords-txt";

// The paths of the two word lists: the application data folder "Corvanta/<product>/".
std::u16string UserDictionaryPath();
std::u16string ProjectDictionaryPath();

class CSpellCheckService : public ISpellCheckService, public IProjectEvents {
 public:
  // Listens to the project service when it is registered.
  CSpellCheckService();
  // Deletes the user's list file and stops listening.
  ~CSpellCheckService() override;

  bool IsAvailable() override { return true; }
  void LoadDictionaries() override;
  void CheckSpelling(ISpellCheckEvents* sink) override;
  void SetUIHandler(ISpellCheckServiceUIHandler* handler) override { m_handler = handler; }

  bool SupportsService(const GUID& service, int mode) override;
  void OnProjectOpened(CProjectDocument*, const char16_t*) override {}
  void OnProjectEvent(CProjectDocument*) override {}
  // Deletes the project's list file.
  void OnProjectClosed(CProjectDocument* project) override;

 private:
  ISpellCheckServiceUIHandler* m_handler = nullptr;  // not owned
  IProjectService* m_advised = nullptr;              // the service listened to
};

class TSpellCheckDialog : public vcl::TTntForm {
 public:
  static constexpr int kHelpContext = 1626;

  explicit TSpellCheckDialog(vcl::TComponent* owner);
  ~TSpellCheckDialog() override;
  void Setup(ISpellCheckEvents* sink);
  // Checks words until one is misspelled (the dialog then shows modally) or the content ends.
  void Run();
  void* GetContext() const { return m_context; }
  bool Finished() const { return m_finished; }

  void OnSkipClick(vcl::TObject* sender);
  void OnChangeClick(vcl::TObject* sender);
  void OnChangeAllClick(vcl::TObject* sender);
  void OnIgnoreAllClick(vcl::TObject* sender);
  void OnAddClick(vcl::TObject* sender);
  void OnSuggestionsClick(vcl::TObject* sender);
  void OnOptionsClick(vcl::TObject* sender);
  void OnIdle(vcl::TObject* sender);

  vcl::TLabel* lblNotFound = nullptr;
  vcl::TEdit* ebNotFound = nullptr;
  vcl::TLabel* lblChangeTo = nullptr;
  vcl::TEdit* ebReplaceWith = nullptr;
  vcl::TLabel* lblSuggestions = nullptr;
  vcl::TListBox* lbSuggestions = nullptr;
  vcl::TButton* btnSkip = nullptr;
  vcl::TButton* btnChange = nullptr;
  vcl::TButton* btnChangeAll = nullptr;
  vcl::TButton* btnIgnoreAll = nullptr;
  vcl::TButton* btnAdd = nullptr;
  vcl::TButton* btnOptions = nullptr;
  vcl::TButton* btnCancel = nullptr;
  vcl::TButton* btnHelp = nullptr;
  TFormIdle* fiIdle = nullptr;

 private:
  void BuildControls();
  void LoadMainDictionary();
  void ConfigureDictionaries();
  void ApplyOptions();
  bool CheckWord(const std::u16string& word);
  void ShowMisspelled(const std::u16string& word);
  void Finish();

  ISpellCheckEvents* m_sink = nullptr;  // not owned
  void* m_context = nullptr;
  bool m_finished = false;
  bool m_selectPending = false;
  std::u16string m_word;
  std::unique_ptr<platform::SpellingEngine> m_engine;
  std::vector<std::u16string> m_neverSuggested;
  bool m_helpAvailable = false;
};

// The host's run: Setup, Run, then EndSpellCheck with the dialog's context.
void RunSpellCheckDialog(ISpellCheckEvents* sink);
