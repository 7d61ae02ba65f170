#include "lv/viewbase/DialogBuild.h"

#include <memory>

#include "presenters/application/ConfigurationService.h"
#include "presenters/dialogs/GenericDialogViewModel.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

namespace lvdialog {

TButton* PlaceButton(TForm& form, const char16_t* name, const char16_t* caption, TModalResult result, Bounds at) {
  auto* button = PlaceCaptioned<TButton>(&form, &form, name, caption, at);
  button->SetModalResult(result);
  return button;
}

bool IsHelpAvailable(ENoConfiguration without) {
  auto* service = servicehub::FindService<presenters::IConfigurationService>(servicehub::kConfigurationServiceGuid);
  if (!service) return without == ENoConfiguration::kHelpAvailable;
  std::unique_ptr<presenters::IGenericDialogViewModel> model(service->CreateGenericDialogViewModel());
  return model && model->IsHelpAvailable();
}

}  // namespace lvdialog
