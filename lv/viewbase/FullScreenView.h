#pragma once
// A view that can show itself over the whole screen (the slide show): the main window's F5
// key runs its full-screen command when it is the screen's active form.

namespace vcl {
class TObject;
}

class IFullScreenView {
 public:
  virtual void OnFullScreenClick(vcl::TObject* sender) = 0;

 protected:
  ~IFullScreenView() = default;
};
