// The value stream map view: save-as and the export's picture and page.
#include <memory>

#include "lv/vsmview/VsmView.h"
#include "presenters/commands/Command.h"
#include "presenters/tools/ToolViewModel.h"

using namespace vcl;

// The custom fields that go with a map saved alone.
static constexpr TSavedCatalogTypes kVsmSavedCatalogTypes = {u"vsmshapedata", u"tool"};

// The helper is created on first use and kept, so later calls get the same object. It is built on
// this view and must not outlive it.
CDiagramSaveAs& TVsmView::SaveAs() {
  if (!FSaveAs) FSaveAs = std::make_unique<CDiagramSaveAs>(*this, kVsmSavedCatalogTypes);
  return *FSaveAs;
}

void TVsmView::GetExportMetafiles(TMetafiles& metafiles, std::vector<std::u16string>& names, EExportItems items) {
  AddDiagramExportMetafile(*this, metafiles, names, items);
}

bool TVsmView::WriteExportPage(const std::vector<std::u16string>& names, const std::u16string& pagePath, int,
                               EExportItems) {
  return WriteDiagramExportPage(names, pagePath, "VsmView\\VsmVw");
}

void TVsmView::OnFileSaveToolAs(TObject*) {
  // Edits still open are committed before the command runs, so that what is saved includes them.
  OnCommitEdits(ECommitEdits::kEndEditing);
  presenters::ICommand* command = FViewModel ? FViewModel->GetSaveAsCommand() : nullptr;
  if (command) command->Execute(nullptr);
}

void TVsmView::OnFileSaveAsTemplate(TObject*) {
  // A missing view model or command makes this do nothing.
  presenters::ICommand* command = FViewModel ? FViewModel->GetSaveAsTemplateCommand() : nullptr;
  if (command) command->Execute(nullptr);
}
