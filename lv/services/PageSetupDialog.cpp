/*
 * Shows a document's page setup in a tabbed modal dialog and writes the choices back on OK. The
 * constructor builds the controls sheet by sheet; Setup then takes the page setup object, picks
 * the display unit and loads the controls, so it has to run before the dialog is shown. Lengths
 * are twips in the page setup and display units in the edits, with ToUnit and ToTwips between
 * them. The page setup changes only in OnOkClick, whereas an edited custom header or footer goes
 * to the settings at once.
 */
#include "lv/services/PageSetupDialog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "core/document/Document.h"
#include "core/document/PageSetup.h"
#include "groundwork/MathUtil.h"
#include "groundwork/NumberUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/HeaderFooterDialog.h"
#include "lv/services/HeaderFooter.h"
#include "lv/services/PrintService.h"
#include "lv/services/ViewService.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/DialogBuild.h"
#include "lv/viewbase/DragObjects.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/Utf.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/RichEdit.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/SessionService.h"

using namespace vcl;
using lvdialog::Place;
using lvdialog::PlaceCaptioned;

namespace {

constexpr int kClientHeight = 380;
// Height of a tab sheet's inside. The page control is 28 pixels taller and starts at 8, so it ends
// at 8 + 302 + 28 = 338, which leaves the buttons, at 380 - 34 = 346, clear of it.
constexpr int kSheetHeight = 302;
constexpr int kPreviewHeight = 56;
constexpr char16_t kDisplayKey[] = u"\\General\\Display";
// The presets serve the header list and the footer list alike; the two custom keys below hold the
// user's own texts under the names CH1, CH2 and so on, or CF1, CF2 and so on.
constexpr char16_t kPresetsKey[] = u"\\PageSetup\\HeaderFooters";
constexpr char16_t kCustomHeadersKey[] = u"\\PageSetup\\CustomHeaders";
constexpr char16_t kCustomFootersKey[] = u"\\PageSetup\\CustomFooters";
// Used when the settings hold no presets. The empty text stands in both lists because SelectText
// falls back to it when the document's text is not listed.
constexpr const char16_t* kBuiltInHeaders[] = {kEmptyHeaderFooter, u"&[l]&[project]&[c]&[tool]&[r]&[name]"};
constexpr const char16_t* kBuiltInFooters[] = {kEmptyHeaderFooter, u"&[l]&[date] &[time]&[c]&[r]&[page] of &[pages]"};

// One margin's edit name, label and accessors. The member pointers let Setup and OnOkClick load
// and store the six margins in a loop instead of naming each one.
struct MarginRow {
  const char16_t* name;
  const char16_t* caption;
  void (CPageSetup::*set)(double);
  double (CPageSetup::*get)() const;
};
// The rows must stand in the order of EMargin: the index into this table is also the index into
// seMargins and is cast to EMargin in the event handlers. Each name must begin with two letters
// that can be dropped, since BuildMarginsPage forms the label names from the rest ("seLeft" gives
// "lblLeft").
const MarginRow kMargins[kMarginCount] = {
    {u"seLeft", u"&Left:", &CPageSetup::SetLeftMargin, &CPageSetup::GetLeftMargin},
    {u"seRight", u"&Right:", &CPageSetup::SetRightMargin, &CPageSetup::GetRightMargin},
    {u"seTop", u"&Top:", &CPageSetup::SetTopMargin, &CPageSetup::GetTopMargin},
    {u"seBottom", u"&Bottom:", &CPageSetup::SetBottomMargin, &CPageSetup::GetBottomMargin},
    {u"seHeader", u"&Header:", &CPageSetup::SetHeaderMargin, &CPageSetup::GetHeaderMargin},
    {u"seFooter", u"&Footer:", &CPageSetup::SetFooterMargin, &CPageSetup::GetFooterMargin},
};

// Null when there is no registry service, so each caller tests the result and does without stored
// settings.
IRegistryService* Settings() { return servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid); }

// Reads the values under a key in the order in which the service lists their names, which come as
// one comma-separated string. A value that cannot be read becomes the empty header/footer, so the
// result keeps one entry per name. EditCustom relies on that count when it numbers a new custom
// text.
std::vector<std::u16string> ValuesUnder(IRegistryService& settings, const char16_t* key) {
  std::vector<std::u16string> values;
  const char16_t* names = settings.GetItemNames(key);
  std::u16string list = names ? names : u"";
  for (std::size_t from = 0; from < list.size();) {
    // The last name has no comma after it: find then gives npos, which min turns into the end of
    // the list. For "CH1,,CH2" the names are cut at 0 to 3 and 5 to 8, and the empty one at 4 is
    // skipped.
    const std::size_t comma = std::min(list.find(u',', from), list.size());
    if (comma > from) {
      const char16_t* value = settings.GetString(key, list.substr(from, comma - from).c_str(), kEmptyHeaderFooter);
      values.push_back(value ? value : kEmptyHeaderFooter);
    }
    from = comma + 1;
  }
  return values;
}

// Formats the present moment with either of the two formatting functions passed in; a failed
// format gives an empty text rather than a half-filled one.
std::u16string Now(bool (*format)(double, const char16_t*, std::u16string&), const char16_t* picture) {
  std::u16string text;
  return format(PrintTimeNow(), picture, text) ? text : std::u16string();
}

// Picture colours, in the byte order of TColor.
constexpr TColor kOutsideColour = 0xF0F0F0;
constexpr TColor kShadowColour = 0xA0A0A0;
constexpr TColor kTextColour = 0xC0C0C0;
constexpr int kPreviewInset = 8;
constexpr int kPreviewTextHeight = 32;
// Half the width of an arrow head's base, and also how far the solid line of the edited margin
// runs out beyond the page.
constexpr int kArrowSize = 4;

// A sheet of paper with a shadow on its lower right.
void DrawPaper(TCanvas& canvas, const TRect& page) {
  // The shadow goes first, shifted by 3 pixels, so that the white sheet drawn over it leaves only
  // the strips on the right and at the bottom.
  canvas.Brush().SetColor(kShadowColour);
  canvas.FillRect({page.Left + 3, page.Top + 3, page.Right + 3, page.Bottom + 3});
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetColor(clBlack);
  canvas.Brush().SetColor(clWhite);
  canvas.Rectangle(page);
}

