// The shared dialog foot as the dialogs that name their own buttons or can be resized use
// it: each button's name, caption, result and role, the places kept from the right edge,
// and a resizable foot that follows the dialog's edges with its grip.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "core/formulas/FormulaValidation.h"
#include "lv/formdialogs/AddMultipleRowsOrColsDialog.h"
#include "lv/formdialogs/DialogFoot.h"
#include "lv/formdialogs/FormulaDialog.h"
#include "lv/formdialogs/InsertSymbolDialog.h"
#include "platform/base/Utf.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace {

using namespace vcl;

std::string Button(const TButton& button, int panelWidth) {
  std::ostringstream out;
  out << platform::ToUtf8(button.Name()) << " '" << platform::ToUtf8(button.Caption()) << "' result "
      << button.ModalResult() << (button.Default() ? " default" : "") << (button.Cancel() ? " cancel" : "") << " at "
      << panelWidth - button.Left() << "," << button.Top()
      << ((button.Anchors() & akRight) && (button.Anchors() & akBottom) ? " right-bottom" : "");
  return out.str();
}

// The foot in words, places from the panel's right edge.
std::string Foot(TForm& dialog) {
  auto* panel = dynamic_cast<TPanel*>(dialog.FindComponent(u"pnlButtons"));
  if (!panel) return "no foot";
  std::ostringstream out;
  const int width = panel->Width();
  out << "panel " << panel->Left() << "," << dialog.ClientHeight() - panel->Top() << " " << width << "x"
      << panel->Height() << (panel->Align() == alBottom ? " bottom" : "") << "\n";
  if (auto* help = dynamic_cast<TBitBtn*>(dialog.FindComponent(u"btnHelp")))
    out << "help at " << help->Left() << "," << help->Top() << "\n";
  for (int i = 0; i < dialog.ComponentCount(); ++i)
    if (auto* button = dynamic_cast<TButton*>(dialog.Components(i));
        button && button->Parent() == panel && !dynamic_cast<TBitBtn*>(button))
      out << Button(*button, width) << "\n";
  if (auto* grip = dynamic_cast<TPaintBox*>(dialog.FindComponent(u"pbGripper")))
    out << "grip at " << width - grip->Left() << "," << panel->Height() - grip->Top() << " " << grip->Width() << "x"
        << grip->Height() << "\n";
  return out.str();
}

TEST(DialogFootTest, EachDialogKeepsItsButtonsCaptionsAndPlaces) {
  CFormFormulaValidatorHost host{nullptr};
  const struct {
    const char* dialog;
    std::function<TForm*()> make;
    std::string foot;
  } cases[] = {
      {"insert symbol", [] { return new TInsertSymbolDialog(Application); },
       "panel 0,42 520x42\nhelp at 8,8\nbtnInsert '&Insert' result 0 default at 170,8\n"
       "btnCancel 'Close' result 2 cancel at 88,8\n"},
      {"add rows", [] { return new TAddMutipleRowsOrColsDialog(Application); },
       "panel 0,42 284x42 bottom\nhelp at 8,8\nbtnOK 'OK' result 1 default at 180,8 right-bottom\n"
       "btnCancel 'Cancel' result 2 cancel at 97,8 right-bottom\ngrip at 16,16 16x16\n"},
      {"formula", [&] { return new TFormulaDialog(Application, &host, nullptr, kFormControlFormula); },
       "panel 0,41 700x41 bottom\nhelp at 8,8\nbtnOk 'OK' result 1 default at 180,8 right-bottom\n"
       "btnCancel 'Cancel' result 2 cancel at 97,8 right-bottom\ngrip at 16,16 16x16\n"},
  };
  for (const auto& c : cases) {
    std::unique_ptr<TForm> dialog(c.make());
    EXPECT_EQ(Foot(*dialog), c.foot) << c.dialog;
  }
}

// Wider and taller, a resizable dialog's foot stays at the bottom with its buttons and
// grip as far from the right edge as before.
TEST(DialogFootTest, AResizableFootFollowsTheDialogsEdges) {
  TAddMutipleRowsOrColsDialog dialog(Application);
  const std::string before = Foot(dialog);
  dialog.SetClientWidth(dialog.ClientWidth() + 100);
  dialog.SetClientHeight(dialog.ClientHeight() + 60);
  std::string expected = before;
  expected.replace(expected.find("284x42"), 6, "384x42");
  EXPECT_EQ(Foot(dialog), expected);
}

}  // namespace
