/*
 * Builds the form shared by the diagram views, a chart framed by rulers and scroll bars, and keeps
 * these in step with each other and with the document's property map. The constructor builds the
 * controls with the chart's events detached; OnInitialize restores zoom and scroll, attaches the
 * events and calls both handlers once. From then on the chart's zoom and scroll events update
 * bars, rulers, stored values and pan window, while the bars' change events drive the chart.
 * Lengths are twips, with the zoom divided out wherever a view size meets a scroll position. The
 * pan window belongs to Application and reports back through callbacks, so the view holds only a
 * pointer that the closed callback clears.
 */
#include "lv/viewbase/DiagramVw.h"

#include <algorithm>
#include <cmath>

#include "core/document/Document.h"
#include "core/document/PageSetup.h"
#include "core/document/PropertyMap.h"
#include "groundwork/NumberUtil.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowRuler.h"
#include "lv/viewbase/BirdsEyeView.h"
#include "lv/viewbase/DiagramSearchPrint.h"
#include "lv/viewbase/TypedEdit.h"
#include "lv/viewbase/UIModule.h"
#include "platform/base/Ascii.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Printers.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

namespace {

// The zoom levels that fit the window rather than a percentage.
constexpr int kZoomPageWidth = -2;
// The negative levels are modes: the chart's ZoomLevel returns them as they are, while GetZoom
// gives the percentage that calculations need.
constexpr int kZoomWholePage = -3;
constexpr int kMinZoom = 10;
constexpr int kMaxZoom = 400;

// Tenths of a millimetre in twips, rounded.
int TenthsOfMmToTwips(int tenths) { return static_cast<int>(std::lround(tenths * 1440.0 / 254.0)); }

// The units of SetDisplayUnits: ruler ticks and labels, the corner's caption, the grid.
struct TUnitLayout {
  // All values are twips. A centimetre is about 567 twips; the table's 568 makes minor grid, major
  // grid, tick and label exact doublings (71, 142, 284, 568), so grid lines fall on the ruler
  // ticks.
  int tick, label;
  const char16_t* caption;
  int gridMajor, gridMinor, gridTick;
};
// clang-format off
constexpr TUnitLayout kUnitLayouts[] = {
    /* duInches */      {720, 1440, u"in", 180, 90, 720},
    /* duCentimetres */ {284, 568, u"cm", 142, 71, 568},
};
// clang-format on

TPanel* MakeStrip(TComponent* owner, TWinControl* parent, const char16_t* name, TAlign align, int size) {
  auto* panel = new TPanel(owner);
  panel->SetName(name);
  panel->SetParent(parent);
  panel->SetBevelOuter(bvNone);
  panel->SetCaption(u"");
  // The VCL copies a new name into a caption that still matches the old name, so the caption is
  // cleared after SetName.
  panel->SetAlign(align);
  // The size is the thickness across the docked edge: a width at the left or right, a height at
  // the top or bottom. A client-aligned strip fills what is left and ignores it.
  if (align == alLeft || align == alRight)
    panel->SetWidth(size);
  else if (align != alClient)
    panel->SetHeight(size);
  return panel;
}

}  // namespace

TPoint PageContentSize(const CPageSetup& setup) {
  const std::optional<TPaper> paper = StandardPaper(setup.GetPaperSize());
  // A paper size without a standard entry counts as Letter, 2159 by 2794 tenths of a millimetre,
  // which converts to 12240 by 15840 twips.
  const TPaper letter = StandardPaper(DMPAPER_LETTER).value_or(TPaper{DMPAPER_LETTER, u"Letter", 2159, 2794});
  const TPaper& chosen = paper ? *paper : letter;
  int width = TenthsOfMmToTwips(chosen.width), height = TenthsOfMmToTwips(chosen.height);
  // The sides are swapped before the margins come off, so the left and right margins always reduce
  // the width of the page as it is turned.
  if (setup.GetOrientation() == CPageSetup::orLandscape) std::swap(width, height);
  width -= static_cast<int>(setup.GetLeftMargin() + setup.GetRightMargin());
  height -= static_cast<int>(setup.GetTopMargin() + setup.GetBottomMargin());
  // Margins wider than the paper give 0, not a negative size.
  return {std::max(0, width), std::max(0, height)};
}