// Lines of grey text in the area inside the margins: a block that stands at the top left,
// or centred in the directions that the centring asks for.
void DrawTextBlock(TCanvas& canvas, const MarginPictureLayout& layout, int centring) {
  // When margins cross, the area has a negative width or height, and the size test below ends the
  // drawing.
  const TRect area{layout.lines[mLeft], layout.lines[mTop], layout.lines[mRight], layout.lines[mBottom]};
  const int width = area.Width() * 3 / 5, height = area.Height() / 2;
  if (width < 2 || height < 2) return;
  // Centred, the block gets half of the spare room on each side: an area 100 wide holds a block 60
  // wide, which starts 20 from the area's left edge.
  const int left = centring & CPageSetup::cenHorizontally ? area.Left + (area.Width() - width) / 2 : area.Left + 1;
  const int top = centring & CPageSetup::cenVertically ? area.Top + (area.Height() - height) / 2 : area.Top + 2;
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetColor(kTextColour);
  // Lines lie 3 pixels apart, and each fourth one stops at two thirds of the width, like the end
  // of a paragraph.
  for (int y = top, line = 0; y < top + height; y += 3, ++line) {
    canvas.MoveTo(left, y);
    canvas.LineTo(left + (line % 4 == 3 ? width * 2 / 3 : width), y);
  }
}

enum class EMark { kDotted, kShown };

// A margin as a line across the page: dotted grey, or solid black with an arrow head
// pointing at the page from each side when it is the margin being edited.
void DrawMarginLine(TCanvas& canvas, const MarginPictureLayout& layout, EMargin margin, EMark mark) {
  const TRect& page = layout.page;
  const int at = layout.lines[margin];
  const bool vertical = margin == mLeft || margin == mRight;
  const bool shown = mark == EMark::kShown;
  const int reach = shown ? kArrowSize : 0;
  canvas.Pen().SetStyle(shown ? psSolid : psDot);
  canvas.Pen().SetColor(shown ? clBlack : clGray);
  canvas.MoveTo(vertical ? at : page.Left - reach, vertical ? page.Top - reach : at);
  canvas.LineTo(vertical ? at : page.Right + reach, vertical ? page.Bottom + reach : at);
  if (!shown) return;
  canvas.Pen().SetStyle(psSolid);
  canvas.Brush().SetColor(clBlack);
  const int k = kArrowSize;
  // Side -1 is the top or left edge and 1 the bottom or right one. The tip lies one pixel outside
  // the page and the base k + 2 pixels outside: with the top edge at 10 and k = 4, the tip is at 9
  // and the base at 4.
  for (const int side : {-1, 1}) {
    const int edge = vertical ? (side < 0 ? page.Top : page.Bottom) : (side < 0 ? page.Left : page.Right);
    const int tip = edge + side, base = edge + side * (k + 2);
    const std::array<TPoint, 3> head =
        vertical ? std::array<TPoint, 3>{TPoint{at, tip}, TPoint{at - k, base}, TPoint{at + k, base}}
                 : std::array<TPoint, 3>{TPoint{tip, at}, TPoint{base, at - k}, TPoint{base, at + k}};
    canvas.Polygon(head);
  }
}

// Where a length from one edge of the page lands, kept between the edges; NaN lands on the
// edge it is measured from.
int Along(int edge, int otherEdge, double length, double scale) {
  // The direction follows from the two edges, so one formula serves all sides. From a right edge
  // at 110 with the left at 10, a length of 1 at scale 10 lands on 100; a length of 20 would land
  // on -90 and is held at 10.
  const double at = edge + (otherEdge >= edge ? 1 : -1) * length * scale;
  const int low = std::min(edge, otherEdge), high = std::max(edge, otherEdge);
  // Written as a negated comparison so that NaN enters the branch too; NaN is not below low
  // either, so it yields the edge. Together with the test against high, this keeps values outside
  // the page away from the rounding and the cast to int.
  if (!(at >= low)) return at < low ? low : edge;
  return at >= high ? high : static_cast<int>(std::lround(at));
}

}  // namespace

// Fits the paper into the picture and places the six margin lines on it. Paper size and margins
// must be in the same unit, whichever it is, because the scale is pixels per that unit. When the
// paper has no size or the picture has no room inside its border, the layout is returned as
// constructed, with nothing placed.
MarginPictureLayout LayoutMarginPicture(int width, int height, double paperWidth, double paperHeight,
                                        const double (&margins)[kMarginCount]) {
  MarginPictureLayout layout;
  const double roomX = width - 2 * kMarginPictureBorder, roomY = height - 2 * kMarginPictureBorder;
  // The negated test also turns away a NaN size, which a plain "<= 0" would let through.
  if (!(paperWidth > 0 && paperHeight > 0) || roomX <= 0 || roomY <= 0) return layout;
  // The smaller ratio makes both directions fit. With room for 120 by 160 pixels, paper of 8.5 by
  // 11 has the ratios 14.12 and 14.55; the first is taken and the page becomes 120 by 155.
  const double scale = std::min(roomX / paperWidth, roomY / paperHeight);
  const int pageWidth = static_cast<int>(std::lround(paperWidth * scale));
  const int pageHeight = static_cast<int>(std::lround(paperHeight * scale));
  const int left = (width - pageWidth) / 2, top = (height - pageHeight) / 2;
  layout.page = {left, top, left + pageWidth, top + pageHeight};
  const TRect& page = layout.page;
  layout.lines[mLeft] = Along(page.Left, page.Right, margins[mLeft], scale);
  layout.lines[mRight] = Along(page.Right, page.Left, margins[mRight], scale);
  layout.lines[mTop] = Along(page.Top, page.Bottom, margins[mTop], scale);
  layout.lines[mBottom] = Along(page.Bottom, page.Top, margins[mBottom], scale);
  // Header and footer are measured from the paper's edges as the top and bottom margins are, not
  // from those margins.
  layout.lines[mHeader] = Along(page.Top, page.Bottom, margins[mHeader], scale);
  layout.lines[mFooter] = Along(page.Bottom, page.Top, margins[mFooter], scale);
  return layout;
}

TPrintPageSetupDialog::TPrintPageSetupDialog(TComponent* owner) : TTntForm(owner) {
  SetName(u"PrintPageSetupDialog");
  SetCaption(u"Page Setup");
  SetBorderStyle(bsDialog);
  SetPosition(poOwnerFormCenter);
  SetClientWidth(380);
  SetClientHeight(kClientHeight);
  SetHelpContext(kHelpContext);
  // Comes before the Build methods, which put their sheets into this control.
  pcPages = Place<TPageControl>(this, this, u"pcPages", {8, 8, 364, kSheetHeight + 28});
  BuildPagePage();
  BuildMarginsPage();
  BuildHeaderFooterPage();
  BuildDiagramPage();
  BuildSheetPage();
  constexpr int kButtonTop = kClientHeight - 34;
  // The button carries no modal result of its own: OnOkClick sets mrOk itself once the values are
  // written.
  btnOk = lvdialog::PlaceButton(*this, u"btnOk", u"OK", mrNone, {134, kButtonTop, 75, 25});
  btnOk->SetDefault(true);
  btnOk->OnClick = [this](TObject* s) { OnOkClick(s); };
  btnCancel = lvdialog::PlaceButton(*this, u"btnCancel", u"Cancel", mrCancel, {216, kButtonTop, 75, 25});
  btnCancel->SetCancel(true);
  btnHelp = lvdialog::PlaceButton(*this, u"btnHelp", u"Help", mrNone, {298, kButtonTop, 75, 25});
  // Help opens at the context of the sheet in front, which is why each Build method gives its
  // sheet a help context.
  btnHelp->OnClick = [this](TObject*) { Application->HelpContext(pcPages->ActivePage()->HelpContext()); };
  // Kept in a member because CancelHelp answers from the same value, so the Help button and other
  // help requests agree.
  m_helpAvailable = IsDialogHelpAvailable(ENoConfiguration::kNoHelp);
  btnHelp->SetEnabled(m_helpAvailable);
  btnHelp->SetVisible(m_helpAvailable);
}

