// The process-map view: cut, copy, paste and paste special of diagram items, text and
// pictures.
#include "lv/LvStrings.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLanes.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/diagram/FlowShape.h"
#include "lv/dialogs/PasteSpecialDialog.h"
#include "lv/processmap/FlowView.h"
#include "lv/viewbase/DiagramClipboard.h"
#include "lv/viewbase/UIModule.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Graphics.h"

using namespace vcl;

namespace {

// The paste kinds paste special offers, in its order, with their texts.
struct TPasteChoice {
  // One of the pk constants: the dialog hands it back through GetSelectedFormat and PasteAs
  // switches on it.
  int kind;
  unsigned text;
};

// Every selected department brings its shapes into the selection; the items it selected
// that were not selected before are returned.
std::vector<TFlowItem*> SelectDepartmentShapes(TFlowChart& chart) {
  std::vector<TFlowItem*> added;
  // Gathered in a list of their own first, because SetShapeSelection adds to the selection that
  // this loop is walking.
  std::vector<TFlowDepartment*> departments;
  TFlowItems& selection = chart.Selection();
  for (int i = 0; i < selection.GetCount(); ++i)
    if (auto* department = dynamic_cast<TFlowDepartment*>(selection.GetItem(i))) departments.push_back(department);
  if (departments.empty()) return added;
  // Flags by item index, taken before any department selects its shapes. With a selected
  // department D, a selected shape A and an unselected shape B, both in D, the flags are true,
  // true, false, and B alone is returned.
  std::vector<bool> before(chart.Items().GetCount());
  for (int i = 0; i < chart.Items().GetCount(); ++i) before[i] = chart.Items().GetItem(i)->GetSelected();
  for (TFlowDepartment* department : departments) department->SetShapeSelection(true);
  for (int i = 0; i < chart.Items().GetCount(); ++i)
    if (!before[i] && chart.Items().GetItem(i)->GetSelected()) added.push_back(chart.Items().GetItem(i));
  return added;
}

}  // namespace

// The list of added shapes is dropped on purpose of the order here: when OnEditCopy selects the
// department's shapes again it finds them selected already, so it has nothing to deselect at its
// end, and OnEditDelete still sees them in the selection. Without the call here, copying would
// deselect those shapes and the delete would not find them selected.
void TFlowView::OnEditCut(TObject* sender) {
  if (fcFlow->IsEditing()) {
    fcFlow->Editor().CutToClipboard();
    return;
  }
  if (fcFlow->Selection().GetCount() == 0) return;
  SelectDepartmentShapes(*fcFlow);
  OnEditCopy(sender);
  OnEditDelete(sender);
}

// With nothing selected the whole diagram is copied. The scope given to the chart and the one
// given to WriteActivityClipboardText come from the same flag and have to agree, or the activity
// text would describe other shapes than the diagram data does.
void TFlowView::OnEditCopy(TObject*) {
  if (fcFlow->IsEditing()) {
    fcFlow->Editor().CopyToClipboard();
    return;
  }
  const Corvanta::TAutoCursor busy(crHourGlass);
  const std::vector<TFlowItem*> added = SelectDepartmentShapes(*fcFlow);
  const bool selection = fcFlow->Selection().GetCount() > 0;
  // Held open over both writes, so that the activity text joins the diagram data on the clipboard
  // instead of replacing it.
  Clipboard().Open();
  fcFlow->CopyToClipboard(selection ? TFlowChart::TCopyScope::kSelection : TFlowChart::TCopyScope::kWholeDiagram);
  const std::string activities =
      WriteActivityClipboardText(selection ? ECopiedItems::kSelection : ECopiedItems::kAllItems);
  Clipboard().SetBuffer(FActivityFormat, std::vector<std::uint8_t>(activities.begin(), activities.end()));
  Clipboard().Close();
  // Gives the user back the selection as it was. It has to come after the activity text is made,
  // which reads the selection.
  for (TFlowItem* item : added) item->SetSelected(false);
}

