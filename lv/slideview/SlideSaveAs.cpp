// The presentation saved as another file, and Save Tool As that starts it.
#include "lv/slideview/SlideSaveAs.h"

#include "lv/LvStrings.h"
#include "lv/diagram/FlowChart.h"
#include "lv/slideview/SlideView.h"
#include "presenters/commands/Command.h"
#include "presenters/tools/ToolViewModel.h"

namespace slideview {

// A presentation goes into a tool file with the definitions the project holds for tools.
CSlideSaveAs::CSlideSaveAs(TSlideView& view) : CDiagramSaveAs(*this, u"tool"), m_view(view) {}

bool CSlideSaveAs::ShowSaveAsDialog(presenters::CSaveToolAsDialogState* state) {
  const std::u16string currentSlide = LoadLvString(IDS_SLIDE_SAVE_CURRENT_SLIDE);
  return RunSaveToolAsDialog(&m_view, u"dlgSaveAs", state, /*hasSelection=*/false, ESaveDialogComments::kNotOffered,
                             currentSlide.c_str());
}

TDiagramView& CSlideSaveAs::SaveAsView() { return m_view; }

void CSlideSaveAs::StoreDiagramForSave() {
  if (m_view.fcFlow->IsEditing()) m_view.fcFlow->EndEdit();
  m_view.SaveSlide(m_view.ActiveSlide());
}

}  // namespace slideview

slideview::CSlideSaveAs& TSlideView::SaveAs() {
  if (!m_saveAs) m_saveAs = std::make_unique<slideview::CSlideSaveAs>(*this);
  return *m_saveAs;
}

void TSlideView::SaveToolFile(const std::u16string& path) { SaveAs().SaveToolToFile(path); }

void TSlideView::OnFileExport(vcl::TObject*) {
  CommitEdits(ECommitEdits::kEndEditing);
  presenters::ICommand* command = ViewModel() ? ViewModel()->GetSaveAsCommand() : nullptr;
  if (command) command->Execute(nullptr);
}