TPoint PageBreakSize(const CPageSetup& setup, const TRect& workspace) {
  TPoint size = PageContentSize(setup);
  if (setup.GetScaling() == CPageSetup::scAdjust) {
    // A stored percentage of 0 would divide by zero: it counts as 100.
    const double percent = setup.GetAdjustSize() > 0 ? setup.GetAdjustSize() : 100.0;
    // Shrinking the print makes each page hold more of the diagram: at 50 percent a content width
    // of 12240 becomes 24480 twips, at 200 percent 6120.
    size.X = static_cast<int>(size.X / (percent / 100.0));
    size.Y = static_cast<int>(size.Y / (percent / 100.0));
  } else if (setup.GetScaling() == CPageSetup::scFit) {
    // A count of 0 pages counts as 1.
    const int wide = std::max<LONG>(1, setup.GetFitWide()), tall = std::max<LONG>(1, setup.GetFitTall());
    // Fitting ignores the paper and splits the workspace evenly: 86400 twips over 3 pages puts a
    // break every 28800. An empty workspace side keeps the page's content size, so a break
    // distance does not become 0 through it.
    if (workspace.Width() != 0) size.X = workspace.Width() / wide;
    if (workspace.Height() != 0) size.Y = workspace.Height() / tall;
  }
  return size;
}

TDiagramView::TDiagramView(TComponent* owner, CDocument* document) : TBaseView(owner, document), m_document(document) {
  SetDefaultCaption(u"Diagram View");
  BuildForm();
  fcFlow->OnScrollChanged = nullptr;
  fcFlow->SetOwnScrollBars(TFlowChart::TOwnScrollBars::Hidden);
  fcFlow->OnZoomChanged = nullptr;
  fcFlow->SetPageX(kDiagramPageSize);
  fcFlow->SetPageY(kDiagramPageSize);
}

TDiagramView::~TDiagramView() {
  // Closing raises OnClosed, which saves the placement and clears the pointer. The pointer is
  // therefore tested again, and the same work is done here only if that event has not run.
  if (m_panWindow) m_panWindow->Close();
  if (m_panWindow) OnPanWindowClosed();
}

void TDiagramView::BuildForm() {
  pnlDiagram = MakeStrip(this, this, u"pnlDiagram", alClient, 0);
  pnlBottom = MakeStrip(this, pnlDiagram, u"pnlBottom", alBottom, 17);
  scbHorz = new TScrollBar(this);
  scbHorz->SetName(u"scbHorz");
  scbHorz->SetParent(pnlBottom);
  // The bottom strip runs the full width beneath the vertical bar, so the horizontal bar stops 17
  // pixels short to leave the corner free. OnFormResize keeps that gap later.
  scbHorz->SetBounds(0, 0, pnlBottom->Width() - 17, 17);
  scbVert = new TScrollBar(this);
  scbVert->SetName(u"scbVert");
  scbVert->SetKind(sbVertical);
  scbVert->SetParent(pnlDiagram);
  scbVert->SetAlign(alRight);
  scbVert->SetWidth(17);
  for (TScrollBar* bar : {scbHorz, scbVert}) {
    bar->SetPageSize(0);
    bar->OnChange = [this](TObject* sender) { OnScrollChange(sender); };
    bar->OnEnter = [this](TObject* sender) { OnScrollFocus(sender); };
  }
  pnlWorkArea = MakeStrip(this, pnlDiagram, u"pnlWorkArea", alClient, 0);
  pnlTop = MakeStrip(this, pnlWorkArea, u"pnlTop", alTop, 20);
  pnlCorner = MakeStrip(this, pnlTop, u"pnlCorner", alLeft, 20);
  pnlCorner->SetCaption(u"in");
  rulHorz = new TFlowRuler(this);
  rulHorz->SetName(u"rulHorz");
  rulHorz->SetParent(pnlTop);
  rulHorz->SetAlign(alClient);
  pnlLeft = MakeStrip(this, pnlWorkArea, u"pnlLeft", alLeft, 20);
  rulVert = new TFlowRuler(this);
  rulVert->SetName(u"rulVert");
  rulVert->SetParent(pnlLeft);
  rulVert->SetAlign(alClient);
  for (TFlowRuler* ruler : {rulHorz, rulVert}) {
    ruler->SetPage(1500);
    ruler->SetZoom(100);
  }
  BuildFlow();
  ApplicationEvents1 = new TApplicationEvents(this);
  ApplicationEvents1->SetName(u"ApplicationEvents1");
  ApplicationEvents1->OnActivate = [this](TObject* sender) { OnAppActivate(sender); };
  ApplicationEvents1->OnDeactivate = [this](TObject* sender) { OnAppDeactivate(sender); };
}

