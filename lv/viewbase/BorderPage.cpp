/*
 * Lets the user choose a border's colour, line style, width and sides, with a small preview that
 * can itself be clicked. The host fills the page through the setters and reads it back through the
 * getters. m_sides holds the four side values, while the side buttons show them and drive the
 * drawing. Changes of side, colour and style meet in OnBorderChange, which redraws, takes over the
 * value of the button that sent it and brings the None and Box buttons into line. Having no line
 * is expressed as the colour clNoColor, not as an entry of the style list.
 */
#include "lv/viewbase/BorderPage.h"

#include <string>

#include "lv/diagram/Drawcombobox.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Graphics.h"

using namespace vcl;

namespace {

// The width items in their order, each with a sample picture drawn here.
constexpr int kWidths[] = {5, 10, 15, 20, 30, 40, 50, 60, 80, 100, 140};
// The rectangles in kSideGeometry are laid out for this size, so the two must change together.
constexpr int kPreviewWidth = 70, kPreviewHeight = 65;

// The bar of each side inside the preview, and the rectangle a click toggles it in.
struct TSideGeometry {
  // Filled with the border colour when the side is on; its thickness is fixed, whatever width is
  // chosen.
  TRect bar;
  // Wider than the bar, to be easy to hit. Neighbouring areas overlap at the corners: (12, 12)
  // lies in both the top and the left one.
  TRect hot;
};
// clang-format off
constexpr TSideGeometry kSideGeometry[] = {
    /* top */    {{10, 10, 60, 11}, {10, 5, 60, 15}},
    /* bottom */ {{10, 54, 60, 55}, {10, 50, 60, 60}},
    /* left */   {{10, 10, 11, 55}, {5, 10, 15, 55}},
    /* right */  {{60, 10, 61, 55}, {55, 10, 65, 55}},
};
// clang-format on

// A sample of the line width: a black bar on white, as thick as the width in pixels.
std::unique_ptr<TBitmap> DrawWidthSample(int width) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(32, 16);
  TCanvas& canvas = bitmap->Canvas();
  canvas.Brush().SetColor(clWhite);
  canvas.FillRect({0, 0, 32, 16});
  // Truncated, but at least one pixel so that thin widths stay visible: 5 gives 1, and 140 gives
  // 9, drawn from row 4 up to row 13.
  const int thickness = std::max(1, static_cast<int>(width * 0.06666));
  canvas.Brush().SetColor(clBlack);
  canvas.FillRect({2, 8 - thickness / 2, 30, 8 - thickness / 2 + thickness});
  return bitmap;
}

// A group of its own together with AllowAllUp makes the button an independent toggle; buttons
// sharing a group would release one another.
TSpeedButton* MakeSideButton(TComponent* owner, TWinControl* parent, const char16_t* name, const char16_t* caption,
                             int left, int top, int group) {
  auto* button = new TSpeedButton(owner);
  button->SetName(name);
  button->SetParent(parent);
  button->SetBounds(left, top, 23, 20);
  button->SetCaption(caption);
  button->SetGroupIndex(group);
  button->SetAllowAllUp(true);
  return button;
}

TLabel* MakeLabel(TComponent* owner, TWinControl* parent, const char16_t* caption, int left, int top) {
  auto* label = new TLabel(owner);
  label->SetParent(parent);
  label->SetCaption(caption);
  label->SetBounds(left, top, 40, 13);
  return label;
}

}  // namespace

// SetBorders comes last because it presses the side buttons and redraws the preview, which needs
// the controls of both build steps.
TBorderPage::TBorderPage(TComponent* owner) : TFrame(owner) {
  SetName(u"BorderPage");
  SetBounds(0, 0, kWidth, kHeight);
  BuildColorAndLine();
  BuildSides();
  SetBorders(0, 0, 0, 0);
}

TBorderPage::~TBorderPage() = default;

