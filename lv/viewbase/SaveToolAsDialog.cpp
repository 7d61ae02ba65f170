// The save dialog of the tools' save-as commands.
#include "lv/viewbase/SaveToolAsDialog.h"

#include <memory>

#include "lv/viewbase/FileDialogs.h"
#include "platform/vcl/Dialogs.h"
#include "presenters/commands/SaveToolAs.h"

// Fills the dialog from the state, runs it, and calls the state's setters only after a
// confirmation, so a cancel hands nothing back.
bool RunSaveToolAsDialog(vcl::TComponent* owner, const char16_t* dialogName, presenters::CSaveToolAsDialogState* state,
                         bool hasSelection, ESaveDialogComments comments, const char16_t* fixedChoiceCaption) {
  if (!state) return false;
  std::unique_ptr<vcl::TSaveDialog> dialog(vcl::New<vcl::TSaveDialog>(owner));
  dialog->SetName(dialogName);
  dialog->FilterIndex = state->GetDefaultFilterIndex();
  dialog->Filter = state->GetFilter();
  dialog->FileName = state->GetFileName();
  dialog->Title = state->GetTitle();
  Corvanta::FILESAVEOPTIONS options;
  options.flags = hasSelection ? Corvanta::FSO_SELECTION_OFFERED : 0;
  // Replaces the flags: the selection is chosen but not offered. With something selected the
  // caption is ignored.
  if (fixedChoiceCaption && !hasSelection) {
    options.flags = Corvanta::FSO_SELECTION_CHOSEN;
    options.selectionCaption = fixedChoiceCaption;
  }
  const bool askComments = comments == ESaveDialogComments::kOffered;
  if (askComments) options.flags |= Corvanta::FSO_COMMENTS_OFFERED | Corvanta::FSO_COMMENTS_CHOSEN;
  options.filterIndexes = state->GetSelectionFilter();
  // The options go in by address and their flags are read again after Execute, so they must
  // outlive the dialog's run.
  InitFileDialog(*dialog, &options);
  const bool confirmed = dialog->Execute();
  if (confirmed) {
    StoreFileDialogFolder(*dialog);
    // The fixed choice can leave the chosen flag set with nothing selected; testing hasSelection
    // as well turns that case into satAll.
    const bool selection = hasSelection && (options.flags & Corvanta::FSO_SELECTION_CHOSEN);
    state->SetFilterIndex(dialog->FilterIndex);
    state->SetFilePath(dialog->FileName.c_str());
    state->SetSaveAsSelectionType(selection ? presenters::satSelection : presenters::satAll);
    if (askComments)
      state->SetSaveComments(options.flags & Corvanta::FSO_COMMENTS_CHOSEN ? presenters::scInclude
                                                                           : presenters::scExclude);
  }
  // Needed after a cancel too, and before the unique_ptr deletes the dialog.
  FreeFileDialogEvents(*dialog);
  return confirmed;
}
