// The dialogs' help rule over the configuration service's dialog view model.

#include "lv/viewbase/DialogHelp.h"

#include "platform/vcl/Controls.h"
#include "presenters/application/ConfigurationService.h"
#include "presenters/dialogs/GenericDialogViewModel.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

namespace {

// Looked up afresh on each call; the result can be null, so callers check it.
presenters::IConfigurationService* ConfigurationService() {
  return servicehub::FindService<presenters::IConfigurationService>(servicehub::kConfigurationServiceGuid);
}

}  // namespace

// The caller owns the model; it is null without a service.
std::unique_ptr<presenters::IGenericDialogViewModel> CreateDialogViewModel() {
  presenters::IConfigurationService* service = ConfigurationService();
  return std::unique_ptr<presenters::IGenericDialogViewModel>(service ? service->CreateGenericDialogViewModel()
                                                                      : nullptr);
}

// Without a service the argument alone decides; with one, the view model does, and a missing model
// counts as no help.
bool IsDialogHelpAvailable(ENoConfiguration without) {
  if (!ConfigurationService()) return without == ENoConfiguration::kHelpAvailable;
  const std::unique_ptr<presenters::IGenericDialogViewModel> model = CreateDialogViewModel();
  return model && model->IsHelpAvailable();
}

void ApplyHelpButtonRule(vcl::TControl& button) {
  const bool available = IsDialogHelpAvailable();
  button.SetEnabled(available);
  button.SetVisible(available);
}

// Whether there is a service is settled once, at construction; the help question itself is put to
// the kept model on each call.
CDialogHelp::CDialogHelp() : m_hasService(ConfigurationService() != nullptr), m_viewModel(CreateDialogViewModel()) {}

CDialogHelp::~CDialogHelp() = default;

bool CDialogHelp::IsAvailable() const { return m_viewModel && m_viewModel->IsHelpAvailable(); }

// Without a service the button keeps its state, unlike in ApplyHelpButtonRule, which sets it in
// either case.
void CDialogHelp::ApplyToButton(vcl::TControl& button) const {
  if (!m_hasService) return;
  const bool available = IsAvailable();
  button.SetEnabled(available);
  button.SetVisible(available);
}

// True means cancel: the result is the opposite of callHelp.
bool CDialogHelp::CancelHelp(bool& callHelp) const {
  callHelp = IsAvailable();
  return !callHelp;
}