void TPrintPageSetupDialog::BuildPagePage() {
  tsPage = PlaceCaptioned<TTabSheet>(this, pcPages, u"tsPage", u"Page", {0, 0, 356, kSheetHeight});
  tsPage->SetPageControl(pcPages);
  tsPage->SetHelpContext(1618);
  // Each pair of radio buttons lies in its own group, so that each pair has one choice.
  auto* orientation = PlaceCaptioned<TGroupBox>(this, tsPage, u"gbOrientation", u"Orientation ", {6, 4, 340, 44});
  rbPortrait = PlaceCaptioned<TRadioButton>(this, orientation, u"rbPortrait", u"&Portrait", {14, 20, 100, 17});
  rbLandscape = PlaceCaptioned<TRadioButton>(this, orientation, u"rbLandscape", u"&Landscape", {154, 20, 100, 17});
  // Orientation has no effect on the sheet it stands on; it turns the paper in the picture on the
  // Margins sheet.
  for (TRadioButton* button : {rbPortrait, rbLandscape}) button->OnClick = [this](TObject*) { DrawMarginPicture(); };
  PlaceCaptioned<TLabel>(this, tsPage, u"lblPaperSize", u"Paper &size:", {8, 60, 70, 13});
  cbPaperSize = Place<TComboBox>(this, tsPage, u"cbPaperSize", {84, 56, 200, 21});
  cbPaperSize->SetStyle(TComboBoxStyle::csDropDownList);
  cbPaperSize->OnChange = [this](TObject* s) { OnPaperSizeChange(s); };
  lblPageDimensions =
      PlaceCaptioned<TLabel>(this, tsPage, u"lblPageDimensions", u"<page dimensions>", {84, 80, 200, 13});
  auto* scaling = PlaceCaptioned<TGroupBox>(this, tsPage, u"gbScaling", u"Scaling ", {6, 100, 340, 76});
  rbAdjust = PlaceCaptioned<TRadioButton>(this, scaling, u"rbAdjust", u"&Adjust to", {14, 20, 80, 17});
  rbAdjust->OnClick = [this](TObject* s) { OnAdjustClick(s); };
  seNormalSize = Place<TSpinEdit>(this, scaling, u"seNormalSize", {98, 18, 56, 21});
  seNormalSize->SetMin(1);
  seNormalSize->SetMax(400);
  // The labels after the boxes name them: a box's label would stand before it.
  PlaceCaptioned<TLabel>(this, scaling, u"lblNormalSize", u"% normal size", {158, 22, 100, 13})
      ->SetFocusControl(seNormalSize);
  rbFit = PlaceCaptioned<TRadioButton>(this, scaling, u"rbFit", u"&Fit to", {14, 48, 80, 17});
  rbFit->OnClick = [this](TObject* s) { OnFitClick(s); };
  seFitWide = Place<TSpinEdit>(this, scaling, u"seFitWide", {98, 46, 44, 21});
  PlaceCaptioned<TLabel>(this, scaling, u"lblWide", u"page(s) wide by", {146, 50, 96, 13})->SetFocusControl(seFitWide);
  seFitTall = Place<TSpinEdit>(this, scaling, u"seFitTall", {244, 46, 44, 21});
  PlaceCaptioned<TLabel>(this, scaling, u"lblTall", u"tall", {292, 50, 30, 13})->SetFocusControl(seFitTall);
  for (TSpinEdit* edit : {seFitWide, seFitTall}) {
    edit->SetMin(1);
    edit->SetMax(100);
  }
  // This box is a frame only: the style label and list are children of the sheet, so their
  // positions count from the sheet's corner, unlike the controls in the scaling box.
  PlaceCaptioned<TGroupBox>(this, tsPage, u"gbOther", u"Other ", {6, 184, 340, 50});
  lblStyle = PlaceCaptioned<TLabel>(this, tsPage, u"lblStyle", u"S&tyle:", {20, 206, 50, 13});
  cbStyle = Place<TComboBox>(this, tsPage, u"cbStyle", {84, 202, 200, 21});
  cbStyle->SetStyle(TComboBoxStyle::csDropDownList);
}

void TPrintPageSetupDialog::BuildMarginsPage() {
  tsMargins = PlaceCaptioned<TTabSheet>(this, pcPages, u"tsMargins", u"Margins", {0, 0, 356, kSheetHeight});
  tsMargins->SetPageControl(pcPages);
  tsMargins->SetHelpContext(1619);
  // Builds one row per entry of kMargins, 30 pixels apart. The handlers capture i by value, since
  // they run long after the loop has ended.
  for (int i = 0; i < kMarginCount; ++i) {
    const int top = 12 + i * 30;
    PlaceCaptioned<TLabel>(this, tsMargins, (std::u16string(u"lbl") + (kMargins[i].name + 2)).c_str(),
                           kMargins[i].caption, {12, top + 4, 60, 13});
    seMargins[i] = Place<TSpinEdit>(this, tsMargins, kMargins[i].name, {80, top, 70, 21});
    seMargins[i]->SetPrecision(2);
    seMargins[i]->SetIncrement(0.1);
    // First limits only. Setup raises the minimum to what the printer can reach, and
    // UpdateMarginLimits works out the maximum from the paper and the other margins.
    seMargins[i]->SetMin(0.01);
    seMargins[i]->SetMax(100);
    seMargins[i]->OnExit = [this, i](TObject*) { OnMarginExit(static_cast<EMargin>(i)); };
    seMargins[i]->OnEnter = [this, i](TObject*) { OnMarginEnter(static_cast<EMargin>(i)); };
    // A click in an edit that already has the focus brings no enter event, so the click also marks
    // this margin as the one shown.
    seMargins[i]->OnClick = seMargins[i]->OnEnter;
    seMargins[i]->OnChange = [this](TObject*) { DrawMarginPicture(); };
    lblUnits[i] = PlaceCaptioned<TLabel>(this, tsMargins, (std::u16string(u"lblUnit") + (kMargins[i].name + 2)).c_str(),
                                         u" in", {154, top + 4, 30, 13});
  }
  // Created after all six edits. CurrentMarginLayout and DrawMarginPicture take a non-null
  // imgMargins as the sign that the edits exist, so it must not move above the loop.
  imgMargins = Place<TImage>(this, tsMargins, u"imgMargins", {196, 8, 150, 190});
  PlaceCaptioned<TGroupBox>(this, tsMargins, u"gbCenter", u"Center on page ", {12, 196, 172, 64});
  xbHorizontally = PlaceCaptioned<TCheckBox>(this, tsMargins, u"xbHorizontally", u"Hori&zontally", {24, 216, 120, 17});
  xbVertically = PlaceCaptioned<TCheckBox>(this, tsMargins, u"xbVertically", u"&Vertically", {24, 236, 120, 17});
  for (TCheckBox* box : {xbHorizontally, xbVertically}) box->OnClick = [this](TObject* s) { OnCenterClick(s); };
}