void TDiagramView::BuildFlow() {
  fcFlow = new TFlowChart(this);
  fcFlow->SetName(u"fcFlow");
  fcFlow->SetParent(pnlWorkArea);
  fcFlow->SetAlign(alClient);
  fcFlow->SetMode(mmSelect);
  // The grid starts with the inch row of kUnitLayouts, matching the corner caption set in
  // BuildForm; SetDisplayUnits changes both together.
  fcFlow->Grid().SetMajorWidth(180);
  fcFlow->Grid().SetMajorHeight(180);
  fcFlow->Grid().SetMinorWidth(90);
  fcFlow->Grid().SetMinorHeight(90);
  fcFlow->Grid().SetTickWidth(720);
  fcFlow->Grid().SetTickHeight(720);
  fcFlow->Handles().SetSize(60);
  // Letter paper without margins. These breaks stay in force for a document without a page setup,
  // because UpdatePageBreaks then returns early.
  fcFlow->PageBreaks().SetWidth(12240);
  fcFlow->PageBreaks().SetHeight(15840);
  fcFlow->PageBreaks().Pen().SetColor(clBlue);
  fcFlow->Defaults().MinWidth = 1440;
  fcFlow->Defaults().MinHeight = 1440;
  fcFlow->SetZoom(100);
  fcFlow->SetSelectionOptions(fcFlow->SelectionOptions() | soMultiSelect);
  fcFlow->SetFlowFormat("Flowchart Format");
  if (UIModule) fcFlow->SetImages(UIModule->imlInsert);
}

void TDiagramView::OnInitialize() {
  // This must run before the events are attached. OnFlowScrollChanged stores both scroll values,
  // so restoring ScrollX with it attached would overwrite the stored ScrollY before it has been
  // read.
  ReadViewState();
  fcFlow->OnScrollChanged = [this](TFlowChart* sender) { OnFlowScrollChanged(sender); };
  fcFlow->OnZoomChanged = [this](TFlowChart* sender) { OnFlowZoomChanged(sender); };
  OnDiagramInit();
  UpdatePageBreaks();
  OnFlowScrollChanged(fcFlow);
  OnFlowZoomChanged(fcFlow);
}

// A stored value sets the control; a missing one is written from the control.
void TDiagramView::ReadViewState() {
  CPropertyMap* map = m_document ? m_document->GetPropertyMap() : nullptr;
  if (!map) return;
  if (map->Contains(kViewZoomKey, false))
    fcFlow->SetZoom(groundwork::BaseStrToInt(map->FindValue(kViewZoomKey), 100));
  else
    WriteViewValue(kViewZoomKey, fcFlow->ZoomLevel());
  if (map->Contains(kViewScrollXKey, false))
    fcFlow->SetScrollX(groundwork::BaseStrToInt(map->FindValue(kViewScrollXKey), 0));
  else
    WriteViewValue(kViewScrollXKey, fcFlow->ScrollX());
  if (map->Contains(kViewScrollYKey, false))
    fcFlow->SetScrollY(groundwork::BaseStrToInt(map->FindValue(kViewScrollYKey), 0));
  else
    WriteViewValue(kViewScrollYKey, fcFlow->ScrollY());
}

