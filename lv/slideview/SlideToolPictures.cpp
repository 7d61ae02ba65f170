// Pictures on slides, the diagram's side of the tools: Insert > Picture, the placeholders
// of the page layouts as the user opens them, and the slide or placeholder that takes a
// tool's picture. The tools themselves, their pages and the project tree are in
// SlideTools.cpp (the tree's node kinds and the diagram's node types share names, so the
// two sides live apart).
//
// Picture files are outside input: they are read through the bounded picture reader of
// the diagram views, and a file that is no readable picture is refused with a message.
#include <memory>
#include <utility>

#include "core/document/Style.h"
#include "core/slides/SlideDocument.h"
#include "lv/LvStrings.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/slideview/SlideGeometry.h"
#include "lv/slideview/SlideView.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/FlowPicture.h"
#include "lv/viewbase/MessageBox.h"
#include "platform/base/TextMetrics.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"

using namespace vcl;

namespace {

// The two kinds of shape placeholders.
constexpr int kToolPlaceholderTag = 4;
constexpr int kPicturePlaceholderTag = 5;
// The default style of pictures among the view's default styles ("Shape").
constexpr int kPictureStyle = TSlideView::dsShape;

}  // namespace

void CentrePicture(TFlowNode* node) {
  node->SetPictureMode(pmCustomPercent);
  node->SetPictureX(50);
  node->SetPictureY(50);
}

// ---------------------------------------------------------------------------------------
// Menus, events and the insert flags

// The slide menu's Insert submenu takes Picture and Tool; the main window's Insert menu has
// its own items for the two commands.
void TSlideView::BuildToolMenus() {
  if (!pmSlide) return;
  TMenuItem* insert = pmSlide->Items()->Find(u"miSlideInsert");
  if (!insert) insert = AddMenuItem(this, *pmSlide->Items(), u"miSlideInsert", u"&Insert", nullptr);
  miSlideInsertPicture = AddMenuItem(this, *insert, u"miSlideInsertPicture", u"&Picture...",
                                     [this](TObject* sender) { OnInsertPicture(sender); });
  miSlideInsertTool =
      AddMenuItem(this, *insert, u"miSlideInsertTool", u"&Tool...", [this](TObject* sender) { OnInsertTool(sender); });
}

void TSlideView::BindToolEvents() {
  fcFlow->OnEditing = [this](TFlowChart* sender, TFlowItem* item, bool& allow) { OnFlowEditing(sender, item, allow); };
  fcFlow->OnDragOver = [this](TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept) {
    OnSlideDragOver(sender, source, x, y, state, accept);
  };
  fcFlow->OnDragDrop = [this](TObject* sender, TObject* source, int x, int y) {
    OnSlideDragDrop(sender, source, x, y);
  };
}

void TSlideView::UnbindToolEvents() {
  if (!fcFlow) return;
  fcFlow->OnEditing = nullptr;
  fcFlow->OnDragOver = nullptr;
  fcFlow->OnDragDrop = nullptr;
}

void TSlideView::SetInsertFlags(bool picture, bool tool) {
  m_pictureInsert = picture;
  m_toolInsert = tool;
  if (miSlideInsertPicture) miSlideInsertPicture->SetChecked(picture);
  if (miSlideInsertTool) miSlideInsertTool->SetChecked(tool);
  OnUpdateCommands();
}

// ---------------------------------------------------------------------------------------
// Pictures

void TSlideView::FitNodeToPicture(TFlowNode* node, TPicture* picture) {
  if (!node || !picture) return;
  const TPoint size =
      slideview::PictureNodeSize(picture->Width(), picture->Height(), platform::ScreenDpiX(), platform::ScreenDpiY());
  node->SetWidth(size.X);
  node->SetHeight(size.Y);
}

// A placeholder keeps its place and size from the layout until filled; filled, it loses
// its border and its text margins.
void TSlideView::LeavePlaceholder(TFlowNode* node) {
  node->Preview = false;
  node->GetPen().SetColor(clNone);
  node->GetPen().SetStyle(psClear);
  node->SetTextPaddingX(0);
  node->SetTextPaddingY(0);
}

void TSlideView::ApplyPictureStyle(TFlowNode* node) {
  CStyle* style = DefaultStyle(kPictureStyle);
  if (!style) return;
  style->SetMask(CStyle::mskAll);
  ApplyStyle(style, node);
  style->ClearMask();
}

bool TSlideView::ChoosePicture(TPicture& picture) {
  const std::u16string path =
      ChooseInsertPictureFile(this, LoadLvString(IDS_SLIDE_PICTURE_FILTER), LoadLvString(IDS_FLOW_PICTURE_INSERT));
  if (path.empty()) return false;
  const TCursorGuard busy;
  if (fcFlow->IsEditing()) fcFlow->EndEdit();
  PushSlideUndo(sukChanged, ActiveSlide());
  if (ReadPictureFile(path, picture) == EPictureRead::kRead && picture.Width() > 0 && picture.Height() > 0) return true;
  ShowMessageBox(LoadLvString(IDS_FLOW_PICTURE_UNREADABLE), mtError, MsgDlgSet({mbOK}));
  return false;
}

