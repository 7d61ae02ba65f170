#pragma once
// The help rule of the program's dialogs, written once. A dialog asks the configuration
// service for its generic dialog view model; help is available exactly when that view
// model says so (never in the server edition). The Help button is enabled and shown, and
// an F1 request goes ahead, exactly when help is available.
//
// Without the configuration service (tests, a program still starting) there is no view
// model: a dialog's Help button then keeps its designed state, and the dialog says whether
// help goes ahead (ENoConfiguration); with the service but no view model there is no help.
// User-interface thread only.

#include <memory>

namespace presenters {
class IGenericDialogViewModel;
}
namespace vcl {
class TControl;
}

// The configuration service's dialog view model (help and the product-name provider);
// null without the service or when it makes none.
std::unique_ptr<presenters::IGenericDialogViewModel> CreateDialogViewModel();

// What a dialog answers when there is no configuration service.
enum class ENoConfiguration { kHelpAvailable, kNoHelp };

// The rule for a dialog that keeps no view model: asks the service each time.
bool IsDialogHelpAvailable(ENoConfiguration without = ENoConfiguration::kNoHelp);
// Shows and enables a dialog's Help button exactly when help is available.
void ApplyHelpButtonRule(vcl::TControl& button);
// Whether a help request (F1) goes ahead for a dialog whose help goes ahead without the
// service.
inline bool IsHelpRequestAllowed() { return IsDialogHelpAvailable(ENoConfiguration::kHelpAvailable); }

// The rule for a dialog that keeps its view model for its lifetime (for the product-name
// provider, say): the service is asked once, at construction.
class CDialogHelp {
 public:
  CDialogHelp();
  ~CDialogHelp();
  CDialogHelp(const CDialogHelp&) = delete;
  CDialogHelp& operator=(const CDialogHelp&) = delete;

  // The view model; null without the service or when the service made none.
  presenters::IGenericDialogViewModel* ViewModel() const { return m_viewModel.get(); }
  // Whether the view model says help is available; false without one.
  bool IsAvailable() const;
  // With the service, enables and shows the button exactly when help is available;
  // without it the button keeps its designed state.
  void ApplyToButton(vcl::TControl& button) const;
  // The form's help event (CancelHelp): F1 goes ahead only when help is available, also
  // without the service. Returns true when the request is cancelled.
  bool CancelHelp(bool& callHelp) const;

 private:
  bool m_hasService = false;
  std::unique_ptr<presenters::IGenericDialogViewModel> m_viewModel;
};
