// The process-map view: save-as, the export pictures and page, and the picture for slides.
#include <memory>

#include "lv/processmap/FlowView.h"
#include "lv/viewbase/DiagramSaveAs.h"
#include "presenters/commands/Command.h"
#include "presenters/tools/ToolViewModel.h"

using namespace vcl;

// The custom fields that go with a map saved alone.
static constexpr TSavedCatalogTypes kFlowSavedCatalogTypes = {u"activity", u"tool"};

void TFlowView::GetExportMetafiles(TMetafiles& metafiles, std::vector<std::u16string>& names, EExportItems items) {
  AddDiagramExportMetafile(*this, metafiles, names, items);
}

bool TFlowView::WriteExportPage(const std::vector<std::u16string>& names, const std::u16string& pagePath, int,
                                EExportItems) {
  // The page is built from the names alone; the two unnamed parameters have no effect on it.
  return WriteDiagramExportPage(names, pagePath, "FlowView\\FlowVw");
}

bool TFlowView::RenderToPicture(TPicture* picture, int* state) {
  // Set before the picture is checked, so a caller that passed state gets -1 even when the result
  // is false.
  if (state) *state = -1;
  if (!picture) return false;
  std::unique_ptr<TMetafile> metafile = CreateMetafile(eiAll);
  picture->SetGraphic(metafile.get());
  return true;
}

void TFlowView::OnFileExport(TObject*) {
  // Ends an open text edit first, so the typed text is in the diagram before the save command
  // runs. Without a view model or a command, nothing more happens.
  OnCommitEdits(ECommitEdits::kEndEditing);
  presenters::ICommand* command = FViewModel ? FViewModel->GetSaveAsCommand() : nullptr;
  if (command) command->Execute(nullptr);
}

void TFlowView::OnFileSaveToolAsTemplate(TObject*) {
  presenters::ICommand* command = FViewModel ? FViewModel->GetSaveAsTemplateCommand() : nullptr;
  if (command) command->Execute(nullptr);
}

// Created on first use and kept in FSaveAs, so later calls return the same object. The view owns
// it, and callers only borrow the reference.
CDiagramSaveAs& TFlowView::SaveAs() {
  if (!FSaveAs) FSaveAs = std::make_unique<CDiagramSaveAs>(*this, kFlowSavedCatalogTypes);
  return *FSaveAs;
}