TFlowNode* TSlideView::PlacePicture(TPicture& picture) {
  TFlowItems& selection = fcFlow->Selection();
  TFlowNode* node = selection.GetCount() == 1 ? dynamic_cast<TFlowNode*>(selection.GetItem(0)) : nullptr;
  if (node) {
    node->SetPicture(picture);
    if (node->Preview) {
      node->SetText("");
      LeavePlaceholder(node);
    }
  } else {
    node = fcFlow->InsertPicture(-1, -1, &picture);
    if (!node) return nullptr;
    node->Preview = false;
    ApplyPictureStyle(node);
  }
  node->SetLinkable(false);
  node->SetAutoDelete(true);
  FitNodeToPicture(node, &picture);
  CentrePicture(node);
  MarkSlideChanged();
  return node;
}

void TSlideView::OnInsertPicture(TObject*) {
  OnSelectMode(nullptr);
  SetInsertFlags(true, m_toolInsert);
  if (ActiveSlide()) {
    TPicture picture;
    if (ChoosePicture(picture)) PlacePicture(picture);
    SaveSlide(ActiveSlide());
    RefreshPanWindow();
  }
  SetInsertFlags(false, m_toolInsert);
}

void TSlideView::FillPicturePlaceholder(TFlowNode* placeholder) {
  TPicture picture;
  if (ChoosePicture(picture)) {
    placeholder->SetPicture(picture);
    FitNodeToPicture(placeholder, &picture);
    CentrePicture(placeholder);
    placeholder->SetText("");
    LeavePlaceholder(placeholder);
  }
  SaveSlide(ActiveSlide());
}

void TSlideView::OnFlowEditing(TFlowChart*, TFlowItem* item, bool& allowEdit) {
  auto* node = dynamic_cast<TFlowNode*>(item);
  if (!node || dynamic_cast<TFlowText*>(node)) {
    // A text placeholder's prompt is replaced by what the user types.
    if (node && node->Preview) LeavePlaceholder(node);
    return;
  }
  if (!node->Preview) return;
  allowEdit = false;
  if (node->Tag == kPicturePlaceholderTag)
    FillPicturePlaceholder(node);
  else if (node->Tag == kToolPlaceholderTag)
    FillToolPlaceholderFromDialog(node);
}

// ---------------------------------------------------------------------------------------
// The slides and placeholders that take a tool's picture

void TSlideView::AddToolSlide(TPicture* picture, const std::u16string& title) {
  if (!m_document || !picture) return;
  auto* slide = new CSlide();
  if (fcFlow->IsEditing()) fcFlow->EndEdit();
  EndAutoPan();
  fcFlow->SetScrollX(0);
  fcFlow->SetScrollY(0);
  fcFlow->Items().Clear();
  // The chart holds the new slide from here on; the slide still active must not take the
  // picture when the chart announces it.
  MarkSlideChanged();
  const TFlowChart::TItemEvent added = std::exchange(fcFlow->OnItemAdded, nullptr);
  TFlowShape* shape = fcFlow->InsertPicture(0, 0, picture);
  fcFlow->OnItemAdded = added;
  if (shape) {
    shape->Preview = false;
    ApplyPictureStyle(shape);
    shape->SetLinkable(false);
    shape->SetAutoDelete(true);
    FitNodeToPicture(shape, picture);
    CentrePicture(shape);
  }
  fcFlow->Selection().Clear();
  slide->SetTitle(title.c_str());
  SetZoom(100);
  SaveSlide(slide);
  CSlides* slides = m_document->GetSlides();
  CSlide* after = SlideCount() > 0 ? ActiveSlide() : nullptr;
  slides->Add(slide);
  if (after) slides->Move(slide, after, CSlides::EPlace::kAfter);
  ActivateSlide(slide, /*fromList=*/false);
  PushSlideUndo(sukAdded, slide);
}

void TSlideView::FillToolPlaceholder(TFlowNode* placeholder, TPicture* picture, const std::u16string& title) {
  // The tool's window came and went meanwhile; the placeholder is checked all the same.
  if (!placeholder || !picture || fcFlow->Items().IndexOf(placeholder) < 0) return;
  placeholder->SetPicture(*picture);
  placeholder->SetText("");
  LeavePlaceholder(placeholder);
  placeholder->SetLinkable(false);
  FitNodeToPicture(placeholder, picture);
  CentrePicture(placeholder);
  MarkSlideChanged();
  SaveSlide(ActiveSlide());
  if (HasTitleBox()) return;
  if (CSlide* slide = ActiveSlide()) slide->SetTitle(title.c_str());
  UpdateSlideChoices();
  RefreshSlideList();
}

bool TSlideView::IsSlideChart(const TObject* sender) const { return sender == fcFlow; }
