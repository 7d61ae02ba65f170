/*
 * Builds buttons on top of MakeControl, which names, parents and sizes them, then sets what is
 * special to a button: its modal result, its keys or its help look.
 */
#include "lv/dialogs/DialogButtons.h"

#include "lv/dialogs/DialogSupport.h"

using namespace vcl;

TButton* MakeButton(TComponent* owner, TWinControl* parent, const char16_t* name, const std::u16string& caption,
                    int left, int top, TModalResult result, EButtonRole role) {
  auto* button = MakeControl<TButton>(owner, parent, name, left, top, 75, 25);
  button->SetCaption(caption);
  button->SetModalResult(result);
  // DefaultAndCancel satisfies both tests, so one button answers Enter and Escape; Plain satisfies
  // neither.
  button->SetDefault(role == EButtonRole::Default || role == EButtonRole::DefaultAndCancel);
  button->SetCancel(role == EButtonRole::Cancel || role == EButtonRole::DefaultAndCancel);
  return button;
}

TBitBtn* MakeHelpButton(TComponent* owner, TWinControl* parent, int left, int top, TNotifyEvent click) {
  auto* button = MakeControl<TBitBtn>(owner, parent, u"btnHelp", left, top, 25, 25);
  button->SetKind(TBitBtnKind::bkHelp);
  // Cleared after SetKind, because the help kind brings its own caption and the small button has
  // room for the glyph only.
  button->SetCaption(u"");
  button->OnClick = std::move(click);
  ApplyHelpButtonRule(*button);
  return button;
}
