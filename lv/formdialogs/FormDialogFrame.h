#pragma once
// What the property dialogs of form controls share: the rule of the data-sharing panel
// (which hint it shows, whether "Data Source..." and "Read only" may be used), the check
// of an edited control name against the names of the form, and the way an OK handler
// shows a problem. User-interface thread only.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/forms/FormCtrlMarkup.h"
#include "lv/formdialogs/HtmlElementProperties.h"
#include "platform/base/WinTypes.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class CDataStore;
class CFormDocument;

// The hint of the data-sharing panel.
enum class EDataSrcHint {
  kNone,
  kIntersection,      // a repeating row meets a repeating column: nothing may be bound
  kNeedsTableSource,  // the repeating row or column's table has no data source yet
  kMissingSource,     // the path names nothing of this project
};

struct CDataSharingState {
  std::u16string sourceName;  // the path's user-visible name, or the raw path without one
  EDataSrcHint hint = EDataSrcHint::kNone;
  bool sourceButtonEnabled = true;
  bool readOnlyEnabled = false;
  bool readOnlyForced = false;  // checked and disabled: the bound property is read-only
};

// The panel's state for a control bound to `path` ("/item/property", empty for none) in
// the context `map` (may be null). A data-table hint disables the button; the warning of
// a missing source replaces it without disabling the button. "Read only" is usable only
// with a path, no hint and a property that is not read-only (an unknown one is writable).
CDataSharingState DecideDataSharing(const CHtmlElementProperties* map, const std::u16string& path, CDataStore* store);
// The text of the hint, empty for none.
std::u16string DataSrcHintText(EDataSrcHint hint);

// Whether an unchanged name (equal but for letter case) passes without a look at the
// other names: always, or only when it is not empty (the check box).
enum class EUnchangedName { kPasses, kPassesWhenNotEmpty };
// True when `edited` may be the control's name; otherwise false with the message. The
// names in use are the field keys of the form's no-data XML (none without a document).
bool CheckEditedControlName(const std::u16string& edited, const std::u16string& original, CFormDocument* form,
                            EUnchangedName unchanged, std::u16string& message);

// An OK handler's message: activates the page that holds the control (when given), then
// shows the text as a warning balloon at the control, which takes the focus.
void ShowDialogProblem(vcl::TPageControl* pages, vcl::TTabSheet* page, vcl::TWinControl* control,
                       const std::u16string& text);

// The window that owns a form dialog: none (the default owner) while the dialog has a
// parent control; otherwise the owner component when that is a windowed control, else
// the screen's active form other than the dialog; null when there is neither.
vcl::TWinControl* DialogOwnerWindow(const vcl::TCustomForm& dialog);

// The dialog's help context becomes the active page's, so F1 and the Help button agree.
void TakeActivePageHelpContext(vcl::TCustomForm& dialog, const vcl::TPageControl& pages);

// The data type a list box takes from the DataFormat flag of its bound property: 1 an
// integer, 2 a decimal, 3 or 5 text; nothing for any other value.
std::optional<EFormCtrlDataType> DataTypeForDataFormat(int dataFormat);
// The same for the property a data-source path names; nothing when the store, the item
// type or the property is unknown.
std::optional<EFormCtrlDataType> DataTypeForDataSrc(const std::u16string& path, CDataStore* store);

// A page of the dialog's page control with its name, caption and help context.
vcl::TTabSheet* MakeDialogPage(vcl::TComponent* owner, vcl::TPageControl* pages, const char16_t* name,
                               const char16_t* caption, int helpContext);

// The currency choice of the number formats: one item per entry of the system currency
// list, sorted by the text shown, carrying the entry's locale; the user's own is chosen.
class CCurrencyChoice {
 public:
  enum class EText { kSymbolFirst, kNameFirst };
  void Fill(vcl::TComboBox& box, EText text);
  // The first item of the locale; none leaves the choice as it is.
  void Select(vcl::TComboBox& box, LCID lcid) const;
  // The chosen item's locale; 0 for none.
  LCID Selected(const vcl::TComboBox& box) const;

 private:
  std::vector<LCID> m_lcids;  // by item of the box
};