void TDiagramView::WriteViewValue(const char16_t* key, int value) {
  CPropertyMap* map = m_document ? m_document->GetPropertyMap() : nullptr;
  if (map) map->SetValue(key, groundwork::BaseIntToStr(value, 10).c_str());
}

void TDiagramView::OnActivate() {
  if (fcFlow->CanFocus()) fcFlow->SetFocus();
  if (m_panWindow) m_panWindow->Show();
}

bool TDiagramView::OnHasTypedEdit() { return fcFlow && HasTypedShapeEdit(*fcFlow); }

void TDiagramView::OnDeactivate() {
  fcFlow->EndEdit();
  if (m_panWindow) m_panWindow->Hide();
}

int TDiagramView::ReplacementsMade(void* context) { return diagramsearch::ReplacementsMade(context); }

void TDiagramView::SetZoom(int zoom) {
  // Anything else leaves the zoom as it was: 9, 401 and -1 are all ignored, not moved to the
  // nearest limit.
  if ((zoom >= kMinZoom && zoom <= kMaxZoom) || zoom == kZoomPageWidth || zoom == kZoomWholePage) fcFlow->SetZoom(zoom);
}

void TDiagramView::SetDisplayUnits(int units) {
  // The unit is used as an index into kUnitLayouts, so the table must keep the order of
  // EDisplayUnits. An unknown value, for example one read from the settings, leaves the current
  // units in place.
  if (units != duInches && units != duCentimetres) return;
  const TUnitLayout& layout = kUnitLayouts[units];
  for (TFlowRuler* ruler : {rulHorz, rulVert}) {
    ruler->SetTickSpacing(layout.tick);
    ruler->SetLabelSpacing(layout.label);
  }
  pnlCorner->SetCaption(layout.caption);
  fcFlow->SetPlaceUnit({layout.label, layout.caption});
  TGridSettings& grid = fcFlow->Grid();
  grid.SetMajorWidth(layout.gridMajor);
  grid.SetMajorHeight(layout.gridMajor);
  grid.SetMinorWidth(layout.gridMinor);
  grid.SetMinorHeight(layout.gridMinor);
  grid.SetTickWidth(layout.gridTick);
  grid.SetTickHeight(layout.gridTick);
}

std::optional<bool> ParseViewBoolean(const char16_t* text) {
  if (!text) return std::nullopt;
  const std::u16string_view value(text);
  if (platform::EqualsNoCaseAscii(value, u"true")) return true;
  if (platform::EqualsNoCaseAscii(value, u"false")) return false;
  // An integer: an optional sign and at least one digit, nothing else.
  const size_t digits = value.starts_with(u'-') || value.starts_with(u'+') ? 1 : 0;
  // No digits after the optional sign means no number, so a lone "+" gives no value.
  if (value.size() == digits) return std::nullopt;
  bool zero = true;
  for (char16_t c : value.substr(digits)) {
    if (!platform::IsAsciiDigit(c)) return std::nullopt;
    zero = zero && c == u'0';
  }
  // The digits are only compared with 0 and never converted, so a number of any length cannot
  // overflow. "-1" and "007" are true, "-0" and "000" are false.
  return !zero;
}

void TDiagramView::RestoreViewValue(const char16_t* key, bool& state) {
  CPropertyMap* map = GetDocument() ? GetDocument()->GetPropertyMap() : nullptr;
  if (!map) return;
  if (const char16_t* stored = map->FindValue(key)) {
    state = ParseViewBoolean(stored).value_or(state);
    return;
  }
  WriteViewBoolean(key, state);
}

