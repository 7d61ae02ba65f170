/*
 * Builds a captioned button that the form both owns and parents, and sets its modal result.
 */
#include "lv/viewbase/DialogBuild.h"

using namespace vcl;

namespace lvdialog {

TButton* PlaceButton(TForm& form, const char16_t* name, const char16_t* caption, TModalResult result, Bounds at) {
  auto* button = PlaceCaptioned<TButton>(&form, &form, name, caption, at);
  button->SetModalResult(result);
  return button;
}

}  // namespace lvdialog