void TPrintPageSetupDialog::BuildHeaderFooterPage() {
  tsHeaderFooter =
      PlaceCaptioned<TTabSheet>(this, pcPages, u"tsHeaderFooter", u"Header/Footer", {0, 0, 356, kSheetHeight});
  tsHeaderFooter->SetPageControl(pcPages);
  tsHeaderFooter->SetHelpContext(1620);
  PlaceCaptioned<TLabel>(this, tsHeaderFooter, u"lblHeaderText", u"&Header:", {12, 10, 60, 13});
  cbHeader = Place<TComboBox>(this, tsHeaderFooter, u"cbHeader", {12, 26, 330, 21});
  cbHeader->SetStyle(TComboBoxStyle::csDropDownList);
  cbHeader->OnChange = [this](TObject* s) { OnHeaderChange(s); };
  imgHeader = Place<TImage>(this, tsHeaderFooter, u"imgHeader", {12, 52, 330, kPreviewHeight});
  btnCustomHeader =
      PlaceCaptioned<TButton>(this, tsHeaderFooter, u"btnCustomHeader", u"&Custom Header...", {12, 114, 120, 25});
  PlaceCaptioned<TLabel>(this, tsHeaderFooter, u"lblFooterText", u"&Footer:", {12, 152, 60, 13});
  cbFooter = Place<TComboBox>(this, tsHeaderFooter, u"cbFooter", {12, 168, 330, 21});
  cbFooter->SetStyle(TComboBoxStyle::csDropDownList);
  cbFooter->OnChange = [this](TObject* s) { OnFooterChange(s); };
  imgFooter = Place<TImage>(this, tsHeaderFooter, u"imgFooter", {12, 194, 330, kPreviewHeight});
  btnCustomFooter =
      PlaceCaptioned<TButton>(this, tsHeaderFooter, u"btnCustomFooter", u"C&ustom Footer...", {12, 256, 120, 25});
  btnCustomHeader->OnClick = [this](TObject* s) { OnCustomHeaderClick(s); };
  btnCustomFooter->OnClick = [this](TObject* s) { OnCustomFooterClick(s); };
  // The previews lay their texts out in this edit, as the page producer does in its own.
  reConverter = Place<TRichEdit>(this, tsHeaderFooter, u"reConverter", {0, 0, 0, 0});
  reConverter->SetVisible(false);
  reConverter->SetWordWrap(true);
}

void TPrintPageSetupDialog::BuildDiagramPage() {
  tsDiagram = PlaceCaptioned<TTabSheet>(this, pcPages, u"tsDiagram", u"Diagram", {0, 0, 356, kSheetHeight});
  tsDiagram->SetPageControl(pcPages);
  tsDiagram->SetHelpContext(kHelpContext);
  auto* pagination = PlaceCaptioned<TGroupBox>(this, tsDiagram, u"gbPagination", u"Pagination ", {6, 4, 340, 130});
  // Poster and book mode share this group box and so exclude each other; the page order buttons
  // need their own box below to keep a separate choice.
  rbPosterMode = PlaceCaptioned<TRadioButton>(this, pagination, u"rbPosterMode", u"&Poster Mode", {14, 20, 120, 17});
  rbPosterMode->OnClick = [this](TObject* s) { OnPosterModeClick(s); };
  PlaceCaptioned<TLabel>(this, pagination, u"lblOverlap", u"&Overlap:", {34, 44, 60, 13});
  seOverlap = Place<TSpinEdit>(this, pagination, u"seOverlap", {98, 40, 70, 21});
  seOverlap->SetPrecision(2);
  seOverlap->SetIncrement(0.1);
  seOverlap->SetMin(0);
  seOverlap->SetMax(1000);
  lblOverlapUnit = PlaceCaptioned<TLabel>(this, pagination, u"lblOverlapUnit", u" in", {172, 44, 30, 13});
  rbBookMode = PlaceCaptioned<TRadioButton>(this, pagination, u"rbBookMode", u"&Book Mode", {14, 68, 120, 17});
  rbBookMode->OnClick = [this](TObject* s) { OnBookModeClick(s); };
  xbSwimLanes = PlaceCaptioned<TCheckBox>(this, pagination, u"xbSwimLanes", u"Print &swim lane headers on every page",
                                          {34, 88, 290, 17});
  xbPhases = PlaceCaptioned<TCheckBox>(this, pagination, u"xbPhases", u"Print phase &headers on every page",
                                       {34, 106, 290, 17});
  auto* order = PlaceCaptioned<TGroupBox>(this, tsDiagram, u"gbPageOrder", u"Page Order ", {6, 142, 340, 66});
  rbDownThenAcross =
      PlaceCaptioned<TRadioButton>(this, order, u"rbDownThenAcross", u"&Down, then across", {14, 20, 160, 17});
  rbAcrossThenDown =
      PlaceCaptioned<TRadioButton>(this, order, u"rbAcrossThenDown", u"&Across, then down", {14, 40, 160, 17});
}

void TPrintPageSetupDialog::BuildSheetPage() {
  tsSheet = PlaceCaptioned<TTabSheet>(this, pcPages, u"tsSheet", u"Sheet", {0, 0, 356, kSheetHeight});
  tsSheet->SetPageControl(pcPages);
  tsSheet->SetHelpContext(kHelpContext);
  xbColumnHeadings = PlaceCaptioned<TCheckBox>(this, tsSheet, u"xbColumnHeadings", u"Print &column headings each page",
                                               {12, 14, 300, 17});
}

