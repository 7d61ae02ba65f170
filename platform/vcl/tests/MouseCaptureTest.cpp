// Mouse capture routes the mouse in the component layer itself: while a control holds the
// capture, presses, moves and releases over other controls reach it, at the same point of
// the screen; released, each control gets its own again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/SystemFacts.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

class MouseCapture : public VclTest {};

TEST_F(MouseCapture, CaptureRoutesTheMouseToItsControl) {
  auto* form = new TForm(Application);
  form->SetBounds(0, 0, 300, 200);
  auto* holder = new TPanel(form);
  holder->SetParent(form);
  holder->SetBounds(10, 10, 100, 100);
  auto* other = new TPanel(form);
  other->SetParent(form);
  other->SetBounds(150, 10, 100, 100);
  form->Show();
  std::vector<std::string> log;
  auto record = [&log](const char* who, const char* what) {
    return [&log, who, what](TObject*, TMouseButton, TShiftState, int x, int y) {
      log.push_back(std::string(who) + " " + what + " " + std::to_string(x) + "," + std::to_string(y));
    };
  };
  holder->OnMouseDown = record("holder", "down");
  holder->OnMouseUp = record("holder", "up");
  other->OnMouseDown = record("other", "down");
  other->OnMouseUp = record("other", "up");

  SetCapture(holder->Handle());
  PhysicalClick(*other, TPoint{5, 6});
  // The point is the holder's: 140 pixels to the right of its own left edge.
  EXPECT_EQ(log, (std::vector<std::string>{"holder down 145,6", "holder up 145,6"}));
  log.clear();
  ReleaseCapture();
  PhysicalClick(*other, TPoint{5, 6});
  EXPECT_EQ(log, (std::vector<std::string>{"other down 5,6", "other up 5,6"}));
  delete form;
}

}  // namespace
