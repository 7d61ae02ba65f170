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

// True when the user confirmed; a null state shows nothing. With a fixed choice caption
// and nothing selected, the selection choice is shown chosen under that caption for the
// formats that write only part of the tool (a presentation's current slide), and the
// user cannot change it; the state takes back the whole tool.
bool RunSaveToolAsDialog(vcl::TComponent* owner, const char16_t* dialogName, presenters::CSaveToolAsDialogState* state,
                         bool hasSelection, ESaveDialogComments comments = ESaveDialogComments::kNotOffered,
                         const char16_t* fixedChoiceCaption = nullptr);
