// The presentation view's cut, copy, paste, paste special and delete: on the
// text edited in place, else on the selected items, else on the whole shown slide, which
// travels between presentations as "LV Slide Format". Every change pushes one undo record
// before it is made; a command that suspends recording resumes it on the same path, so
// that recording is left exactly as the command found it.
#include "lv/slideview/SlideClipboard.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "core/document/DataStorage.h"
#include "core/slides/SlideDocument.h"
#include "lv/LvStrings.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/diagram/FlowSettings.h"
#include "lv/diagram/FlowShape.h"
#include "lv/dialogs/PasteSpecialDialog.h"
#include "lv/slideview/SlideListTaskPane.h"
#include "lv/slideview/SlideView.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/DiagramClipboard.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/StandardCommands.h"
#include "lv/viewbase/TaskPaneService.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

namespace slideview {

std::vector<std::uint8_t> SlidePayload(std::string_view xml) {
  std::vector<std::uint8_t> block(xml.begin(), xml.end());
  block.push_back(0);
  return block;
}

std::string SlidePayloadText(const std::vector<std::uint8_t>& block) {
  const auto end = std::find(block.begin(), block.end(), std::uint8_t{0});
  return std::string(block.begin(), end);
}

std::u16string PastedSlideTitle(const std::u16string& copied, const std::vector<std::u16string>& titles,
                                const std::u16string& copyOf) {
  if (copied.empty()) return {};
  if (std::find(titles.begin(), titles.end(), copied) == titles.end()) return copied;
  std::u16string title = copyOf;
  const size_t at = title.find(u"%s");
  if (at == std::u16string::npos) return title + copied;
  return title.replace(at, 2, copied);
}

std::vector<TPastedTextBox> PastedTextBoxes(const std::vector<std::vector<std::u16string>>& rows, int stepX, int stepY,
                                            const std::u16string& wholeText) {
  if (rows.empty()) return {};
  const size_t columns = rows.front().size();
  size_t cells = 0;
  for (const auto& row : rows) cells += std::min(columns, row.size());
  if (cells > kMaxPastedTextBoxes) return {TPastedTextBox{wholeText, 0, 0}};
  std::vector<TPastedTextBox> boxes;
  boxes.reserve(cells);
  int dx = 0, dy = 0;
  for (const auto& row : rows)
    for (size_t c = 0; c < columns && c < row.size(); ++c) {
      boxes.push_back({row[c], dx, dy});
      dx += stepX;
      dy += stepY;
    }
  return boxes;
}

}  // namespace slideview

using namespace slideview;