// The page setup's lengths count in twips, 1440 to the inch, so 2160 becomes 1.5 when the unit is
// inches. The result depends on m_unit, which Setup must have chosen first.
double TPrintPageSetupDialog::ToUnit(double twips) const {
  return CUnitConvert(CUnitConvert::Twips).BaseToUnit(twips, m_unit);
}
double TPrintPageSetupDialog::ToTwips(double value) const {
  return CUnitConvert(CUnitConvert::Twips).UnitToBase(value, m_unit);
}

namespace {

// The unit's short name, copied while the converter that holds it lives.
std::u16string UnitShortName(CUnitConvert::CMeasurementUnits unit) {
  const CUnitConvert units(CUnitConvert::Twips);
  const char16_t* name = units.GetShortName(unit);
  return name ? name : u"";
}

}  // namespace

// Loads the dialog from the view's document. The page setup object is kept by pointer until OK, so
// it must outlive the dialog. Without a view, a document or a page setup, m_setup stays null,
// nothing is loaded, and OnOkClick does nothing.
void TPrintPageSetupDialog::Setup(TBaseView* view) {
  m_setup = view && view->GetDocument() ? view->GetDocument()->GetPageSetup() : nullptr;
  if (!m_setup) return;
  // Needed before FillHeaderFooters, which offers this title as the value of the "tool" field.
  m_viewTitle = GetOpenViewTitle(*view);
  pcPages->SetActivePage(tsPage);
  IRegistryService* settings = Settings();
  const int unit = settings ? ReadSettingInt(settings, kDisplayKey, u"DisplayUnits", 0) : 0;
  // The stored number is checked before the cast, so that a value outside the enumeration falls
  // back to inches instead of reaching the converter.
  m_unit = unit >= 0 && unit <= CUnitConvert::Picas ? static_cast<CUnitConvert::CMeasurementUnits>(unit)
                                                    : CUnitConvert::Inches;
  const std::u16string unitName = UnitShortName(m_unit);
  for (TLabel* label : lblUnits) label->SetCaption(u" " + unitName);
  lblOverlapUnit->SetCaption(lblUnits[mLeft]->Caption());
  (m_setup->GetOrientation() != 0 ? rbLandscape : rbPortrait)->SetChecked(true);
  seNormalSize->SetValue(m_setup->GetAdjustSize());
  seFitWide->SetValue(m_setup->GetFitWide());
  seFitTall->SetValue(m_setup->GetFitTall());
  const bool fit = m_setup->GetScaling() != 0;
  (fit ? rbFit : rbAdjust)->SetChecked(true);
  // The boxes are enabled here by hand, so their state is right even if checking the button raised
  // no click.
  seNormalSize->SetEnabled(!fit);
  seFitWide->SetEnabled(fit);
  seFitTall->SetEnabled(fit);
  // Must come before the margins are loaded: it ends in OnPaperSizeChange, which may set a pair of
  // margins to their minimum. The values of the document, loaded further down, then replace those.
  FillPaperSizes(m_setup->GetPaperSize());
  const std::vector<std::u16string>& styles = view->GetPrintStyles();
  for (const std::u16string& style : styles) cbStyle->Items().Add(style);
  const auto style = std::find(styles.begin(), styles.end(), std::u16string(m_setup->GetLayoutStyle()));
  // No styles leaves nothing selected; a stored style that the view no longer offers selects the
  // first one.
  cbStyle->SetItemIndex(styles.empty() ? -1 : style == styles.end() ? 0 : int(style - styles.begin()));
  lblStyle->SetVisible(!styles.empty());
  cbStyle->SetVisible(!styles.empty());
  xbHorizontally->SetChecked(m_setup->GetCentering() & CPageSetup::cenHorizontally);
  xbVertically->SetChecked(m_setup->GetCentering() & CPageSetup::cenVertically);
  // Reads each margin through its getter in kMargins and converts it from twips to the display
  // unit.
  for (int i = 0; i < kMarginCount; ++i) seMargins[i]->SetValue(ToUnit((m_setup->*kMargins[i].get)()));
  PRINTERMETRICS strips{};
  if (GetPrinterMargins(strips)) {
    // The strips must stand in the order of the first four EMargin values, as the loop below uses
    // one index for both.
    const int sides[] = {strips.nLeftStrip, strips.nRightStrip, strips.nTopStrip, strips.nBottomStrip};
    // Rounded up to two decimals, the precision of the edits, so that the minimum never falls
    // short of the strip. A strip of 240 twips is 0.1667 inches and gives 0.17; a strip of nothing
    // gives 0.01.
    for (int i = 0; i < 4; ++i) seMargins[i]->SetMin(std::max(0.01, std::ceil(ToUnit(sides[i]) * 100) / 100));
    // A header margin smaller than the top strip would put the header where the printer cannot
    // print, and likewise the footer at the bottom.
    seMargins[mHeader]->SetMin(seMargins[mTop]->Min());
    seMargins[mFooter]->SetMin(seMargins[mBottom]->Min());
  }
  UpdateMarginLimits();
  DrawMarginPicture();
  FillHeaderFooters();
  // A view asks for the Diagram and Sheet tabs by implementing IPageSetupPages; the others get the
  // default choice.
  const auto* asks = dynamic_cast<const IPageSetupPages*>(view);
  LoadDiagramAndSheet(asks ? asks->GetPageSetupPages() : PageSetupPages{});
}

// The controls are filled even when their tab is hidden, because WriteDiagramAndSheet stores them
// on OK regardless of the tabs. Hidden controls therefore have to hold the document's own values.
void TPrintPageSetupDialog::LoadDiagramAndSheet(const PageSetupPages& pages) {
  tsDiagram->SetTabVisible(pages.diagram);
  tsSheet->SetTabVisible(pages.sheet);
  seOverlap->SetValue(ToUnit(m_setup->GetOverlap()));
  xbSwimLanes->SetChecked(m_setup->GetSwimLanes());
  xbPhases->SetChecked(m_setup->GetPhases());
  // A mode other than poster counts as book mode. The click handler is called directly so that the
  // boxes of the unused mode are disabled whether or not checking the button raises a click.
  if (m_setup->GetPageMode() != CPageSetup::pmPoster) {
    rbBookMode->SetChecked(true);
    OnBookModeClick(rbBookMode);
  } else {
    rbPosterMode->SetChecked(true);
    OnPosterModeClick(rbPosterMode);
  }
  (m_setup->GetPageOrder() != CPageSetup::pgoDownThenAcross ? rbAcrossThenDown : rbDownThenAcross)->SetChecked(true);
  xbColumnHeadings->SetChecked(m_setup->GetColumnHeadings());
}

