// The dialogs' help rule over the configuration service's dialog view model.

#include "lv/viewbase/DialogHelp.h"

#include "platform/vcl/Controls.h"
#include "presenters/application/ConfigurationService.h"
#include "presenters/dialogs/GenericDialogViewModel.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

namespace {

presenters::IConfigurationService* ConfigurationService() {
  return servicehub::FindService<presenters::IConfigurationService>(servicehub::kConfigurationServiceGuid);
}

}  // namespace

bool IsDialogHelpAvailable(ENoConfiguration without) {
  presenters::IConfigurationService* service = ConfigurationService();
  if (!service) return without == ENoConfiguration::kHelpAvailable;
  std::unique_ptr<presenters::IGenericDialogViewModel> model(service->CreateGenericDialogViewModel());
  return model && model->IsHelpAvailable();
}

void ApplyHelpButtonRule(vcl::TControl& button) {
  const bool available = IsDialogHelpAvailable();
  button.SetEnabled(available);
  button.SetVisible(available);
}

CDialogHelp::CDialogHelp() {
  presenters::IConfigurationService* service = ConfigurationService();
  m_hasService = service != nullptr;
  if (service) m_viewModel.reset(service->CreateGenericDialogViewModel());
}

CDialogHelp::~CDialogHelp() = default;

bool CDialogHelp::IsAvailable() const { return m_viewModel && m_viewModel->IsHelpAvailable(); }

void CDialogHelp::ApplyToButton(vcl::TControl& button) const {
  if (!m_hasService) return;
  const bool available = IsAvailable();
  button.SetEnabled(available);
  button.SetVisible(available);
}

bool CDialogHelp::CancelHelp(bool& callHelp) const {
  callHelp = IsAvailable();
  return !callHelp;
}
