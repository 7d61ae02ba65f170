#pragma once
// Small controls for the tests: a panel that counts its paints and a focusable box.

#include <string>
#include <vector>

#include "platform/vcl/Forms.h"

namespace vcltest {

class TTestPanel : public vcl::TCustomControl {
 public:
  explicit TTestPanel(vcl::TComponent* owner, vcl::TWinControl* parent = nullptr, std::u16string_view name = {})
      : TCustomControl(owner) {
    if (!name.empty()) SetName(name);
    if (parent) SetParent(parent);
  }
  int paints = 0;
  void Paint() override { ++paints; }
};

class TTestBox : public vcl::TCustomControl {
 public:
  explicit TTestBox(vcl::TComponent* owner, vcl::TWinControl* parent, std::u16string_view name)
      : TCustomControl(owner) {
    SetName(name);
    SetParent(parent);
    SetTabStop(true);
    SetBounds(0, 0, 80, 20);
  }
};

}  // namespace vcltest