void TFlowView::OnEditPaste(TObject*) {
  if (fcFlow->IsEditing()) {
    PasteIntoEditor(*fcFlow, FRichTextFormat);
    return;
  }
  FCurrentStyle = FShapeStyle;
  const Corvanta::TAutoCursor busy(crHourGlass);
  TClipboard& clipboard = Clipboard();
  // The first format found wins, so the order is the preference: copied shapes with activities
  // come before text, and text before pictures. A clipboard holding both text and a bitmap, for
  // example, is pasted as text.
  if (clipboard.HasFormat(FActivityFormat))
    PasteAs(pkActivities);
  else if (clipboard.HasFormat(CF_UNICODETEXT))
    PasteAs(IsClipboardTable(ReadClipboardRows()) ? pkTable : pkText);
  else if (clipboard.HasFormat(FRichTextFormat))
    PasteAs(pkRichText);
  else if (clipboard.HasFormat(CF_ENHMETAFILE))
    PasteAs(pkEnhancedMetafile);
  else if (clipboard.HasFormat(CF_METAFILEPICT))
    PasteAs(pkMetafile);
  else if (clipboard.HasFormat(CF_BITMAP))
    PasteAs(pkBitmap);
  else if (fcFlow->GetCanPaste())
    fcFlow->PasteFromClipboard();
  RefreshPanWindow();
}

// Lists the formats in the same preference as OnEditPaste but leaves the choice to the user. The
// dialog gets the first one preselected, so accepting it unchanged follows that preference.
void TFlowView::OnEditPasteSpecial(TObject*) {
  auto dialog = std::unique_ptr<TPasteSpecialDialog>(New<TPasteSpecialDialog>(this));
  TClipboard& clipboard = Clipboard();
  std::vector<TPasteChoice> choices;
  if (clipboard.HasFormat(FActivityFormat)) choices.push_back({pkActivities, IDS_PASTE_SHAPES_WITH_DATA});
  if (clipboard.HasFormat(CF_UNICODETEXT))
    choices.push_back(IsClipboardTable(ReadClipboardRows()) ? TPasteChoice{pkTable, IDS_PASTE_TABLE}
                                                            : TPasteChoice{pkText, IDS_PASTE_TEXT});
  if (clipboard.HasFormat(FRichTextFormat)) choices.push_back({pkRichText, IDS_PASTE_RICH_TEXT});
  if (clipboard.HasFormat(CF_ENHMETAFILE)) choices.push_back({pkEnhancedMetafile, IDS_PASTE_ENHANCED_METAFILE});
  if (clipboard.HasFormat(CF_METAFILEPICT)) choices.push_back({pkMetafile, IDS_PASTE_METAFILE});
  // The bitmap itself is fetched, not just its format looked up, so one that can't be read or has
  // no width or height is not offered.
  if (const auto bitmap = clipboard.GetBitmap(); bitmap && bitmap->Width() > 0 && bitmap->Height() > 0)
    choices.push_back({pkBitmap, IDS_PASTE_BITMAP});
  // Offered beside the shapes with data, so that a copied diagram can also be pasted without
  // reading its activity text.
  if (clipboard.HasFormat(fcFlow->ClipboardFormat())) choices.push_back({pkDiagram, IDS_PASTE_SHAPES});
  for (size_t i = 0; i < choices.size(); ++i)
    dialog->AddFormat(choices[i].kind, LoadLvString(choices[i].text),
                      i == 0 ? EFormatSelection::Select : EFormatSelection::Keep);
  if (dialog->ShowModal() != mrOk) return;
  FCurrentStyle = FShapeStyle;
  PasteAs(dialog->GetSelectedFormat());
  RefreshPanWindow();
}

void TFlowView::PasteAs(int kind) {
  // Taken before the switch, while the diagram is still unchanged, so undo goes back to the state
  // before the paste whichever kind it is.
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  switch (kind) {
    case pkBitmap:
    case pkMetafile:
    case pkEnhancedMetafile: PastePicture(kind); break;
    case pkText:
    case pkTable: PasteText(kind); break;
    case pkRichText: PasteRichText(); break;
    case pkDiagram:
      if (fcFlow->GetCanPaste()) fcFlow->PasteFromClipboard();
      ShowPastedItem();
      break;
    case pkActivities:
      PasteActivityData();
      ShowPastedItem();
      break;
    default: break;
  }
}

