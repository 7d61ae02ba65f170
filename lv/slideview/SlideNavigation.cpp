// The presentation view's slides: which slide is active and where that is remembered, how
// a slide's drawing is loaded into the chart and written back, moving between slides, the
// slide choice list and the slide number drawn on the slide.
#include <algorithm>
#include <utility>

#include "core/document/DataStorage.h"
#include "core/document/PropertyMap.h"
#include "core/slides/SlideDocument.h"
#include "lv/LvStrings.h"
#include "lv/diagram/FlowChart.h"
#include "lv/slideview/SlideListTaskPane.h"
#include "lv/slideview/SlideView.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/Com.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Graphics.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

namespace {
// The height of the slide number drawn on the slide, in twips.
constexpr int kSlideNumberHeight = 360;
}  // namespace

// The braced form has 38 characters, 39 with the terminator, so a buffer of 40 holds it whole.
std::u16string SlideGuidText(const GUID& guid) {
  OLECHAR buffer[40] = {};
  platform::StringFromGUID2(guid, buffer, 40);
  return std::u16string(buffer);
}

// Takes the text with or without braces: CLSIDFromString wants them, so both are added when the
// first is missing. Null or unreadable text gives the all-zero GUID, which FindSlide answers with
// the first slide.
GUID ParseSlideGuid(const char16_t* text) {
  GUID guid{};
  if (!text) return guid;
  std::u16string braced(text);
  if (!braced.empty() && braced.front() != u'{') braced = u"{" + braced + u"}";
  if (platform::CLSIDFromString(braced.c_str(), &guid) != S_OK) return GUID{};
  return guid;
}

int TSlideView::SlideCount() const { return m_document ? m_document->GetSlides()->GetCount() : 0; }

CSlide* TSlideView::SlideAt(int index) const {
  // A negative index must stop here: the cast below would turn -1 into 4294967295.
  if (!m_document || index < 0) return nullptr;
  return m_document->GetSlides()->GetAt(static_cast<uint32_t>(index));
}

// Compares pointers, not ids. Null and a slide outside the document both give -1, so callers that
// show index + 1 show 0 for them.
int TSlideView::IndexOfSlide(const CSlide* slide) const {
  if (!slide) return -1;
  for (int i = 0; i < SlideCount(); ++i)
    if (SlideAt(i) == slide) return i;
  return -1;
}

GUID TSlideView::GetActiveSlideId() const {
  CPropertyMap* map = m_document ? m_document->GetPropertyMap() : nullptr;
  return map ? ParseSlideGuid(map->FindValue(kActiveSlideKey)) : GUID{};
}

// The active slide is kept as GUID text in the document's property map, not as a pointer, so no
// dangling pointer remains when a slide is removed. Null removes the entry.
void TSlideView::SetActiveSlideId(CSlide* slide) {
  CPropertyMap* map = m_document ? m_document->GetPropertyMap() : nullptr;
  if (!map) return;
  if (slide)
    map->SetValue(kActiveSlideKey, SlideGuidText(slide->GetPersistID()).c_str());
  else
    map->Remove(kActiveSlideKey, /*partial=*/false);
}

CSlide* TSlideView::FindSlide(const GUID& id) const {
  if (!m_document) return nullptr;
  if (id == GUID{}) return SlideAt(0);
  return m_document->GetSlides()->Find([&id](CSlide* slide) { return slide->GetPersistID() == id; });
}

std::string TSlideView::SlideXml() {
  std::string xml;
  fcFlow->Items().SaveToXml(xml, /*reset=*/false);
  return xml;
}

// Null or empty text counts as read, because a slide without a drawing is not a damaged one. The
// chart is then left as it is, so the caller clears it first.
bool TSlideView::LoadSlideXml(const char* text) {
  if (!text || !*text) return true;
  return fcFlow->Items().LoadFromXml(text, /*paste=*/false);
}

