#pragma once
// The save dialog of a tool's save-as command: filter, file name and title come from the
// command's state; the selection is offered while the view has something selected, and
// the state takes back the filter, the path and whether only the selection is saved. The
// folder is remembered for the next file dialog. User-interface thread only.

namespace presenters {
class CSaveToolAsDialogState;
}
namespace vcl {
class TComponent;
}

// Whether the dialog offers "Include comments" (preset on); the state then takes back
// the choice.
enum class ESaveDialogComments { kNotOffered, kOffered };

// True when the user confirmed; a null state shows nothing.
bool RunSaveToolAsDialog(vcl::TComponent* owner, const char16_t* dialogName, presenters::CSaveToolAsDialogState* state,
                         bool hasSelection, ESaveDialogComments comments = ESaveDialogComments::kNotOffered);