// Relies on the paste having left an item selected; with no selected item it does nothing.
void TFlowView::ShowPastedItem() {
  TFlowItem* current = fcFlow->SelectedItem();
  if (!current) return;
  current->MakeVisible();
  fcFlow->CrossFunction().DoItemChanged(current);
}

void TFlowView::PastePicture(int kind) {
  // These live to the end of the method, so a graphic handed to the picture by address still
  // exists when SetPicture or InsertPicture reads the picture.
  TPicture picture;
  TMetafile metafile;
  TPNGObject png;
  if (kind == pkBitmap) {
    const std::optional<gfx::Bitmap> bitmap = Clipboard().GetBitmap();
    if (!bitmap) return;
    TIcon pixels;
    pixels.SetImageFrom(*bitmap);
    png.Assign(pixels);
    picture.SetGraphic(&png);
  } else {
    if (!Clipboard().GetMetafile(metafile)) return;
    picture.SetGraphic(&metafile);
  }
  // A single selected shape takes the picture in place of a new one. With no selection, several
  // items or a single item that is no TFlowShape, the picture is inserted as a new shape.
  auto* target =
      fcFlow->Selection().GetCount() == 1 ? dynamic_cast<TFlowShape*>(fcFlow->Selection().GetItem(0)) : nullptr;
  if (target)
    target->SetPicture(picture);
  else
    target = fcFlow->InsertPicture(-1, -1, &picture);
  if (!target) return;
  target->SetPictureMode(pmCustomPercent);
  target->SetPictureX(50);
  target->SetPictureY(50);
}

void TFlowView::PasteText(int kind) {
  const std::u16string text = Clipboard().AsText();
  // A single selected item takes the text whole, even when the kind is a table. A link without a
  // text node takes nothing, and no new shape is made for it either. With none or several
  // selected, the text goes into new shapes instead.
  if (fcFlow->Selection().GetCount() == 1) {
    TFlowItem* item = fcFlow->Selection().GetItem(0);
    if (auto* node = dynamic_cast<TFlowNode*>(item))
      node->SetText(platform::ToUtf8(text));
    else if (auto* link = dynamic_cast<TFlowLink*>(item); link && link->GetTextNode())
      link->GetTextNode()->SetText(platform::ToUtf8(text));
    return;
  }
  fcFlow->Selection().Clear();
  if (kind == pkText)
    InsertTextShape(platform::ToUtf8(text), 0, 0);
  else
    InsertTextShapes(ReadClipboardRows());
}

void TFlowView::PasteRichText() {
  const auto block = Clipboard().GetBuffer(FRichTextFormat);
  // A missing block counts as empty text, and the paste goes on with it.
  const std::string rich = block ? std::string(block->begin(), block->end()) : std::string();
  if (fcFlow->Selection().GetCount() == 1) {
    TFlowItem* item = fcFlow->Selection().GetItem(0);
    if (auto* node = dynamic_cast<TFlowNode*>(item))
      node->SetText(rich);
    else if (auto* link = dynamic_cast<TFlowLink*>(item); link && link->GetTextNode())
      link->GetTextNode()->SetText(rich);
    return;
  }
  fcFlow->Selection().Clear();
  InsertTextShape(rich, 0, 0);
}

// The step runs on across rows instead of starting again, so the shapes form one diagonal and no
// two share an offset. In a table of two rows and two columns the last cell gets step 3: three
// major grid widths across and three heights down.
void TFlowView::InsertTextShapes(const std::vector<std::vector<std::u16string>>& rows) {
  int step = 0;
  for (const auto& row : rows)
    for (const std::u16string& cell : row) {
      InsertTextShape(platform::ToUtf8(cell), step * fcFlow->Grid().MajorWidth(), step * fcFlow->Grid().MajorHeight());
      ++step;
    }
}

void TFlowView::InsertTextShape(const std::string& utf8, int dx, int dy) {
  // The rectangle is empty at first; PlaceTextShape gets the text and the offset once the shape is
  // among the chart's items.
  auto* shape = new TFlowShape(fcFlow, ntRectangle, TRect());
  fcFlow->Items().Add(shape);
  PlaceTextShape(*fcFlow, *shape, utf8, dx, dy);
}