namespace {

// The single selected item when it is a node, else null.
TFlowNode* SingleSelectedNode(TFlowChart& chart) {
  if (chart.Selection().GetCount() != 1) return nullptr;
  return dynamic_cast<TFlowNode*>(chart.Selection().GetItem(0));
}

// A picture shows centred in its node, which is no connector end and goes when emptied.
void ShowPictureCentred(TFlowNode& node) {
  node.SetLinkable(false);
  node.SetAutoDelete(true);
  CentrePicture(&node);
}

// A block of a named format as text up to its first 0 byte; empty when absent.
std::string ClipboardText(UINT format) {
  const std::optional<std::vector<std::uint8_t>> block = Clipboard().GetBuffer(format);
  return block ? SlidePayloadText(*block) : std::string();
}

// The clipboard's picture in the format the code names: a metafile for 14 and 3, else a
// bitmap (kept as PNG). False when there is none to read.
bool ReadClipboardPicture(int code, TPicture& picture) {
  const TClipboard& clipboard = Clipboard();
  if (code == spcEnhancedMetafile || code == spcMetafile) {
    TMetafile metafile;
    if (!clipboard.GetMetafile(metafile)) return false;
    picture.SetGraphic(&metafile);
    return true;
  }
  const std::optional<gfx::Bitmap> bitmap = clipboard.GetBitmap();
  if (!bitmap || bitmap->IsNull() || bitmap->Height() == 0) return false;
  TIcon pixels;
  pixels.SetImageFrom(*bitmap);
  TPNGObject png;
  png.Assign(pixels);
  picture.SetGraphic(&png);
  return true;
}

// Inserts the picture centred in the visible page as a picture shape of the slide's look.
TFlowShape* InsertSlidePicture(TSlideView& view, TPicture& picture) {
  TFlowShape* shape = view.fcFlow->InsertPicture(-1, -1, &picture);
  if (!shape) return nullptr;
  shape->Preview = false;
  if (CStyle* style = view.DefaultStyle(TSlideView::dsShape)) view.ApplyStyle(style, shape);
  ShowPictureCentred(*shape);
  return shape;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Copy and cut

void TSlideView::OnClickSlideCopy(TObject*) {
  if (fcFlow->IsEditing()) {
    fcFlow->Editor().CopyToClipboard();
    return;
  }
  const TCursorGuard busy(crHourGlass);
  if (fcFlow->Selection().GetCount() > 0)
    fcFlow->CopyToClipboard(TFlowChart::TCopyScope::kSelection);
  else
    CopySlide();
}

void TSlideView::CopySlide() {
  std::vector<std::uint8_t> block = SlidePayload(SlideXml());
  TClipboard& clipboard = Clipboard();
  clipboard.Open();
  m_copiedSlideXml = SlidePayloadText(block);
  clipboard.SetBuffer(m_slideFormat, std::move(block));
  // The title goes with the block just written: none when no slide is shown.
  CSlide* slide = ActiveSlide();
  m_copiedTitle = slide ? slide->GetTitle() : u"";
  clipboard.Close();
}

void TSlideView::OnClickSlideCut(TObject* sender) {
  if (fcFlow->IsEditing()) {
    fcFlow->Editor().CutToClipboard();
    return;
  }
  OnClickSlideCopy(sender);
  OnClickSlideDelete(sender);
}

// ---------------------------------------------------------------------------------------
// Delete

void TSlideView::OnClickSlideDelete(TObject*) {
  EndAutoPan();
  CSlide* slide = ActiveSlide();
  if (!slide) return;
  SaveSlide(slide);
  if (fcFlow->IsEditing()) {
    PushSlideUndo(sukChanged, slide);
    if (fcFlow->Editor().SelLength() > 0) fcFlow->Editor().SetSelText(u"");
    return;
  }
  ITaskPaneService* panes = TaskPanes();
  if (fcFlow->Selection().GetCount() > 0) {
    PushSlideUndo(sukChanged, slide);
    fcFlow->DeleteSelection();
    SaveSlide(slide);
  } else if (panes && panes->GetActivePane() == m_listPane.get() && m_listPane->MultipleRowsSelected()) {
    m_listPane->DeleteSelectedSlides();
  } else {
    // The slide after it shows next, else the one before; an emptied presentation gets a
    // new title slide that is not recorded. DeleteSlide brackets its own suspension.
    DeleteSlide(slide);
    RefreshSlideList();
    UpdateSlideChoices();
  }
  RefreshPanWindow();
}

// ---------------------------------------------------------------------------------------
// Paste

void TSlideView::OnClickSlidePaste(TObject*) {
  CSlide* slide = ActiveSlide();
  if (!slide) return;
  EndAutoPan();
  if (fcFlow->IsEditing()) {
    PushSlideUndo(sukChanged, slide);
    PasteIntoSlideEditor();
    return;
  }
  {
    const TCursorGuard busy(crHourGlass);
    const TClipboard& clipboard = Clipboard();
    // The first format the clipboard holds; from the Slide List only slides and pictures.
    const bool items = !m_slideListPaste;
    const std::pair<UINT, int> order[] = {{m_slideFormat, spcWholeSlide},
                                          {items ? m_presentationFormat : 0, spcDrawingObjects},
                                          {CF_ENHMETAFILE, spcEnhancedMetafile},
                                          {CF_METAFILEPICT, spcMetafile},
                                          {CF_BITMAP, spcBitmap},
                                          {items ? m_richTextFormat : 0, spcRichText},
                                          {items ? CF_UNICODETEXT : 0, spcUnicodeText}};
    for (const auto& [format, code] : order)
      if (format && clipboard.HasFormat(format)) {
        PasteFormat(code);
        break;
      }
  }
  SaveSlide(ActiveSlide());
  RefreshPanWindow();
}

void TSlideView::PasteIntoSlideEditor() {
  const TClipboard& clipboard = Clipboard();
  TFlowRichEdit& editor = fcFlow->Editor();
  if (clipboard.HasFormat(m_richTextFormat)) {
    // Rich text keeps its formats; text that is not well-formed RTF goes in as it reads.
    const std::string rich = ClipboardText(m_richTextFormat);
    if (!editor.Editor().ReplaceSelRtf(rich)) editor.SetSelText(platform::FromUtf8(rich));
  } else if (clipboard.HasFormat(CF_UNICODETEXT)) {
    editor.SetSelText(clipboard.AsText());
  }
}

void TSlideView::OnEditPasteSpecial(TObject*) {
  EndAutoPan();
  auto dialog = std::unique_ptr<TPasteSpecialDialog>(New<TPasteSpecialDialog>(this));
  TClipboard& clipboard = Clipboard();
  clipboard.Open();
  struct TChoice {
    bool offered;
    int code;
    unsigned text;
  };
  const std::optional<gfx::Bitmap> bitmap = clipboard.GetBitmap();
  const TChoice choices[] = {{clipboard.HasFormat(m_slideFormat), spcWholeSlide, IDS_SLIDE_PASTE_SLIDE},
                             {clipboard.HasFormat(m_presentationFormat), spcDrawingObjects, IDS_SLIDE_PASTE_OBJECTS},
                             {clipboard.HasFormat(CF_ENHMETAFILE), spcEnhancedMetafile, IDS_PASTE_ENHANCED_METAFILE},
                             {clipboard.HasFormat(CF_METAFILEPICT), spcMetafile, IDS_PASTE_METAFILE},
                             {bitmap && !bitmap->IsNull() && bitmap->Height() > 0, spcBitmap, IDS_PASTE_BITMAP},
                             {clipboard.HasFormat(m_richTextFormat), spcRichText, IDS_PASTE_RICH_TEXT},
                             {clipboard.HasFormat(CF_UNICODETEXT), spcUnicodeText, IDS_PASTE_TEXT}};
  for (const TChoice& choice : choices)
    if (choice.offered) dialog->AddFormat(choice.code, LoadLvString(choice.text), EFormatSelection::Keep);
  clipboard.Close();
  if (dialog->ShowModal() != mrOk) return;
  const int code = dialog->GetSelectedFormat();
  dialog.reset();
  if (code < 0 || !ActiveSlide()) return;
  PasteFormat(code);
  SaveSlide(ActiveSlide());
  RefreshPanWindow();
}

void TSlideView::PasteFormat(int code) {
  CSlide* active = ActiveSlide();
  SaveSlide(active);
  // What a paste adds is pasted, never taken for an object the drawing tool just drew.
  OnSelectMode(nullptr);
  if (code == spcWholeSlide) {
    PasteWholeSlide();
    return;
  }
  if (!active) return;
  switch (code) {
    case spcBitmap:
    case spcMetafile:
    case spcEnhancedMetafile: PastePicture(code); break;
    case spcUnicodeText: PasteUnicodeText(); break;
    case spcRichText: PasteRichText(); break;
    case spcDrawingObjects: PasteDrawingObjects(); break;
    default: break;
  }
}

void TSlideView::PastePicture(int code) {
  TPicture picture;
  if (!ReadClipboardPicture(code, picture)) return;
  if (m_slideListPaste) {
    // From the Slide List a picture becomes a slide of its own: one added-slide record.
    m_slideListPaste = false;
    m_undo->Suspend();
    InsertBlankSlide();
    InsertSlidePicture(*this, picture);
    m_undo->Resume();
    CSlide* slide = ActiveSlide();
    if (!slide) return;
    slide->SetTitle(LoadLvString(IDS_SLIDE_LAYOUT_PICTURE).c_str());
    UpdateSlideChoices();
    RefreshSlideList();
    PushSlideUndo(sukAdded, slide);
    return;
  }
  PushSlideUndo(sukChanged, ActiveSlide());
  if (TFlowNode* node = SingleSelectedNode(*fcFlow)) {
    node->BeginUpdate();
    node->SetPicture(picture);
    ShowPictureCentred(*node);
    // A picture also takes the place of a placeholder's prompt text.
    if (node->Preview) {
      node->SetText(std::string());
      LeavePlaceholder(node);
    }
    node->EndUpdate();
    fcFlow->Invalidate();
    return;
  }
  InsertSlidePicture(*this, picture);
}

void TSlideView::PasteUnicodeText() {
  PushSlideUndo(sukChanged, ActiveSlide());
  const std::u16string text = Clipboard().AsText();
  if (TFlowNode* node = SingleSelectedNode(*fcFlow)) {
    node->SetText(platform::ToUtf8(text));
    if (node->Preview) LeavePlaceholder(node);
    return;
  }
  const std::vector<TPastedTextBox> boxes =
      PastedTextBoxes(ReadClipboardRows(), fcFlow->Grid().MajorWidth(), fcFlow->Grid().MajorHeight(), text);
  fcFlow->Selection().Clear();
  for (const TPastedTextBox& box : boxes) AddTextBox(box.text, box.dx, box.dy);
}

void TSlideView::PasteRichText() {
  PushSlideUndo(sukChanged, ActiveSlide());
  const std::string rich = ClipboardText(m_richTextFormat);
  if (TFlowNode* node = SingleSelectedNode(*fcFlow)) {
    node->SetText(rich);
    if (node->Preview) LeavePlaceholder(node);
    return;
  }
  fcFlow->Selection().Clear();
  AddTextBox(platform::FromUtf8(rich), 0, 0);
}

void TSlideView::PasteDrawingObjects() {
  PushSlideUndo(sukChanged, ActiveSlide());
  fcFlow->PasteFromClipboard();
  if (TFlowItem* item = fcFlow->CurrentItem()) item->MakeVisible();
}

void TSlideView::PasteWholeSlide() {
  if (!m_document) return;
  const std::string xml = ClipboardText(m_slideFormat);
  auto* slide = new CSlide();
  if (CDataStorage* storage = slide->GetStorages()->FindStorage(kSlideXmlStorage)) storage->SetUTF8(xml.c_str());
  // A title this view remembers belongs to the slide only while the clipboard still holds
  // the slide this view copied.
  const std::u16string copied = xml == m_copiedSlideXml ? m_copiedTitle : std::u16string();
  std::vector<std::u16string> titles;
  for (int i = 0; i < SlideCount(); ++i)
    if (const char16_t* title = SlideAt(i)->GetTitle(); title && *title) titles.emplace_back(title);
  const std::u16string title = PastedSlideTitle(copied, titles, LoadLvString(IDS_SLIDE_COPY_OF));
  if (!title.empty()) slide->SetTitle(title.c_str());
  AddSlideAfterActive(slide);
  LoadSlide(slide, /*fromList=*/false);
  ShowSlideList();
  PushSlideUndo(sukAdded, slide);
}

void TSlideView::AddTextBox(const std::u16string& text, int dx, int dy) {
  auto* shape = new TFlowShape(fcFlow, ntRectangle, TRect());
  fcFlow->Items().Add(shape);
  shape->BeginUpdate();
  if (CStyle* style = DefaultStyle(dsTextBox)) ApplyStyle(style, shape);
  shape->ResetDefaultSize();
  const TPoint size = shape->GetDefaultSize();
  const int width = 4 * size.X, height = size.Y;
  shape->SetWidth(width);
  shape->SetHeight(height);
  shape->SetLeft(fcFlow->PageBreaks().Width() / 2 + dx - width / 2);
  shape->SetTop(fcFlow->PageBreaks().Height() / 2 + dy - height / 2);
  shape->SetText(platform::ToUtf8(text));
  shape->SetAutoFitText(true);
  shape->SetAutoFitHeightOnly(true);
  shape->SetAutoFitOverrideDefaults(true);
  shape->SetAutoDelete(true);
  shape->EndUpdate();
  // Added to the selection: the boxes of one paste move on together.
  fcFlow->Selection().Add(shape);
  shape->SetLinkable(false);
}

// ---------------------------------------------------------------------------------------
// The slide menu's items

void TSlideView::BuildClipboardMenuItems(TMenuItem& popup) {
  auto item = [this, &popup](const char16_t* name, const char16_t* caption, TNotifyEvent click) {
    return AddMenuItem(this, popup, name, caption, std::move(click));
  };
  miSlideCut = item(u"miSlideCut", StandardCommand(cmd::kCut).caption, [this](TObject* s) { OnClickSlideCut(s); });
  miSlideCopy = item(u"miSlideCopy", StandardCommand(cmd::kCopy).caption, [this](TObject* s) { OnClickSlideCopy(s); });
  miSlidePaste =
      item(u"miSlidePaste", StandardCommand(cmd::kPaste).caption, [this](TObject* s) { OnClickSlidePaste(s); });
  miSlideDelete =
      item(u"miSlideDelete", StandardCommand(cmd::kDelete).caption, [this](TObject* s) { OnClickSlideDelete(s); });
}

void TSlideView::UpdateClipboardMenuItems(bool editOk, bool pasteOk, bool itemsSelected) {
  // Copy names what it copies: the selected items, or the whole slide.
  const std::u16string copy = LoadLvString(itemsSelected ? IDS_SLIDE_COPY_ITEMS : IDS_SLIDE_COPY_SLIDE);
  CEventHandler::Instance().SetCaption(cmd::kCopy, copy);
  if (!miSlideCut) return;
  miSlideCopy->SetCaption(copy);
  for (TMenuItem* item : {miSlideCut, miSlideCopy, miSlideDelete}) item->SetEnabled(editOk);
  miSlidePaste->SetEnabled(pasteOk);
}