void TDiagramView::WriteViewBoolean(const char16_t* key, bool value) {
  if (CPropertyMap* map = GetDocument() ? GetDocument()->GetPropertyMap() : nullptr)
    map->SetValue(key, value ? u"-1" : u"0");
}

// For grid and page breaks the chart's current state is the default that is stored when the key is
// missing. The caller's rulersShown must equal m_rulersVisible on entry.
void TDiagramView::ReadDiagramSwitches(bool snapByDefault, bool& rulersShown) {
  bool data = true;
  fcFlow->SetShowDataGraphics(true);
  RestoreViewValue(kViewDataKey, data);
  fcFlow->SetShowDataGraphics(data);
  bool grid = fcFlow->Grid().Visible();
  RestoreViewValue(kViewGridKey, grid);
  fcFlow->Grid().SetVisible(grid);
  bool snap = snapByDefault;
  RestoreViewValue(kViewSnapToGridKey, snap);
  fcFlow->Grid().SetSnap(snap);
  const bool rulers = rulersShown;
  RestoreViewValue(kViewRulerKey, rulersShown);
  // ToggleRulers only flips the state, so it runs just when the stored value differs: shown on
  // entry with "0" stored toggles once and hides them. A mismatch on entry would leave the rulers
  // opposite to rulersShown.
  if (rulersShown != rulers) ToggleRulers();
  bool breaks = fcFlow->PageBreaks().Visible();
  RestoreViewValue(kViewPageBreaksKey, breaks);
  fcFlow->PageBreaks().SetVisible(breaks);
}

void TDiagramView::ToggleRulers() {
  m_rulersVisible = !m_rulersVisible;
  // Hiding the two strips lets the client-aligned chart take over their space; the corner goes
  // with the top strip.
  pnlTop->SetVisible(m_rulersVisible);
  pnlLeft->SetVisible(m_rulersVisible);
}

void TDiagramView::TogglePageBreaks() { fcFlow->PageBreaks().SetVisible(!fcFlow->PageBreaks().Visible()); }

void TDiagramView::UpdatePageBreaks() {
  CPageSetup* setup = m_document ? m_document->GetPageSetup() : nullptr;
  if (!setup) return;
  // The workspace rectangle matters only for fit scaling; the other modes work from the paper
  // alone.
  const TPoint size = PageBreakSize(*setup, fcFlow->WorkspaceRect(wrExtraSpace));
  fcFlow->PageBreaks().SetWidth(size.X);
  fcFlow->PageBreaks().SetHeight(size.Y);
  // A zoom that fits the page (page width, whole page) changes with it, and the control
  // raises no zoom change for that: the scroll bars and rulers take the new zoom here.
  if (fcFlow->ZoomLevel() < 0) {
    UpdateScrollBars(scbHorz, scbVert);
    rulHorz->SetZoom(fcFlow->GetZoom());
    rulVert->SetZoom(fcFlow->GetZoom());
  }
}

namespace {

// One bar over the scrollable and the visible length (twips at the zoom).
void SetUpBar(TScrollBar& bar, int scrollable, int visible, double zoom) {
  // Nothing to scroll: the bar is disabled and keeps its old range.
  if (scrollable == visible) {
    bar.SetEnabled(false);
    return;
  }
  bar.SetEnabled(true);
  // Dividing by the zoom turns lengths into the unzoomed twips of the chart's scroll position.
  // With 172800 scrollable and 14400 visible at zoom 2.0, the maximum is 79200, the large step
  // 7200 and the small step 720. A view larger than the page would give a negative maximum, so it
  // is held at the minimum, which the clamp in OnFlowScrollChanged relies on.
  bar.SetMax(std::max(bar.Min(), static_cast<int>(std::lround((scrollable - visible) / zoom))));
  bar.SetLargeChange(static_cast<int>(std::lround(visible / zoom)));
  bar.SetSmallChange(static_cast<int>(std::lround(visible / zoom * 0.1)));
}

}  // namespace