void TBorderPage::BuildColorAndLine() {
  // The host colour is read through the lambda when it is needed, so later SetBorderColor calls
  // are seen. A colour change passes cbColor as the sender, which matches no side button and so
  // leaves m_sides alone.
  const TColorDropDown drop = MakeColorDropDown(
      this, this, ENoLineItem::kWith, [this] { return m_hostColor; }, [this] { OnBorderChange(cbColor); });
  cbColor = drop.combo, pmColor = drop.menu, tbiNoLine = drop.noLine, tbiColorPalette = drop.palette;
  tbiColorMoreColors = drop.moreColors, dlgOfficeColor = drop.dialog;
  cbColor->SetBounds(8, 8, 120, 22);
  cbColor->SetSelectedColor(clBlack);
  cbColor->SetNoneCaption(u"No Line");
  lblType = MakeLabel(this, this, u"&Type:", 8, 38);
  cbStyle = new TLineStyleComboBox(this);
  cbStyle->SetName(u"cbStyle");
  cbStyle->SetParent(this);
  cbStyle->SetBounds(48, 35, 80, 22);
  cbStyle->SetMaxLineStyle(psDot);
  cbStyle->SetShowOutline(false);
  cbStyle->BuildList();
  cbStyle->SetLineStyle(psSolid);
  cbStyle->OnChange = [this](TObject* sender) { OnBorderChange(sender); };
  lblType->SetFocusControl(cbStyle);
  lblSize = MakeLabel(this, this, u"&Size:", 8, 65);
  cbWidth = new TComboBox(this);
  cbWidth->SetName(u"cbWidth");
  cbWidth->SetParent(this);
  cbWidth->SetBounds(48, 62, 80, 22);
  cbWidth->SetStyle(csOwnerDrawFixed);
  // The list gets only a raw pointer to each picture, so m_widthPictures must keep the bitmaps for
  // as long as the combo box uses them. The item text is the plain number, which SetBorderWidth
  // looks up and GetBorderWidth parses.
  for (int width : kWidths) {
    m_widthPictures.push_back(DrawWidthSample(width));
    cbWidth->AddItem(platform::FromUtf8(std::to_string(width)), m_widthPictures.back().get());
  }
  cbWidth->SetItemIndex(0);
}

void TBorderPage::BuildSides() {
  pnlPreview = new TPanel(this);
  pnlPreview->SetName(u"pnlPreview");
  pnlPreview->SetParent(this);
  pnlPreview->SetBounds(200, 4, kPreviewWidth + 4, kPreviewHeight + 4);
  pnlPreview->SetColor(clWhite);
  pnlPreview->SetCaption(u"");
  // Never shown: it holds the empty background that DrawPreview copies before drawing the bars.
  imgOriginal = new TImage(this);
  imgOriginal->SetName(u"imgOriginal");
  imgOriginal->SetParent(pnlPreview);
  imgOriginal->SetVisible(false);
  imgOriginal->Picture().Bitmap().SetSize(kPreviewWidth, kPreviewHeight);
  TCanvas& background = imgOriginal->Picture().Bitmap().Canvas();
  background.Brush().SetColor(clWhite);
  background.FillRect({0, 0, kPreviewWidth, kPreviewHeight});
  background.Brush().SetColor(clSilver);
  background.FillRect({20, 20, 50, 45});  // the text the border surrounds
  imgPreview = new TImage(this);
  imgPreview->SetName(u"imgPreview");
  imgPreview->SetParent(pnlPreview);
  // Mouse positions arrive relative to this image, so they compare directly with kSideGeometry in
  // spite of the offset of 2 inside the panel.
  imgPreview->SetBounds(2, 2, kPreviewWidth, kPreviewHeight);
  imgPreview->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    OnPreviewMouseDown(s, b, sh, x, y);
  };
  btnTop = MakeSideButton(this, this, u"btnTop", u"T", 170, 4, 1);
  btnBottom = MakeSideButton(this, this, u"btnBottom", u"B", 170, 26, 2);
  btnLeft = MakeSideButton(this, this, u"btnLeft", u"L", 170, 48, 3);
  btnRight = MakeSideButton(this, this, u"btnRight", u"R", 170, 70, 4);
  btnNone = MakeSideButton(this, this, u"btnNone", u"None", 290, 8, 5);
  btnOutside = MakeSideButton(this, this, u"btnOutside", u"Box", 290, 34, 6);
  btnNone->SetWidth(50), btnOutside->SetWidth(50);
  // The four sides share one handler, which tells them apart by the sender.
  for (TSpeedButton* side : {btnTop, btnBottom, btnLeft, btnRight})
    side->OnClick = [this](TObject* sender) { OnBorderChange(sender); };
  btnNone->OnClick = [this](TObject* sender) { OnNoBorderClick(sender); };
  btnOutside->OnClick = [this](TObject* sender) { OnOutsideBorderClick(sender); };
}

// The array has the order top, bottom, left, right, the same in which SetBorders fills m_sides and
// kSideGeometry lists its entries; one index serves all three.
TSpeedButton* TBorderPage::SideButton(ESide side) const {
  const std::array<TSpeedButton*, 4> buttons{btnTop, btnBottom, btnLeft, btnRight};
  return buttons[side];
}

// Also remembers the colour as the host's, which the colour drop-down asks for.
void TBorderPage::SetBorderColor(TColor color) {
  m_hostColor = color;
  cbColor->SetSelectedColor(color);
  DrawPreview();
}