// Writes what the chart shows now into the given slide, so pass the slide that the chart is
// showing, and do it before LoadSlide clears the chart. In full screen only the zoom is kept and
// the stored drawing is not touched.
void TSlideView::SaveSlide(CSlide* slide) {
  if (!slide) return;
  const int zoom = fcFlow->GetZoom();
  if (IsFullScreen()) {
    if (slide->GetZoom() != zoom) slide->SetZoom(zoom);
    return;
  }
  slide->SetZoom(zoom);
  // A damaged drawing stays as stored until the user changes the slide that shows it.
  if (m_slideLoad == ESlideLoad::kDamaged && slide == ActiveSlide()) return;
  CDataStorage* storage = slide->GetStorages()->FindStorage(kSlideXmlStorage);
  if (!storage) return;
  const std::string xml = SlideXml();
  if (slide->GetPersistID() == m_readSlide && xml == m_readSlideXml) return;
  storage->SetUTF8(xml.c_str());
}

// Replaces the chart's content without saving it: callers run SaveSlide on the slide being left
// first. fromList is true when the list pane need not be told of the change.
void TSlideView::LoadSlide(CSlide* slide, bool fromList) {
  if (!slide) return;
  // An open edit has to end while its item still exists, before the items are cleared.
  if (fcFlow->IsEditing()) fcFlow->EndEdit();
  EndAutoPan();
  OnSelectMode(nullptr);
  fcFlow->SetScrollX(0);
  fcFlow->SetScrollY(0);
  fcFlow->Items().Clear();
  fcFlow->Invalidate();
  m_slideLoad = ESlideLoad::kLoaded;
  CDataStorage* storage = slide->GetStorages()->FindStorage(kSlideXmlStorage);
  // The chart announces every item it read as added; those are no user's additions, and the
  // slide still named active is the one left, which must not receive this drawing.
  TFlowChart::TItemEvent announced = std::exchange(fcFlow->OnItemAdded, nullptr);
  // A slide with no storage, or with one that is not UTF-8, counts as read and shows an empty
  // chart. Only text that LoadFromXml refuses makes the slide damaged.
  const bool read = !storage || storage->GetType() != CDataStorage::ftUTF8 || LoadSlideXml(storage->GetUTF8());
  fcFlow->OnItemAdded = std::move(announced);
  m_readSlide = GUID{};
  m_readSlideXml.clear();
  if (!read) {
    // A failed read may leave some items behind; they go, so that no partial drawing is shown.
    fcFlow->Items().Clear();
    m_slideLoad = ESlideLoad::kDamaged;
    TellDamaged(slide);
  } else if (storage && storage->GetType() == CDataStorage::ftUTF8) {
    m_readSlide = slide->GetPersistID();
    // Keeps the chart's own output rather than the stored text, since the same drawing may be
    // written differently. SaveSlide compares against it, so merely looking at a slide does not
    // rewrite its storage.
    m_readSlideXml = SlideXml();
  }
  ActivateSlide(slide, fromList);
  RefreshPanWindow();
}

// Tells the user once per slide for the life of the view, however often the slide is loaded. The
// slide's place replaces the two characters of "%d": index 2 gives 3.
void TSlideView::TellDamaged(CSlide* slide) {
  const GUID id = slide->GetPersistID();
  if (std::find(m_toldDamaged.begin(), m_toldDamaged.end(), id) != m_toldDamaged.end()) return;
  m_toldDamaged.push_back(id);
  std::u16string message = LoadLvString(IDS_SLIDE_DRAWING_DAMAGED);
  const size_t at = message.find(u"%d");
  if (at != std::u16string::npos) message.replace(at, 2, platform::FromUtf8(std::to_string(IndexOfSlide(slide) + 1)));
  ShowMessageBox(message, mtError, MsgDlgSet({mbOK}));
}

// Runs after the chart holds the new drawing. The zoom comes from the slide, where SaveSlide put
// it; with null the entry is removed and the zoom stays.
void TSlideView::ActivateSlide(CSlide* slide, bool fromList) {
  SetActiveSlideId(slide);
  if (slide) SetZoom(slide->GetZoom());
  CenterForShow();
  UpdateSlideChoices();
  if (!fromList) {
    auto* panes = TaskPanes();
    // The list is told only while its pane is the active one and the change did not come from it.
    if (panes && panes->GetActivePane() == m_listPane.get()) m_listPane->UpdateActiveSlide();
  }
}

