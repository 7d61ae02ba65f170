/*
 * Translates the option ids into calls on the dialog's control set, where the two choices are
 * items of the radio list and not controls of their own. The constructor adds what is missing,
 * sets the states and then the labels. Later calls fetch the controls anew through Controls(), so
 * labels, states and choices live in the dialog, and only the dialog pointer and the comments
 * offer are kept here.
 */
#include "lv/viewbase/SaveDlgOptionsWrapper.h"

#include "lv/LvStrings.h"
#include "platform/vcl/Dialogs.h"

using namespace vcl;

namespace {
constexpr int kHidden = 0, kShown = kControlEnabled | kControlVisible, kGrey = kControlVisible;
}

CSaveDlgOptionsWrapper::CSaveDlgOptionsWrapper(TSaveDialog* dialog, bool commentsOffered)
    : m_dialog(dialog), m_commentsOffered(commentsOffered) {
  TFileDialogControls* controls = Controls();
  if (!controls) return;
  // The Has tests let a second wrapper on the same dialog reuse its controls: the choice made so
  // far stays, while states and labels are set again.
  if (!controls->Has(kSaveOptionsGroup)) controls->AddGroup(kSaveOptionsGroup, u"");
  if (!controls->Has(kSaveOptionsList)) {
    controls->AddRadioList(kSaveOptionsList);
    controls->AddItem(kSaveOptionsList, kSaveOptionAll, u"");
    controls->AddItem(kSaveOptionsList, kSaveOptionSelection, u"");
    controls->SetSelectedItem(kSaveOptionsList, kSaveOptionAll);
  }
  if (!controls->Has(kSaveOptionComments)) controls->AddCheckButton(kSaveOptionComments, u"", false);
  for (int id : {kSaveOptionsGroup, kSaveOptionsList}) controls->SetState(id, kShown);
  for (int item : {kSaveOptionAll, kSaveOptionSelection}) controls->SetItemState(kSaveOptionsList, item, kShown);
  // Without the offer the box is enabled but lacks the visible bit, so IsEnabled can answer true
  // for a box the user does not see.
  controls->SetState(kSaveOptionComments, commentsOffered ? kShown : kControlEnabled);
  SetLabel(kSaveOptionsList, LoadLvString(IDS_SAVE_OPTIONS));
  SetLabel(kSaveOptionAll, LoadLvString(IDS_SAVE_OPTION_ALL));
  SetLabel(kSaveOptionSelection, LoadLvString(IDS_SAVE_OPTION_SELECTION));
  SetLabel(kSaveOptionComments, LoadLvString(IDS_SAVE_OPTION_COMMENTS));
}

TFileDialogControls* CSaveDlgOptionsWrapper::Controls() const { return m_dialog ? &m_dialog->Controls() : nullptr; }

void CSaveDlgOptionsWrapper::SetLabel(int id, const std::u16string& text) {
  TFileDialogControls* controls = Controls();
  if (!controls) return;
  // The group's own id takes the last branch and reaches the same label.
  if (id == kSaveOptionsList) {
    controls->SetLabel(kSaveOptionsGroup, text);
  } else if (id == kSaveOptionAll || id == kSaveOptionSelection) {
    controls->SetItemLabel(kSaveOptionsList, id, text);
  } else {
    controls->SetLabel(id, text);
  }
}

void CSaveDlgOptionsWrapper::SetEnabled(int id, bool enabled) {
  TFileDialogControls* controls = Controls();
  if (!controls) return;
  const int state = enabled ? kShown : kGrey;
  switch (id) {
    case kSaveOptionsGroup:
    case kSaveOptionsList: controls->SetState(id, state); break;
    case kSaveOptionAll:
    case kSaveOptionSelection:
      // Disabling one choice greys the whole list too; the other choice's item state is not
      // written here.
      controls->SetState(kSaveOptionsList, state);
      controls->SetItemState(kSaveOptionsList, id, state);
      break;
    case kSaveOptionComments:
      // For a box not offered, the visible bit stays off in both cases, yet IsEnabled still
      // reports what was set.
      controls->SetState(id, m_commentsOffered ? state : enabled ? kControlEnabled : kHidden);
      break;
    default: break;
  }
}

bool CSaveDlgOptionsWrapper::IsEnabled(int id) const {
  TFileDialogControls* controls = Controls();
  if (!controls) return false;
  if (id == kSaveOptionAll || id == kSaveOptionSelection)
    return controls->ItemState(kSaveOptionsList, id) & kControlEnabled;
  if (id == kSaveOptionComments) return controls->State(id) & kControlEnabled;
  return false;
}

void CSaveDlgOptionsWrapper::SetChecked(int id, bool checked) {
  TFileDialogControls* controls = Controls();
  if (!controls) return;
  if (id == kSaveOptionAll || id == kSaveOptionSelection) {
    // One choice is always to be selected, so unchecking means choosing the other:
    // SetChecked(1202, false) selects 1201.
    const int other = id == kSaveOptionAll ? kSaveOptionSelection : kSaveOptionAll;
    controls->SetSelectedItem(kSaveOptionsList, checked ? id : other);
  } else if (id == kSaveOptionComments) {
    controls->SetChecked(id, checked);
  }
}

bool CSaveDlgOptionsWrapper::IsChecked(int id) const {
  TFileDialogControls* controls = Controls();
  if (!controls) return false;
  if (id == kSaveOptionAll || id == kSaveOptionSelection) return controls->SelectedItem(kSaveOptionsList) == id;
  if (id == kSaveOptionComments) return controls->Checked(id);
  return false;
}
