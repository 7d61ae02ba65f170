/*
 * Builds the panel as the dialog is set up and later decides whether OK may close it. The two
 * functions meet in the modal result: a refused OK resets it to mrNone, and the close handler
 * reverts on anything but mrOk.
 */
#include "lv/formdialogs/CustomDataTab.h"

#include "lv/formdialogs/CustomDataPanel.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

using namespace vcl;

TCustomDataPanel* BuildCustomDataTab(TCustomForm& dialog, TTabSheet& tab, TWinControl& place, CDataItem* item,
                                     CCatalogItem* catalog) {
  tab.SetTabVisible(true);
  if (!item || !catalog) return nullptr;
  auto* panel = New<TCustomDataPanel>(&dialog);
  panel->SetName(u"CustomDataPanel");
  panel->SetParent(&place);
  panel->SetAlign(alClient);
  // Runs after SetParent because the panel builds nothing without a parent.
  panel->Populate(item, catalog);
  dialog.OnClose = [panel, &dialog](TObject*, TCloseAction&) {
    if (dialog.ModalResult() != mrOk) panel->RevertChanges();
  };
  return panel;
}

bool AcceptCustomDataTab(TCustomDataPanel* panel, TCustomForm& dialog, TPageControl& pages, TTabSheet& tab,
                         TButton& ok) {
  // The first check is silent, so valid values leave the active page alone.
  if (!panel || panel->ApplyEdits()) return true;
  pages.SetActivePage(&tab);
  // Repeats the check once the page shows, so the refused editor can take the focus.
  panel->ApplyEditsWithMessage();
  ok.SetEnabled(true);
  dialog.SetModalResult(mrNone);
  return false;
}
