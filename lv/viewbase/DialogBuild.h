#pragma once
// Small pieces the program's service dialogs are built from: a control placed on its parent
// with its name, caption and bounds, the buttons, and whether the running edition offers
// help.

#include <string>

#include "lv/viewbase/DialogHelp.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace lvdialog {

struct Bounds {
  int left, top, width, height;
};

// A control owned by `owner`, on `parent`.
template <class T>
T* Place(vcl::TComponent* owner, vcl::TWinControl* parent, const char16_t* name, Bounds at) {
  auto* control = new T(owner);
  control->SetName(name);
  control->SetParent(parent);
  control->SetBounds(at.left, at.top, at.width, at.height);
  return control;
}

template <class T>
T* PlaceCaptioned(vcl::TComponent* owner, vcl::TWinControl* parent, const char16_t* name, const char16_t* caption,
                  Bounds at) {
  T* control = Place<T>(owner, parent, name, at);
  control->SetCaption(caption);
  return control;
}

vcl::TButton* PlaceButton(vcl::TForm& form, const char16_t* name, const char16_t* caption, vcl::TModalResult result,
                          Bounds at);

}  // namespace lvdialog