// Falls back to the first slide when the remembered id finds none. A presentation without slides
// gets a first one here, and that insertion is not an undo step.
void TSlideView::ShowActiveSlide(bool fromList) {
  if (!m_document) return;
  if (SlideCount() > 0) {
    CSlide* slide = ActiveSlide();
    LoadSlide(slide ? slide : SlideAt(0), fromList);
    return;
  }
  fcFlow->Items().Clear();
  fcFlow->SetScrollX(0);
  fcFlow->SetScrollY(0);
  fcFlow->Invalidate();
  InsertLayoutSlide(1, /*recordUndo=*/false);
  SetZoom(100);
}

void TSlideView::DeleteSlide(CSlide* slide) {
  // Saved first so that the slide's storage is up to date when the undo step is recorded.
  SaveSlide(ActiveSlide());
  if (!slide || IndexOfSlide(slide) < 0) return;
  const int i = IndexOfSlide(slide);
  const int n = SlideCount();
  // Chosen before the removal shifts the indexes. Of three slides, deleting index 0 activates the
  // one at 1, deleting index 2 also the one at 1; deleting the only slide leaves null, and
  // ShowActiveSlide inserts a new one.
  CSlide* next = i < n - 1 ? SlideAt(i + 1) : n >= 2 ? SlideAt(i - 1) : nullptr;
  PushSlideUndo(sukDeleted, slide);
  // The step for the deletion is already recorded; while suspended, the removal and the loading of
  // the next slide add none of their own.
  m_undo->Suspend();
  // The damaged state belongs to the slide that is going. LoadSlide would reset it, but
  // ShowActiveSlide does not call that itself when no slide is left.
  if (slide == ActiveSlide()) m_slideLoad = ESlideLoad::kLoaded;
  m_document->GetSlides()->Remove(slide);
  SetActiveSlideId(next);
  ShowActiveSlide(/*fromList=*/true);
  m_undo->Resume();
}

// Rebuilds the whole list, as numbers and titles may both have changed. CommaText quotes entries,
// so a title with a comma or space stays one choice.
void TSlideView::UpdateSlideChoices() {
  const int active = IndexOfSlide(ActiveSlide());
  TStringList choices;
  for (int i = 0; i < SlideCount(); ++i)
    choices.Add(platform::FromUtf8(std::to_string(i + 1)) + u": " + SlideAt(i)->GetTitle());
  CEventHandler& router = CEventHandler::Instance();
  router.SetValue(cmd::kSelectSlide, active);
  router.SetItems(cmd::kSelectSlide, choices.CommaText());
  OnUpdateCommands();
}

namespace {
// The page handlers call this before SaveSlide, so that text still being typed is part of what is
// saved.
void EndEditing(TFlowChart* flow) {
  if (flow->IsEditing()) flow->EndEdit();
}
}  // namespace

void TSlideView::OnFirstPageClick(TObject*) {
  EndEditing(fcFlow);
  if (SlideCount() == 0) return;
  SaveSlide(ActiveSlide());
  LoadSlide(SlideAt(0), false);
}

void TSlideView::OnPrevPageClick(TObject*) {
  EndEditing(fcFlow);
  CSlide* active = ActiveSlide();
  if (!active) return;
  SaveSlide(active);
  const int i = IndexOfSlide(active);
  // On the first slide the drawing is saved but nothing is loaded, so the chart keeps its
  // selection and scroll position.
  if (i > 0) LoadSlide(SlideAt(i - 1), false);
}

void TSlideView::OnNextPageClick(TObject*) {
  EndEditing(fcFlow);
  CSlide* active = ActiveSlide();
  if (!active) return;
  SaveSlide(active);
  const int i = IndexOfSlide(active);
  if (i < SlideCount() - 1) LoadSlide(SlideAt(i + 1), false);
}

