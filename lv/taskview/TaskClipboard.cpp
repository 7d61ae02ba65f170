#include "lv/taskview/TaskClipboard.h"

#include <cstdint>
#include <memory>
#include <optional>

#include "core/model/PersistError.h"
#include "core/model/XmlStorage2.h"
#include "core/tasks/TaskDocument.h"
#include "lv/taskview/TaskView.h"
#include "lv/viewbase/GridCellEditor.h"
#include "lv/viewbase/GridClipboard.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/webctl/HtmlPictures.h"
#include "webtext/io/HtmlConvert.h"
#include "webtext/io/HtmlRendering.h"

std::string WriteTaskFragment(CTaskDocument* document, const std::vector<CTask*>& tasks) {
  return WriteFragment(document, tasks);
}

std::vector<std::unique_ptr<CTask>> ReadTaskFragment(std::string_view text, CTaskDocument* document) {
  std::vector<std::unique_ptr<CTask>> tasks;
  CXmlStorage2 storage;
  if (text.empty() || text.size() > kMaxTaskClipboardBytes || !storage.LoadFromText(std::string(text).c_str()))
    return tasks;
  const CFragmentPass pass(document, CFragmentPass::EReading::kYes);
  try {
    while (storage.NextToken() == 2 && tasks.size() < kMaxPastedTasks)
      if (std::unique_ptr<CTask> task = ReadFragmentObject<CTask>(storage)) tasks.push_back(std::move(task));
  } catch (const CPersistError&) {
  }
  return tasks;
}

// ---- The view's clipboard commands ----

namespace {

// The width the copied page is laid out and drawn at.
constexpr int kCopyPageWidth = 640;

}  // namespace

void TTaskView::OnEditCopyClick() {
  if (auto* editor = dynamic_cast<vcl::TCustomEdit*>(gvTasks->InplaceEditor())) return CopyCellEditorText(*editor);
  const std::vector<CTask*> tasks = SelectedTasks();
  if (tasks.empty()) return;
  const std::string fragment = WriteTaskFragment(m_taskDocument, tasks);
  // The "Table" page of the selection as a picture; its text-only form as clipboard HTML
  // and as the plain text: the pictures of the priority and tool columns are the
  // program's own resources, which no other program can show, and their texts say as much.
  vcl::TStringStream page;
  BuildMarkup(/*selectedOnly=*/true, page, u"Table", kCopyPageWidth, /*textOnly=*/false);
  vcl::TStringStream textPage;
  BuildMarkup(/*selectedOnly=*/true, textPage, u"Table", kCopyPageWidth, /*textOnly=*/true);
  std::string html;
  CHtmlConvertForCopy(CHtmlConvertForCopy::cmControlsToText, &textPage.DataString(), nullptr).Convert(html);
  std::string text = textPage.DataString();
  std::u16string plain;
  if (HtmlToText(text, TTextSource::kStream))
    plain.assign(reinterpret_cast<const char16_t*>(text.data()), text.size() / 2);
  while (!plain.empty() && plain.back() == u'\0') plain.pop_back();
  std::unique_ptr<vcl::TBitmap> picture = HtmlToBitmap(page.DataString(), kCopyPageWidth);
  vcl::TClipboard& clipboard = vcl::Clipboard();
  clipboard.Open();
  clipboard.Clear();
  if (picture) clipboard.SetBitmap(picture->Image());
  clipboard.SetBuffer(vcl::RegisterClipboardFormat(u"HTML Format"),
                      std::vector<std::uint8_t>(html.begin(), html.end()));
  clipboard.SetAsText(plain);
  clipboard.SetBuffer(m_clipboardFormat, std::vector<std::uint8_t>(fragment.begin(), fragment.end()));
  clipboard.Close();
}

void TTaskView::OnEditCutClick() {
  CutGridSelection(
      gvTasks, [this] { OnEditCopyClick(); }, [this] { OnEditDeleteClick(); });
}

// The pasted tasks are new tasks of this document with the next IDs: one undo group.
void TTaskView::OnEditPasteClick() {
  if (PasteIntoCellEditor(gvTasks) || !m_taskDocument) return;
  TUndoGroup<CTaskGridUndoRedo> group(*m_undo);
  if (PasteRows(gvTasks, m_clipboardFormat, group, RowHooks()) == 0) return;
  gvTasks->Invalidate();
  SortRowsAgain();
  ShowFilterCount();
}