// A width that is not in the list, such as 25, leaves nothing selected, and GetBorderWidth then
// returns 0.
void TBorderPage::SetBorderWidth(int width) {
  cbWidth->SetItemIndex(cbWidth->Items().IndexOf(platform::FromUtf8(std::to_string(width))));
}

void TBorderPage::SetBorderStyle(int penStyle) {
  cbStyle->SetLineStyle(static_cast<TPenStyle>(penStyle));
  // A real style leaves the colour as it is. For a border without a line, call this after
  // SetBorderColor, since a colour set later would bring the line back.
  if (penStyle == kNoLineStyle) cbColor->SetSelectedColor(clNoColor);
  DrawPreview();
}

// Only the value 1 presses a button, but other values are kept as given: a 2 shows as off and
// still comes back from GetBorders until that side is toggled.
void TBorderPage::SetBorders(int top, int bottom, int left, int right) {
  m_sides = {top, bottom, left, right};
  for (ESide side : {kTop, kBottom, kLeft, kRight}) SideButton(side)->SetDown(m_sides[side] == 1);
  // The page itself is the sender, so no side value is overwritten from its button.
  OnBorderChange(this);
}

int TBorderPage::GetBorderWidth() const {
  const int index = cbWidth->ItemIndex();
  return index < 0 ? 0 : std::stoi(platform::ToUtf8(cbWidth->Items().Strings(index)));
}

// The missing colour outweighs the selected line style, mirroring SetBorderStyle.
int TBorderPage::GetBorderStyle() const {
  return cbColor->SelectedColor() == clNoColor ? kNoLineStyle : static_cast<int>(cbStyle->LineStyle());
}

void TBorderPage::GetBorders(int& top, int& bottom, int& left, int& right) const {
  top = m_sides[kTop], bottom = m_sides[kBottom], left = m_sides[kLeft], right = m_sides[kRight];
}

void TBorderPage::DrawPreview() {
  TBitmap& picture = imgPreview->Picture().Bitmap();
  // Starting from the clean background removes the bars of sides that have been switched off.
  picture.Assign(imgOriginal->Picture().Bitmap());
  const bool none = cbColor->SelectedColor() == clNoColor;
  for (TControl* control : std::initializer_list<TControl*>{lblSize, cbWidth, lblType, cbStyle})
    EnableControlTree(control, !none, true);
  // The side buttons and m_sides keep their state, so picking a colour again brings the same bars
  // back.
  if (none) return;
  TCanvas& canvas = picture.Canvas();
  canvas.Brush().SetColor(cbColor->SelectedColor());
  for (ESide side : {kTop, kBottom, kLeft, kRight})
    if (SideButton(side)->Down()) canvas.FillRect(kSideGeometry[side].bar);
  imgPreview->Invalidate();
}

// Drawing can come first because it reads the buttons, not m_sides. Only the sending button's side
// is updated, to 1 or 0.
void TBorderPage::OnBorderChange(TObject* sender) {
  DrawPreview();
  for (ESide side : {kTop, kBottom, kLeft, kRight})
    if (sender == SideButton(side)) m_sides[side] = SideButton(side)->Down() ? 1 : 0;
  const bool all = std::all_of(m_sides.begin(), m_sides.end(), [](int v) { return v == 1; });
  const bool none = std::all_of(m_sides.begin(), m_sides.end(), [](int v) { return v == 0; });
  // Both buttons follow the side values and not their own clicks. With only the top side on, both
  // are up; with all four on, Box is down.
  btnOutside->SetDown(all);
  btnNone->SetDown(none);
}

// Clicking None while it is down first releases it; the sides are still all 0, so OnBorderChange
// presses it again.
void TBorderPage::OnNoBorderClick(TObject*) { SetBorders(0, 0, 0, 0); }
void TBorderPage::OnOutsideBorderClick(TObject*) { SetBorders(1, 1, 1, 1); }

// Toggles the sides whose area holds the point: (12, 12) switches top and left, while (30, 30)
// switches nothing.
void TBorderPage::OnPreviewMouseDown(TObject*, TMouseButton, TShiftState, int x, int y) {
  TSpeedButton* toggled = nullptr;
  for (ESide side : {kTop, kBottom, kLeft, kRight}) {
    if (!kSideGeometry[side].hot.Contains({x, y})) continue;
    toggled = SideButton(side);
    toggled->SetDown(!toggled->Down());
    // Near a corner two sides toggle: each keeps its value, not only the last one.
    m_sides[side] = toggled->Down() ? 1 : 0;
  }
  // One call is enough for two sides, since the redraw looks at all four buttons and both values
  // are already stored.
  if (toggled) OnBorderChange(toggled);
}