// A null bar is skipped. The pan window is updated too, since a new zoom or window size changes
// the visible part even when the scroll position stays.
void TDiagramView::UpdateScrollBars(TScrollBar* horizontal, TScrollBar* vertical) {
  const double zoom = fcFlow->GetZoom() / 100.0;
  if (horizontal) SetUpBar(*horizontal, fcFlow->ZoomedPageX(), fcFlow->ViewWidth(), zoom);
  if (vertical) SetUpBar(*vertical, fcFlow->ZoomedPageY(), fcFlow->ViewHeight(), zoom);
  FeedPanWindowRects();
}

TRect TDiagramView::VisibleRect() const {
  const double zoom = fcFlow->GetZoom() / 100.0;
  const int x = fcFlow->ScrollX(), y = fcFlow->ScrollY();
  // The scroll position is already in page twips, so only the view size is divided: scroll 1440
  // and a view of 14400 at 200 percent end at 8640.
  return {x, y, static_cast<int>(x + fcFlow->ViewWidth() / zoom), static_cast<int>(y + fcFlow->ViewHeight() / zoom)};
}

void TDiagramView::FeedPanWindowRects() {
  if (m_panWindow) m_panWindow->SetRects(fcFlow->WorkspaceRect(wrExtraSpace), VisibleRect());
}

void TDiagramView::EndAutoPan() {
  // Other modes are left alone, so a call outside auto-panning changes nothing.
  if (fcFlow->Mode() == mmAutoPan) fcFlow->SetMode(mmSelect);
}

void TDiagramView::PanTo(int x, int y) {
  const double zoom = fcFlow->GetZoom() / 100.0;
  const int ppiX = Screen ? Screen->PixelsPerInch() : 96;
  const int twipsPerPixel = static_cast<int>(std::lround(1440.0 / ppiX));
  // The point is converted to twips and half the visible length is taken off to centre it. At 96
  // pixels per inch a pixel is 15 twips, so x = 1000 with a view of 14400 at 200 percent scrolls
  // to 15000 - 3600 = 11400.
  fcFlow->SetScrollX(static_cast<int>(std::lround(x * twipsPerPixel - fcFlow->ViewWidth() / zoom / 2)));
  fcFlow->SetScrollY(static_cast<int>(std::lround(y * twipsPerPixel - fcFlow->ViewHeight() / zoom / 2)));
}

void TDiagramView::OnFlowZoomChanged(TFlowChart*) {
  UpdateScrollBars(scbHorz, scbVert);
  rulHorz->SetZoom(fcFlow->GetZoom());
  rulVert->SetZoom(fcFlow->GetZoom());
  // The level is stored, not the percentage, so a page-width or whole-page zoom comes back as that
  // mode.
  WriteViewValue(kViewZoomKey, fcFlow->ZoomLevel());
}

void TDiagramView::OnFlowScrollChanged(TFlowChart*) {
  // The bars take the position clamped to their range, while the rulers and the stored values take
  // the chart's actual position.
  scbHorz->SetPosition(std::clamp(fcFlow->ScrollX(), scbHorz->Min(), scbHorz->Max()));
  scbVert->SetPosition(std::clamp(fcFlow->ScrollY(), scbVert->Min(), scbVert->Max()));
  rulHorz->SetScroll(fcFlow->ScrollX());
  rulVert->SetScroll(fcFlow->ScrollY());
  WriteViewValue(kViewScrollXKey, fcFlow->ScrollX());
  WriteViewValue(kViewScrollYKey, fcFlow->ScrollY());
  FeedPanWindowRects();
}

void TDiagramView::OnScrollChange(TObject* sender) {
  if (sender == scbHorz) {
    fcFlow->SetScrollX(scbHorz->Position());
    rulHorz->SetScroll(scbHorz->Position());
  } else if (sender == scbVert) {
    fcFlow->SetScrollY(scbVert->Position());
    rulVert->SetScroll(scbVert->Position());
  }
}

void TDiagramView::OnScrollFocus(TObject*) {
  // The bars hand the focus straight back, so the keyboard stays with the chart after a click on a
  // bar.
  if (fcFlow->CanFocus()) fcFlow->SetFocus();
}

