#pragma once
// The Custom Data tab that the property dialogs of tools, tasks and team members share:
// the custom data panel built on the tab, OK's check of its values, and the panel's
// values put back whenever the dialog closes without OK (its Cancel button, Escape or the
// window's close box: the panel writes through while the user edits, so any of them
// would otherwise keep edits the user cancelled). The dialog owns the panel; the item and
// catalog are borrowed. User-interface thread only.

class CCatalogItem;
class CDataItem;
class TCustomDataPanel;
namespace vcl {
class TButton;
class TCustomForm;
class TPageControl;
class TTabSheet;
class TWinControl;
}  // namespace vcl

// Shows the tab and, with an item and a catalog, builds on `place` (the tab or a panel of
// it) a panel named "CustomDataPanel" owned by the dialog, fills it for the item against
// the catalog and answers it; else answers null. With a panel, the dialog's OnClose is
// taken: it reverts the panel when the dialog closes with any result but OK.
TCustomDataPanel* BuildCustomDataTab(vcl::TCustomForm& dialog, vcl::TTabSheet& tab, vcl::TWinControl& place,
                                     CDataItem* item, CCatalogItem* catalog);

// Whether OK may go on: true without a panel and when all its values are valid. Else the
// tab is shown, the panel says why at the first invalid editor (which gets the focus), OK
// is enabled again, the dialog's modal result is cleared so that it stays open, and the
// answer is false.
bool AcceptCustomDataTab(TCustomDataPanel* panel, vcl::TCustomForm& dialog, vcl::TPageControl& pages,
                         vcl::TTabSheet& tab, vcl::TButton& ok);
