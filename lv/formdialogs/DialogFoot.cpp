#include "lv/formdialogs/DialogFoot.h"

#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"

using namespace vcl;

CDialogFoot MakeDialogFoot(TForm& dialog, EHelpButton help, int height) {
  const int width = dialog.ClientWidth();
  CDialogFoot foot;
  foot.panel = MakePanel(&dialog, &dialog, u"pnlButtons", 0, dialog.ClientHeight() - height, width, height);
  if (help == EHelpButton::kWith)
    foot.help = MakeHelpButton(&dialog, foot.panel, 8, 8,
                               [&dialog](TObject*) { Application->HelpContext(dialog.HelpContext()); });
  foot.ok = MakeButton(&dialog, foot.panel, u"btnOk", u"OK", width - 170, 8, mrOk, EButtonRole::Default);
  foot.cancel = MakeButton(&dialog, foot.panel, u"btnCancel", u"Cancel", width - 88, 8, mrCancel, EButtonRole::Cancel);
  return foot;
}