// Only the options of the chosen mode are stored; the other mode's keep their values in the page
// setup, so an overlap survives a change to book mode. Called between BeginUpdate and EndUpdate of
// OnOkClick.
void TPrintPageSetupDialog::WriteDiagramAndSheet() {
  if (rbPosterMode->Checked()) {
    m_setup->SetPageMode(CPageSetup::pmPoster);
    m_setup->SetOverlap(ToTwips(seOverlap->Value()));
  } else {
    m_setup->SetPageMode(CPageSetup::pmBook);
    m_setup->SetSwimLanes(xbSwimLanes->Checked());
    m_setup->SetPhases(xbPhases->Checked());
  }
  m_setup->SetPageOrder(rbDownThenAcross->Checked() ? CPageSetup::pgoDownThenAcross : CPageSetup::pgoAcrossThenDown);
  m_setup->SetColumnHeadings(xbColumnHeadings->Checked());
}

void TPrintPageSetupDialog::OnPosterModeClick(TObject*) {
  seOverlap->SetEnabled(true);
  xbSwimLanes->SetEnabled(false);
  xbPhases->SetEnabled(false);
}

void TPrintPageSetupDialog::OnBookModeClick(TObject*) {
  seOverlap->SetEnabled(false);
  xbSwimLanes->SetEnabled(true);
  xbPhases->SetEnabled(true);
}

// Reads the printer's papers afresh and selects the one with the given id. The list box and
// m_papers must keep the same order and length, since SelectedPaper uses the box's index for the
// vector.
void TPrintPageSetupDialog::FillPaperSizes(int paperId) {
  GetPrinterPapers(m_papers, EPaperRefresh::kRefresh);
  // Taken out before the box is filled; removing entries afterwards would shift the indexes apart.
  m_papers.erase(
      std::remove_if(m_papers.begin(), m_papers.end(), [](const auto& p) { return p.strName == u"Custom Size"; }),
      m_papers.end());
  cbPaperSize->Items().Clear();
  for (const CPrinterPaperInfo& paper : m_papers) cbPaperSize->Items().Add(paper.strName);
  auto index = [&](int id) {
    auto found = std::find_if(m_papers.begin(), m_papers.end(), [&](const auto& p) { return p.nPaperId == id; });
    return found == m_papers.end() ? -1 : int(found - m_papers.begin());
  };
  const int chosen = index(paperId);
  // A paper the printer does not have falls back to the one with id 1; if that is missing too, the
  // index is -1 and SelectedPaper returns null.
  cbPaperSize->SetItemIndex(chosen >= 0 ? chosen : index(1));
  // Called by hand so that the dimensions label and the margins follow a choice made in code.
  OnPaperSizeChange(cbPaperSize);
}

// The pointer leads into m_papers and is valid only until FillPaperSizes fills that list again.
const CPrinterPaperInfo* TPrintPageSetupDialog::SelectedPaper() const {
  const int index = cbPaperSize->ItemIndex();
  return index >= 0 && index < static_cast<int>(m_papers.size()) ? &m_papers[index] : nullptr;
}

void TPrintPageSetupDialog::OnPaperSizeChange(TObject*) {
  const CPrinterPaperInfo* paper = SelectedPaper();
  if (!paper) return;
  const double width = ToUnit(paper->nWidth), height = ToUnit(paper->nHeight), reserve = ToUnit(kPaperReserveTwips);
  auto resetPair = [&](EMargin a, EMargin b, double size) {
    // The pair stays as it is while the paper leaves more than the reserve between the margins.
    // Margins of 4 and 4.5 on paper 8.5 wide leave nothing, so both go to their minimum; both
    // change, not just one, so that the page stays balanced.
    if (size - reserve > seMargins[a]->Value() + seMargins[b]->Value()) return;
    seMargins[a]->SetValue(seMargins[a]->Min());
    seMargins[b]->SetValue(seMargins[b]->Min());
  };
  resetPair(mLeft, mRight, width);
  resetPair(mTop, mBottom, height);
  const std::u16string suffix = u" " + UnitShortName(m_unit);
  lblPageDimensions->SetCaption(groundwork::DoubleToStr(Round(width, -2), groundwork::eUserFormat) + suffix + u" x " +
                                groundwork::DoubleToStr(Round(height, -2), groundwork::eUserFormat) + suffix);
}

// Each side's maximum depends on the value of the opposite side, so all limits are worked out
// again after any margin is left. With paper 8.5 wide and a right margin of 1, the left one may
// reach 7.5 less the reserve.
void TPrintPageSetupDialog::UpdateMarginLimits() {
  const CPrinterPaperInfo* paper = SelectedPaper();
  if (!paper) return;
  const double width = ToUnit(paper->nWidth), height = ToUnit(paper->nHeight), reserve = ToUnit(kPaperReserveTwips);
  // 1.44 twips are a thousandth of an inch. The slack lets a header margin equal to the top
  // margin, or a footer margin equal to the bottom one, stand despite small differences from unit
  // conversion.
  const double tolerance = ToUnit(1.44);
  auto value = [&](EMargin m) { return seMargins[m]->Value(); };
  seMargins[mLeft]->SetMax(width - value(mRight) - reserve);
  seMargins[mRight]->SetMax(width - value(mLeft) - reserve);
  seMargins[mTop]->SetMax(height - value(mBottom) - reserve);
  seMargins[mBottom]->SetMax(height - value(mTop) - reserve);
  seMargins[mHeader]->SetMax(value(mTop) + tolerance);
  seMargins[mFooter]->SetMax(value(mBottom) + tolerance);
}

// Runs on leaving the edit rather than on each change, so the limits of the other edits do not
// move while a number is being typed.
void TPrintPageSetupDialog::OnMarginExit(EMargin) { UpdateMarginLimits(); }

void TPrintPageSetupDialog::OnMarginEnter(EMargin margin) {
  m_shownMargin = margin;
  DrawMarginPicture();
}

void TPrintPageSetupDialog::OnCenterClick(TObject*) { DrawMarginPicture(); }

MarginPictureLayout TPrintPageSetupDialog::CurrentMarginLayout() const {
  const CPrinterPaperInfo* paper = SelectedPaper();
  if (!paper || !imgMargins) return {};
  double margins[kMarginCount];
  for (int i = 0; i < kMarginCount; ++i) margins[i] = seMargins[i]->Value();
  double width = ToUnit(paper->nWidth), height = ToUnit(paper->nHeight);
  // The paper list gives the upright size, so landscape swaps the sides while the margins keep
  // their names.
  if (rbLandscape->Checked()) std::swap(width, height);
  return LayoutMarginPicture(imgMargins->Width(), imgMargins->Height(), width, height, margins);
}

