/*
 * Builds the button panel at the bottom of a dialog and returns pointers to its controls.
 * Positions come from the dialog's client size, which must be set beforehand. Help button and size
 * grip are made only when the style asks for them.
 */
#include "lv/formdialogs/DialogFoot.h"

#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/viewbase/UIUtil.h"

using namespace vcl;

namespace {

constexpr int kGripSize = 16;

// The buttons' distance from the right edge: a resizable foot leaves room for the grip.
struct CFootRight {
  int ok, cancel;
};
// In a fixed dialog 420 wide, OK starts at 420 - 170 = 250 and Cancel at 420 - 88 = 332.
constexpr CFootRight kFixedRight{170, 88}, kResizableRight{180, 97};

}  // namespace

CDialogFoot MakeDialogFoot(TForm& dialog, const CDialogFootStyle& style) {
  const int width = dialog.ClientWidth(), height = style.height;
  const bool resizable = style.sizing == EDialogSizing::kResizable;
  const CFootRight right = resizable ? kResizableRight : kFixedRight;
  CDialogFoot foot;
  foot.panel = MakePanel(&dialog, &dialog, u"pnlButtons", 0, dialog.ClientHeight() - height, width, height);
  if (resizable) {
    foot.panel->SetAlign(alBottom);
    TPaintBox* grip = MakeControl<TPaintBox>(&dialog, foot.panel, u"pbGripper", width - kGripSize, height - kGripSize,
                                             kGripSize, kGripSize);
    grip->SetAnchors(akRight | akBottom);
    // Captures the pointer by value, since foot is a local that is gone when painting happens.
    grip->OnPaint = [grip](TObject*) { DrawSizeGrip(grip->Canvas(), 0, 0, kGripSize, kGripSize); };
    foot.grip = grip;
  }
  if (style.help == EHelpButton::kWith)
    foot.help = MakeHelpButton(&dialog, foot.panel, 8, 8,
                               [&dialog](TObject*) { Application->HelpContext(dialog.HelpContext()); });
  foot.ok = MakeButton(&dialog, foot.panel, style.okName, style.okCaption, width - right.ok, 8, style.okResult,
                       EButtonRole::Default);
  foot.cancel = MakeButton(&dialog, foot.panel, u"btnCancel", style.cancelCaption, width - right.cancel, 8, mrCancel,
                           EButtonRole::Cancel);
  // Keeps the buttons at the right edge as the panel widens.
  if (resizable)
    for (TButton* button : {foot.ok, foot.cancel}) button->SetAnchors(akRight | akBottom);
  return foot;
}
