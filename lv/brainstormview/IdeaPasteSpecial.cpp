// Paste special of ideas: the dialog offers the forms the clipboard holds (copied ideas,
// rich text, a table of tabbed text, plain text) and the chosen one becomes sub-ideas of
// the selected node. Without a selected node nothing is placed.

#include <string>
#include <vector>

#include "core/model/SimpleUndoRedo.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/brainstormview/IdeaClipboard.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/dialogs/PasteSpecialDialog.h"
#include "lv/viewbase/DiagramClipboard.h"
#include "lv/viewbase/UIModule.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/vcl/Clipbrd.h"

using namespace vcl;

namespace {

struct TPasteChoice {
  EIdeaPasteChoice id;
  LvStringId text;
};

// In the order the dialog lists them; the first is selected.
std::vector<TPasteChoice> OfferedChoices() {
  TClipboard& clipboard = Clipboard();
  std::vector<TPasteChoice> choices;
  if (clipboard.HasFormat(IdeaFormat()) && clipboard.HasFormat(IdeaStylesFormat()))
    choices.push_back({pcShapes, IDS_BS_PASTE_SHAPES});
  if (clipboard.HasFormat(RichTextFormat())) choices.push_back({pcRichText, IDS_PASTE_RICH_TEXT});
  if (clipboard.HasFormat(CF_UNICODETEXT)) {
    if (IsClipboardTable(ReadClipboardRows())) choices.push_back({pcTable, IDS_PASTE_TABLE});
    choices.push_back({pcPlainText, IDS_PASTE_TEXT});
  }
  return choices;
}

}  // namespace

// The whole text, line breaks and tabs included, as one idea.
void TBrainstormView::PastePlainText() {
  const std::u16string whole = Clipboard().AsText();
  const std::u16string text = whole.substr(0, whole.find(u'\0'));
  TFlowNode* target = fcFlow->GetSelectedNode();
  if (text.empty() || !target) return;
  fcFlow->BeginUpdate();
  TFlowShape* node = PasteTextIdea(target, text);
  RecordUnassignedIdeas();
  fcFlow->EndUpdate();
  if (!node) return;
  node->MakeVisible();
  LayoutDiagram();
}

void TBrainstormView::OnEditPasteSpecial() {
  if (!m_doc) return;
  const std::vector<TPasteChoice> choices = OfferedChoices();
  auto dialog = std::unique_ptr<TPasteSpecialDialog>(New<TPasteSpecialDialog>(this));
  for (const TPasteChoice& choice : choices)
    dialog->AddFormat(choice.id, LoadLvString(choice.text), EFormatSelection::Keep);
  if (dialog->ShowModal() != mrOk) return;
  const int chosen = dialog->GetSelectedFormat();
  dialog.reset();
  if (chosen < 0) return;
  SaveUndoState(CSimpleUndoRedo::urtSnapshot);
  const Corvanta::TAutoCursor busy(crHourGlass);
  switch (chosen) {
    case pcShapes: PasteIdeas(); break;
    case pcRichText: PasteRichText(); break;
    case pcPlainText: PastePlainText(); break;
    case pcTable: PasteTextCells(); break;
    default: break;
  }
  RefreshPanWindow();
}