void TSlideView::OnLastPageClick(TObject*) {
  EndEditing(fcFlow);
  if (SlideCount() < 1) return;
  SaveSlide(ActiveSlide());
  LoadSlide(SlideAt(SlideCount() - 1), false);
}

void TSlideView::OnSelectedPageClick(TObject*) {
  EndEditing(fcFlow);
  const int index = CEventHandler::Instance().GetValue(cmd::kSelectSlide);
  // The value comes from the command router, and -1 stands there when no slide is active, so it is
  // checked before use.
  CSlide* slide = index >= 0 && index < SlideCount() ? SlideAt(index) : nullptr;
  if (!slide) return;
  SaveSlide(ActiveSlide());
  LoadSlide(slide, false);
}

void TSlideView::OnSlideKeyDown(TObject* sender, WORD& key, TShiftState) {
  // In the show every key ends here, handled or not, so that none reaches the chart.
  struct TConsume {
    WORD& key;
    bool on;
    ~TConsume() {
      // The destructor also covers the early returns below. The flag is taken on entry, so the key
      // that leaves full screen is still swallowed.
      if (on) key = 0;
    }
  } consume{key, IsFullScreen()};
  const bool nothingSelected = fcFlow->Selection().GetCount() == 0;
  switch (key) {
    case 36: OnFirstPageClick(sender); break;
    case 35: OnLastPageClick(sender); break;
    case 33:
    case 8: OnPrevPageClick(sender); break;
    case 38:
    case 37:
      // With items selected the key stays set and goes on to the chart, except in the show.
      if (!nothingSelected) return;
      OnPrevPageClick(sender);
      break;
    case 34:
    case 32: OnNextPageClick(sender); break;
    case 40:
    case 39:
      if (!nothingSelected) return;
      OnNextPageClick(sender);
      break;
    case 27:
      if (IsFullScreen()) OnFullScreenClick(sender);
      break;
    case 17: {
      const TMouseMode mode = fcFlow->Mode();
      // The key is noted but not consumed; OnSlideKeyUp uses the flag to return to select mode.
      if (mode == mmLink || mode == mmShape || mode == mmInk) m_ctrlDrawing = true;
      return;
    }
    default: return;
  }
  key = 0;
}

void TSlideView::OnSlideKeyUp(TObject*, WORD& key, TShiftState shift) {
  if (key != 17 || !m_ctrlDrawing) return;
  m_ctrlDrawing = false;
  // The flag is cleared in any case, but a locked mode or a left button still held keeps the
  // drawing mode.
  if (m_lockMode || (shift & ssLeft)) return;
  fcFlow->SetShowAllSites(false);
  fcFlow->SetMode(mmSelect);
}

void TSlideView::OnViewSlideNumbersClick(TObject*) {
  m_slideNumbers = !m_slideNumbers;
  fcFlow->Invalidate();
  // The switch works without a property map too; it is then just not stored.
  if (m_document && m_document->GetPropertyMap()) WriteViewBoolean(kViewSlideNumbersKey, m_slideNumbers);
}

void TSlideView::OnSlideAdvancedCustomDraw(TFlowChart* sender, TCustomDrawStage stage) {
  // Drawn after the items, so the number lies on top of them, and only in select mode.
  if (stage != TCustomDrawStage::cdPostPaint || fcFlow->Mode() != mmSelect || !m_slideNumbers) return;
  TCanvas* canvas = sender->GetCanvas();
  canvas->Font().SetName(u"Tahoma");
  canvas->Font().SetColor(clSilver);
  // 360 twips high: the canvas of the stage counts in twips, the font in points.
  canvas->Font().SetSize(kSlideNumberHeight / 20);
  // A clear brush paints no box behind the digits.
  canvas->Brush().SetStyle(bsClear);
  const int number = IndexOfSlide(ActiveSlide()) + 1;
  // Starts one text height above the bottom edge of the view.
  canvas->TextOut(75, sender->ViewHeight() - kSlideNumberHeight, platform::FromUtf8(std::to_string(number)));
}