void TDiagramView::Resize() {
  TBaseView::Resize();
  OnFormResize(this);
}

void TDiagramView::OnFormResize(TObject*) {
  if (!fcFlow) return;
  UpdateScrollBars(scbHorz, scbVert);
  // Uses the vertical bar's real width and stays at 0 or more when the window is very narrow.
  scbHorz->SetWidth(std::max(0, pnlBottom->Width() - scbVert->Width()));
  scbHorz->Invalidate();
  scbVert->Invalidate();
}

void TDiagramView::ApplyShapeDiagramOptions() {
  // Twips: an inch.
  constexpr double kDefaultNodeSize = 1440;
  auto* settings = servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid);
  // Without the settings service the units and node sizes set in BuildFlow remain. The return
  // comes before BeginUpdate, so the begin and end calls stay paired.
  if (!settings) return;
  fcFlow->BeginUpdate();
  SetDisplayUnits(ReadSettingInt(settings, u"\\General\\Display", u"DisplayUnits", duInches));
  fcFlow->Defaults().MinWidth = ReadSettingInt(settings, u"\\General\\FlowChart", u"NodeWidth", kDefaultNodeSize);
  fcFlow->Defaults().MinHeight = ReadSettingInt(settings, u"\\General\\FlowChart", u"NodeHeight", kDefaultNodeSize);
  fcFlow->EndUpdate();
}

bool TDiagramView::IsActiveChild() const {
  const TCustomForm* main = Application ? Application->MainForm() : nullptr;
  return main && main->ActiveMDIChild() == this;
}

void TDiagramView::OnAppActivate(TObject*) {
  // Only the active child responds. OnDeactivate has hidden the pan windows of the other views,
  // and they must not reappear when the application comes to the front.
  if (m_panWindow && IsActiveChild()) m_panWindow->RestoreOnActivate(m_document->GetPropertyMap());
}

void TDiagramView::OnAppDeactivate(TObject*) {
  if (m_panWindow && IsActiveChild()) m_panWindow->HideOnDeactivate(m_document->GetPropertyMap());
}

// The pan window.

void TDiagramView::TogglePanWindow() {
  if (m_panWindow) {
    // The closed callback clears m_panWindow, so the next call opens a new window.
    m_panWindow->Close();
    return;
  }
  m_panWindow = New<TBirdsEyeView>(Application);
  // The callbacks are connected before Show because OnShown restores the saved placement.
  ConnectPanWindow();
  m_panWindow->Show();
  UpdatePanWindow();
}

void TDiagramView::ConnectPanWindow() {
  // The callbacks capture this view, which is why the destructor closes a window that is still
  // open.
  m_panWindow->OnClosed = [this] { OnPanWindowClosed(); };
  m_panWindow->OnPanTo = [this](int x, int y) { PanTo(x, y); };
  m_panWindow->OnDeactivated = [this] { SavePanPlacement(); };
  m_panWindow->OnHidden = [this] { SavePanPlacement(); };
  m_panWindow->OnShown = [this] {
    if (m_panWindow && m_document) m_panWindow->RestorePlacement(m_document->GetPropertyMap(), this);
  };
}

void TDiagramView::SavePanPlacement() {
  if (m_panWindow && m_document) m_panWindow->SavePlacement(m_document->GetPropertyMap());
}

void TDiagramView::OnPanWindowClosed() {
  // The placement is saved first, because SavePanPlacement does nothing once the pointer is null.
  SavePanPlacement();
  m_panWindow = nullptr;
}

void TDiagramView::UpdatePanWindow() {
  if (!m_panWindow) return;
  // Drawing the whole diagram is kept to this call; scrolling and zooming send only the rectangles
  // through FeedPanWindowRects.
  std::unique_ptr<TMetafile> picture = CreateMetafile(eiAll);
  m_panWindow->SetPicture(picture.get());
  FeedPanWindowRects();
}
