// New slides of the presentation view, blank or from a page layout, and the slide's title
// box: the text item of Tag 1 whose edited text becomes the slide's title.
#include <string>
#include <string_view>

#include "core/document/DataStorage.h"
#include "core/document/Style.h"
#include "core/slides/SlideDocument.h"
#include "groundwork/ResourceUtil.h"
#include "lv/LvStrings.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/slideview/PageLayoutTaskPane.h"
#include "lv/slideview/SlideListTaskPane.h"
#include "lv/slideview/SlideView.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/TaskPaneService.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

namespace {

// Where a new title box is placed (twips).
constexpr int kTitleBoxLeft = 540, kTitleBoxTop = 20, kTitleBoxWidth = 7920;
// A layout file is a small drawing; anything larger is no layout of ours.
constexpr std::size_t kMaxLayoutBytes = 1 << 20;

std::u16string Trimmed(const std::u16string& text) {
  constexpr std::u16string_view kSpace = u" \t\r\n\v\f";
  const size_t first = text.find_first_not_of(kSpace);
  if (first == std::u16string::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The layouts

const TPageLayout* PageLayoutAt(int layout) {
  static constexpr TPageLayout kLayouts[kPageLayoutCount] = {
      {IDS_SLIDE_LAYOUT_BLANK, nullptr},
      {IDS_SLIDE_LAYOUT_TITLE, "Title.xml"},
      {IDS_SLIDE_LAYOUT_TITLE_ONLY, "TitleOnly.xml"},
      {IDS_SLIDE_LAYOUT_TITLE_TOOL, "TitleTool.xml"},
      {IDS_SLIDE_LAYOUT_TITLE_TEXT, "TitleText.xml"},
      {IDS_SLIDE_LAYOUT_TITLE_PICTURE, "TitlePicture.xml"},
      {IDS_SLIDE_LAYOUT_TITLE_TEXT_PICTURE, "TitleTextPicture.xml"},
      {IDS_SLIDE_LAYOUT_TOOL, "Tool.xml"},
      {IDS_SLIDE_LAYOUT_PICTURE, "Picture.xml"},
  };
  return layout >= 0 && layout < kPageLayoutCount ? &kLayouts[layout] : nullptr;
}

std::string PageLayoutPath(int layout) {
  const TPageLayout* page = PageLayoutAt(layout);
  if (!page || !page->file) return {};
  return platform::ToUtf8(groundwork::GetLocaleResourcePath(true)) + "Page Gallery/" + page->file;
}

// ---------------------------------------------------------------------------------------
// New slides

void TSlideView::ShowSlideList() {
  if (ITaskPaneService* panes = TaskPanes())
    panes->ShowPane(m_listPane.get(), IsFullScreen() ? spOtherKindOnly : spOpenDock);
}

void TSlideView::AddSlideAfterActive(CSlide* slide) {
  const GUID activeId = GetActiveSlideId();
  CSlide* after = activeId == GUID{} ? nullptr : FindSlide(activeId);
  CSlides* slides = m_document->GetSlides();
  slides->Add(slide);
  if (after) slides->Move(slide, after, CSlides::EPlace::kAfter);
}

// Editing ends before the shown slide is written back, so that text being typed is kept.
CSlide* TSlideView::InsertBlankSlide() {
  if (!m_document) return nullptr;
  const TCursorGuard busy(crHourGlass);
  if (fcFlow->IsEditing()) fcFlow->EndEdit();
  SaveSlide(ActiveSlide());
  auto* slide = new CSlide();
  EndAutoPan();
  fcFlow->SetScrollX(0);
  fcFlow->SetScrollY(0);
  fcFlow->Items().Clear();
  fcFlow->Invalidate();
  fcFlow->Selection().Clear();
  // The chart shows the new slide from here on, not a damaged one it stood in for.
  m_slideLoad = ESlideLoad::kLoaded;
  SetZoom(100);
  slide->SetTitle(LoadLvString(IDS_SLIDE_LAYOUT_BLANK).c_str());
  SaveSlide(slide);
  AddSlideAfterActive(slide);
  ActivateSlide(slide, /*fromList=*/false);
  ShowSlideList();
  PushSlideUndo(sukAdded, slide);
  return slide;
}

CSlide* TSlideView::InsertLayoutSlide(int layout, bool recordUndo) {
  const TPageLayout* page = PageLayoutAt(layout);
  if (!m_document || !page) return nullptr;
  if (fcFlow->IsEditing()) fcFlow->EndEdit();
  // The blank slide's own record is dropped: the one record holds the layout's content.
  m_undo->Suspend();
  InsertBlankSlide();
  CSlide* slide = ActiveSlide();
  if (slide) {
    if (!page->file) {
      UpdateSlideChoices();
      RefreshPanWindow();
    } else {
      if (std::u16string_view(slide->GetTitle()) == LoadLvString(IDS_SLIDE_LAYOUT_BLANK))
        slide->SetTitle(LoadLvString(page->titleId).c_str());
      // A layout that cannot be read leaves the slide blank, with the layout's title.
      if (!LoadLayoutFile(PageLayoutPath(layout), slide)) UpdateSlideChoices();
    }
    ShowSlideList();
  }
  m_undo->Resume();
  if (recordUndo && slide) PushSlideUndo(sukAdded, slide);
  return slide;
}

bool TSlideView::LoadLayoutFile(const std::string& path, CSlide* slide) {
  if (!slide) return false;
  std::string text;
  bool usable = platform::ReadFileCapped(path, kMaxLayoutBytes, text) == platform::FileRead::kRead;
  if (usable) {
    // Tried on a chart of its own first: a layout that does not parse never reaches the slide.
    TFlowChart trial(nullptr);
    usable = trial.Items().LoadFromXml(text, /*paste=*/false);
  }
  if (!usable) {
    ShowMessageBox(FormatMessageResource(IDS_SLIDE_LAYOUT_UNREADABLE, {platform::FromUtf8(path)}), mtError,
                   MsgDlgSet({mbOK}));
    return false;
  }
  if (CDataStorage* storage = slide->GetXml()) storage->SetUTF8(text.c_str());
  LoadSlide(slide, /*fromList=*/false);
  return true;
}

void TSlideView::OnInsertTitleOnlyPage(TObject*) {
  InsertLayoutSlide(kTitleOnlyPageLayout, /*recordUndo=*/true);
  SetZoom(100);
}

// ---------------------------------------------------------------------------------------
// The title box

bool IsTitleBox(const TFlowItem* item) {
  return item && item->Tag == kTitleBoxTag && dynamic_cast<const TFlowText*>(item);
}

bool TSlideView::HasTitleBox() const { return fcFlow->Items().FindByTag(kTitleBoxTag) != nullptr; }

// One record before the box is added; recording resumes when its editing ends.
void TSlideView::OnInsertTitle(TObject*) {
  CSlide* slide = ActiveSlide();
  if (!slide) return;
  if (fcFlow->IsEditing()) fcFlow->EndEdit();
  EndAutoPan();
  SaveSlide(slide);
  PushSlideUndo(sukChanged, slide);
  m_undo->Suspend();
  CStyle* style = m_styles[1];
  const LONG points = style ? style->GetFontSize() : CStyle().GetFontSize();
  const int height = 20 * static_cast<int>(points) + 40;
  auto* box =
      new TFlowText(fcFlow, TRect(kTitleBoxLeft, kTitleBoxTop, kTitleBoxLeft + kTitleBoxWidth, kTitleBoxTop + height));
  box->Tag = kTitleBoxTag;
  fcFlow->Items().Add(box);
  fcFlow->Selection().Clear();
  fcFlow->Selection().Add(box);
  box->BringToFront();
  if (box->Style().empty() && style) {
    style->SetMask(CStyle::mskAll);
    ApplyStyle(style, box);
    style->ClearMask();
  }
  box->SetAutoFitText(true);
  box->SetAutoFitHeightOnly(true);
  box->SetAutoFitOverrideDefaults(false);
  box->SetAutoFitMaxWidth(0);
  box->SetAutoDelete(true);
  fcFlow->StartEdit();
  // Without an edit there is no end of one to resume recording.
  if (!fcFlow->IsEditing()) m_undo->Resume();
}

// The text is compared and kept without the spaces and line breaks around it.
void TSlideView::SyncSlideTitle(CSlide* slide, const std::u16string& text, TFlowItem* item) {
  if (!slide || !IsTitleBox(item)) return;
  const std::u16string title = Trimmed(text);
  if (title.empty() || title == kTitleBoxPrompt || title == slide->GetTitle()) return;
  slide->SetTitle(title.c_str());
  UpdateSlideChoices();
  RefreshSlideList();
}

// ---------------------------------------------------------------------------------------
// Menus

TMenuItem* TSlideView::AddMenuItem(TComponent* owner, TMenuItem& parent, const char16_t* name, const char16_t* caption,
                                   TNotifyEvent click) {
  auto* made = new TMenuItem(owner);
  made->SetName(name);
  made->SetCaption(caption);
  made->OnClick = std::move(click);
  parent.Add(made);
  return made;
}

void TSlideView::BuildTitleMenus() {
  auto item = [this](TMenuItem& parent, const char16_t* name, const char16_t* caption, TNotifyEvent click) {
    return AddMenuItem(this, parent, name, caption, std::move(click));
  };
  // The submenu of that name below `parent`, or a new one at its end.
  auto SubMenu = [this](TMenuItem& parent, const char16_t* name, const char16_t* caption) {
    TMenuItem* found = parent.Find(name);
    return found ? found : AddMenuItem(this, parent, name, caption, nullptr);
  };
  TMenuItem& view = *tbiView->Items();
  miViewPageLayout =
      item(view, u"miViewPageLayout", u"&Insert Slide", [this](TObject* s) { OnViewPageLayoutClick(s); });
  // Right after the Slide List item.
  if (TMenuItem* list = view.Find(u"miViewPresentationList")) {
    view.Remove(miViewPageLayout);
    view.Insert(view.IndexOf(list) + 1, miViewPageLayout);
  }
  TMenuItem* insert = SubMenu(*tbiMain->Items(), u"miInsert", u"&Insert");
  miInsertTitle = item(*insert, u"miInsertTitle", u"T&itle", [this](TObject* s) { OnInsertTitle(s); });
  TMenuItem* slideInsert = SubMenu(*pmSlide->Items(), u"miSlideInsert", u"&Insert");
  miSlideInsertTitle = item(*slideInsert, u"miSlideInsertTitle", u"T&itle", [this](TObject* s) { OnInsertTitle(s); });
}

void TSlideView::UpdateTitleCommands() {
  const bool titleOk = !IsFullScreen() && SlideCount() > 0 && !HasTitleBox();
  for (TMenuItem* item : {miInsertTitle, miSlideInsertTitle})
    if (item) item->SetEnabled(titleOk);
  // The View menu's two pane items are checked while the host shows their pane.
  ITaskPaneService* panes = TaskPanes();
  ITaskPane* shown = panes ? panes->GetActivePane() : nullptr;
  if (miViewPageLayout) miViewPageLayout->SetChecked(shown && shown == m_pageLayoutPane.get());
  if (auto* list = dynamic_cast<TMenuItem*>(FindComponent(u"miViewPresentationList")))
    list->SetChecked(shown && shown == m_listPane.get());
}