void TPrintPageSetupDialog::DrawMarginPicture() {
  if (!imgMargins) return;  // an edit changed while the form is being built
  TBitmap picture;
  picture.SetSize(imgMargins->Width(), imgMargins->Height());
  TCanvas& canvas = picture.Canvas();
  canvas.Brush().SetColor(kOutsideColour);
  canvas.FillRect({0, 0, picture.Width(), picture.Height()});
  const MarginPictureLayout layout = CurrentMarginLayout();
  // Without a selected paper or room for it the layout has no page, and the image shows just the
  // background.
  if (layout.page.Width() > 0 && layout.page.Height() > 0) {
    const int centring = (xbHorizontally->Checked() ? CPageSetup::cenHorizontally : 0) |
                         (xbVertically->Checked() ? CPageSetup::cenVertically : 0);
    DrawPaper(canvas, layout.page);
    DrawTextBlock(canvas, layout, centring);
    for (int i = 0; i < kMarginCount; ++i) DrawMarginLine(canvas, layout, static_cast<EMargin>(i), EMark::kDotted);
    // Drawn last, over its own dotted line and the others, so that the edited margin stays visible
    // where lines coincide.
    DrawMarginLine(canvas, layout, m_shownMargin, EMark::kShown);
  }
  imgMargins->Picture().SetGraphic(&picture);
}

void TPrintPageSetupDialog::OnHeaderChange(TObject*) {
  const int index = cbHeader->ItemIndex();
  // With nothing selected the preview shows an empty band instead of indexing the list with -1.
  DrawPreview(*imgHeader, index >= 0 ? m_headers[index] : std::u16string(), EBand::kHeader);
}

void TPrintPageSetupDialog::OnCustomHeaderClick(TObject*) { EditCustom(EBand::kHeader); }

void TPrintPageSetupDialog::OnCustomFooterClick(TObject*) { EditCustom(EBand::kFooter); }

// Edits the selected text in its own dialog. A changed preset, or no selection, gives a new custom
// entry at the end of the list; a changed custom entry is replaced in place, so presets are never
// overwritten. The result is stored in the settings here, and cancelling the page setup dialog
// afterwards does not take it back.
void TPrintPageSetupDialog::EditCustom(EBand band) {
  const bool header = band == EBand::kHeader;
  std::vector<std::u16string>& list = header ? m_headers : m_footers;
  TComboBox& box = header ? *cbHeader : *cbFooter;
  // The first `presets` entries of the list are presets and the rest customs, in the order of
  // their settings names.
  const std::size_t presets = header ? m_headerPresets : m_footerPresets;
  const int index = box.ItemIndex();
  const std::u16string before = index >= 0 ? list[static_cast<std::size_t>(index)] : kEmptyHeaderFooter;
  THeaderFooterDialog editor(this);
  editor.SetCaption(LoadLvString(header ? IDS_HEADER_CAPTION : IDS_FOOTER_CAPTION));
  editor.SetText(before);
  if (editor.ShowModal() != mrOk) return;
  const std::u16string text = editor.GetText();
  if (text != before) {
    const char16_t* key = header ? kCustomHeadersKey : kCustomFootersKey;
    IRegistryService* settings = Settings();
    std::size_t number = 0;  // the custom's place among the customs, from 1
    if (index < 0 || static_cast<std::size_t>(index) < presets) {
      list.push_back(text);
      // Counts what is stored now: with two customs in the settings the new one is number 3 and is
      // stored as CH3 or CF3.
      number = settings ? ValuesUnder(*settings, key).size() + 1 : 0;
    } else {
      list[static_cast<std::size_t>(index)] = text;
      // With 2 presets, the entry at index 3 is the second custom: 3 - 2 + 1 = 2, so CH2 or CF2 is
      // written over.
      number = static_cast<std::size_t>(index) - presets + 1;
    }
    // The box is filled again because its items are expanded copies of the list, which has just
    // changed.
    SelectText(box, list, text);
    const std::u16string name = (header ? u"CH" : u"CF") + platform::FromUtf8(std::to_string(number));
    if (settings) settings->SetString(key, name.c_str(), text.c_str());
  }
  if (header)
    OnHeaderChange(cbHeader);
  else
    OnFooterChange(cbFooter);
}

void TPrintPageSetupDialog::OnFooterChange(TObject*) {
  const int index = cbFooter->ItemIndex();
  DrawPreview(*imgFooter, index >= 0 ? m_footers[index] : std::u16string(), EBand::kFooter);
}

// The page's top edge (or bottom edge), running on out of the picture, and the text laid
// out in a band across it as the page producer lays out a printed band.
void TPrintPageSetupDialog::DrawPreview(TImage& image, const std::u16string& text, EBand band) {
  const int width = image.Width(), height = image.Height();
  TBitmap picture;
  picture.SetSize(width, height);
  TCanvas& canvas = picture.Canvas();
  canvas.Brush().SetColor(kOutsideColour);
  canvas.FillRect({0, 0, width, height});
  const bool header = band == EBand::kHeader;
  // The sheet runs 2 pixels past the picture at the edge away from the band, so its outline there
  // is cut off and the paper seems to go on.
  const TRect page = header ? TRect{4, 4, width - 4, height + 2} : TRect{4, -2, width - 4, height - 4};
  DrawPaper(canvas, page);
  // In a picture 56 high the header's text starts at 4 + 8 = 12, and the footer's at 52 - 8 - 32 =
  // 12, so both have the same 32 pixels for text.
  const int top = header ? page.Top + kPreviewInset : page.Bottom - kPreviewInset - kPreviewTextHeight;
  gfx::Surface& surface = canvas.Handle()->GetSurface();
  const gfx::DeviceInfo& info = surface.Info();
  // The band is placed in twips: 32 pixels at 96 dpi are 480. The product is taken in 64 bits so
  // that it cannot overflow, and a dpi of zero counts as 1 to avoid a division by zero.
  auto twips = [](int pixels, int dpi) { return static_cast<int>(std::int64_t(pixels) * 1440 / std::max(1, dpi)); };
  RenderHeaderFooterBand(*reConverter, text, m_samples, surface, twips(page.Left + kPreviewInset, info.dpiX),
                         twips(top, info.dpiY), twips(page.Width() - 2 * kPreviewInset, info.dpiX),
                         twips(kPreviewTextHeight, info.dpiY));
  image.Picture().SetGraphic(&picture);
}

