// The brainstorm view's save-as commands and their callbacks.
#include "lv/brainstormview/BrainstormSaveAs.h"

#include <memory>
#include <sstream>

#include "lv/brainstormview/BrainstormView.h"
#include "lv/brainstormview/IdeaWriters.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/UIModule.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "presenters/commands/Command.h"
#include "presenters/tools/ToolViewModel.h"

TDiagramView& CBrainstormSaveAsHost::SaveAsView() { return m_view; }

void CBrainstormSaveAsHost::StoreDiagramForSave() { m_view.StoreDiagram(); }

std::unique_ptr<vcl::TMetafile> CBrainstormSaveAsHost::SavedPicture(EExportItems items) {
  return m_view.ShownBranchesPicture(items);
}

CBrainstormSaveAs::CBrainstormSaveAs(TBrainstormView& view)
    : CBrainstormSaveAsHost(view), CDiagramSaveAs(static_cast<CBrainstormSaveAsHost&>(*this), kBrainstormSaveScope) {}

void CBrainstormSaveAs::SaveTextFile(const char16_t* path, presenters::ESaveAsSelectionType) {
  const Corvanta::TAutoCursor busy(vcl::crHourGlass);
  std::ostringstream text;
  WriteIdeaText(EIdeaScope::kWholeTree, text, *m_view.Flow(), EIdeaVisibility::kVisibleOnly,
                m_view.BrainstormDocument());
  platform::WriteFileAtomically(platform::ToUtf8(EnsureFileExtension(path ? path : u"", u".txt")), text.str());
}

CBrainstormSaveAs& TBrainstormView::SaveAs() {
  if (!m_saveAs) m_saveAs = std::make_unique<CBrainstormSaveAs>(*this);
  return *m_saveAs;
}

void TBrainstormView::SaveToolToFile(const std::u16string& path) { SaveAs().SaveToolToFile(path); }

void TBrainstormView::OnFileExport() {
  OnCommitEdits(ECommitEdits::kEndEditing);
  presenters::ICommand* command = m_viewModel ? m_viewModel->GetSaveAsCommand() : nullptr;
  if (command) command->Execute(nullptr);
}

void TBrainstormView::OnFileSaveToolAsTemplate() {
  presenters::ICommand* command = m_viewModel ? m_viewModel->GetSaveAsTemplateCommand() : nullptr;
  if (command) command->Execute(nullptr);
}