// Gathers the texts to choose from, presets first and then customs, and the sample values for the
// fields. The order inside matters: m_samples must be complete before SelectText expands the
// entries with it and the change handlers draw the previews.
void TPrintPageSetupDialog::FillHeaderFooters() {
  m_headers.clear();
  m_footers.clear();
  if (IRegistryService* settings = Settings()) {
    m_headers = ValuesUnder(*settings, kPresetsKey);
    m_footers = m_headers;
    if (m_headers.empty()) {
      m_headers.assign(std::begin(kBuiltInHeaders), std::end(kBuiltInHeaders));
      m_footers.assign(std::begin(kBuiltInFooters), std::end(kBuiltInFooters));
    }
    // Counted before the customs are added; EditCustom tells presets from customs by this number.
    m_headerPresets = m_headers.size();
    m_footerPresets = m_footers.size();
    for (const std::u16string& text : ValuesUnder(*settings, kCustomHeadersKey)) m_headers.push_back(text);
    for (const std::u16string& text : ValuesUnder(*settings, kCustomFootersKey)) m_footers.push_back(text);
  }
  // Without the settings the dialog still offers the empty header and footer.
  if (m_headers.empty()) m_headers.push_back(kEmptyHeaderFooter);
  if (m_footers.empty()) m_footers.push_back(kEmptyHeaderFooter);
  // The empty entry added without settings counts as a preset, so that editing it adds a custom
  // text and leaves the empty choice in the list.
  m_headerPresets = std::max<std::size_t>(m_headerPresets, 1);
  m_footerPresets = std::max<std::size_t>(m_footerPresets, 1);
  auto* session = servicehub::FindService<ISessionService>(servicehub::kSessionServiceGuid);
  // Each entry is a field name, an equals sign and the value that replaces the field. The preview
  // has no real pages, so it shows page 1 of 1; without a session or its names, the project and
  // user name are empty.
  m_samples = {u"l=",
               u"c=,",
               u"r=,",
               u"page=1",
               u"pages=1",
               u"project=" + std::u16string(session && session->GetProject() ? session->GetProject() : u""),
               u"tool=" + m_viewTitle,
               u"name=" + std::u16string(session && session->GetName() ? session->GetName() : u""),
               u"date=" + Now(FormatDate, u"dddddd"),
               u"time=" + Now(FormatTime, u"")};
  SelectText(*cbHeader, m_headers, m_setup->GetHeader());
  SelectText(*cbFooter, m_footers, m_setup->GetFooter());
  OnHeaderChange(cbHeader);
  OnFooterChange(cbFooter);
}

// Fills the box with one item per list entry, in order, so the box's index can be used for the
// list. It then selects the entry equal to the text, or the empty header/footer if there is none.
void TPrintPageSetupDialog::SelectText(TComboBox& box, const std::vector<std::u16string>& list,
                                       const std::u16string& text) {
  box.Items().Clear();
  for (const std::u16string& entry : list) {
    std::u16string shown = ExpandHeaderFooterSample(entry, m_samples);
    // An item has a single line: a line feed becomes a blank and a carriage return is dropped, so
    // "a\r\nb" shows as "a b".
    std::replace(shown.begin(), shown.end(), u'\n', u' ');
    shown.erase(std::remove(shown.begin(), shown.end(), u'\r'), shown.end());
    box.Items().Add(shown);
  }
  // Compares the raw texts with their field codes, not the expanded items, as two different texts
  // may look alike once expanded.
  auto found = std::find(list.begin(), list.end(), text);
  if (found == list.end()) found = std::find(list.begin(), list.end(), std::u16string(kEmptyHeaderFooter));
  box.SetItemIndex(found == list.end() ? -1 : int(found - list.begin()));
}

void TPrintPageSetupDialog::OnAdjustClick(TObject*) {
  seNormalSize->SetEnabled(true);
  seFitWide->SetEnabled(false);
  seFitTall->SetEnabled(false);
  // Setting the focus on a control that cannot take it raises an error in the VCL, and this
  // handler can run while the form is not yet shown.
  if (seNormalSize->CanFocus()) seNormalSize->SetFocus();
}

void TPrintPageSetupDialog::OnFitClick(TObject*) {
  seNormalSize->SetEnabled(false);
  seFitWide->SetEnabled(true);
  seFitTall->SetEnabled(true);
  if (seFitWide->CanFocus()) seFitWide->SetFocus();
}

// Writes all controls into the document's page setup. BeginUpdate and EndUpdate enclose the whole
// run of setters, so a new setting belongs between them. The modal result comes last and closes
// the dialog.
void TPrintPageSetupDialog::OnOkClick(TObject*) {
  if (!m_setup) return;
  m_setup->BeginUpdate();
  m_setup->SetOrientation(rbPortrait->Checked() ? CPageSetup::orPortrait : CPageSetup::orLandscape);
  // Only the chosen way of scaling is stored with its numbers; those of the other way keep their
  // earlier values in the page setup.
  if (rbAdjust->Checked()) {
    m_setup->SetScaling(CPageSetup::scAdjust);
    m_setup->SetAdjustSize(static_cast<LONG>(seNormalSize->Value()));
  } else {
    m_setup->SetScaling(CPageSetup::scFit);
    m_setup->SetFitWide(static_cast<LONG>(seFitWide->Value()));
    m_setup->SetFitTall(static_cast<LONG>(seFitTall->Value()));
  }
  // With no paper selected, the page setup keeps the paper it has.
  if (const CPrinterPaperInfo* paper = SelectedPaper()) m_setup->SetPaperSize(paper->nPaperId);
  // The list is visible only for a view with print styles, so for other views the stored style is
  // left alone.
  if (cbStyle->Visible() && cbStyle->ItemIndex() >= 0)
    m_setup->SetLayoutStyle(cbStyle->Items().Strings(cbStyle->ItemIndex()).c_str());
  const int centring = (xbHorizontally->Checked() ? CPageSetup::cenHorizontally : 0) |
                       (xbVertically->Checked() ? CPageSetup::cenVertically : 0);
  m_setup->SetCentering(static_cast<CPageSetup::CCentering>(centring));
  // Reads through ToTwips, so m_unit must still be the unit in which Setup loaded the edits.
  for (int i = 0; i < kMarginCount; ++i) (m_setup->*kMargins[i].set)(ToTwips(seMargins[i]->Value()));
  const int header = cbHeader->ItemIndex(), footer = cbFooter->ItemIndex();
  // The raw text with its field codes is stored, taken from the list by index, not the expanded
  // sample that the box shows.
  m_setup->SetHeader(header >= 0 ? m_headers[header].c_str() : kEmptyHeaderFooter);
  m_setup->SetFooter(footer >= 0 ? m_footers[footer].c_str() : kEmptyHeaderFooter);
  WriteDiagramAndSheet();
  m_setup->EndUpdate();
  SetModalResult(mrOk);
}

// Lets a help request through only when help is available, by the flag that also shows or hides
// the Help button.
bool TPrintPageSetupDialog::CancelHelp(WORD, std::intptr_t, bool& callHelp) {
  callHelp = m_helpAvailable;
  return !m_helpAvailable;
}
