/*
 * Implements the panels, bevels, images, paint boxes, radio groups, splitters and scroll boxes
 * declared in the header. Setters store a value and then realign or invalidate, and Paint and
 * ClientRect work out their geometry afresh from the stored fields. Images and radio groups also
 * react to an object they own, a picture or a string list, whose OnChange leads back into the
 * control. A splitter carries its drag from MouseDown to MouseUp in m_dragged. A scroll box
 * scrolls by moving its children, so their coordinates and the bar positions must change together.
 */
#include "platform/vcl/ExtCtrls.h"

#include <algorithm>

#include "platform/vcl/Forms.h"
#include "platform/vcl/ScrollBars.h"
#include "platform/vcl/Themes.h"

namespace vcl {

// ---------------------------------------------------------------------------------------
// Panels and bevels

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) { SetBounds(0, 0, 185, 41); }

// The bevels count in FrameWidth and so shape ClientRect: the aligned children need a new layout
// as well as the panel a repaint. The other frame setters follow the same pattern.
void TCustomPanel::SetBevelInner(TBevelCut b) {
  m_bevelInner = b;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelOuter(TBevelCut b) {
  m_bevelOuter = b;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelWidth(int w) {
  // At least 1, so a bevel is turned off by bvNone and not by its width.
  m_bevelWidth = std::max(1, w);
  Realign();
  Invalidate();
}

void TCustomPanel::SetBorderWidth(int w) {
  m_borderWidth = std::max(0, w);
  Realign();
  Invalidate();
}

// Border plus one bevel width for each bevel other than bvNone, bvSpace included. A border of 2
// with both bevels set at width 3 gives 2 + 3 + 3 = 8.
int TCustomPanel::FrameWidth() const {
  int w = m_borderWidth;
  if (m_bevelOuter != bvNone) w += m_bevelWidth;
  if (m_bevelInner != bvNone) w += m_bevelWidth;
  return w;
}

TRect TCustomPanel::ClientRect() const {
  int f = FrameWidth();
  // The max calls keep the right and bottom edges from crossing the left and top ones when the
  // panel is smaller than its frame; the client is then empty, not negative.
  return {f, f, std::max(f, Width() - f), std::max(f, Height() - f)};
}

void TCustomPanel::Paint() {
  TCanvas& c = ControlCanvas();
  TRect r = Rect(0, 0, Width(), Height());
  c.FillRect(r);
  // Works on r by reference, so each step continues from the rectangle the last one left: outer
  // bevel, border, inner bevel.
  auto bevel = [&](TBevelCut cut) {
    if (cut == bvNone) return;
    // Draws nothing but takes up the width of a bevel, in step with FrameWidth.
    if (cut == bvSpace) {
      r = {r.Left + m_bevelWidth, r.Top + m_bevelWidth, r.Right - m_bevelWidth, r.Bottom - m_bevelWidth};
      return;
    }
    bool raised = cut == bvRaised;
    Frame3D(c, r, raised ? clWhite : clBtnShadow, raised ? clBtnShadow : clWhite, m_bevelWidth);
  };
  bevel(m_bevelOuter);
  r = {r.Left + m_borderWidth, r.Top + m_borderWidth, r.Right - m_borderWidth, r.Bottom - m_borderWidth};
  bevel(m_bevelInner);
  std::u16string text = StripHotkey(Caption());
  if (!m_showCaption || text.empty()) return;
  c.Brush().SetStyle(bsClear);
  TPoint extent = c.TextExtent(text);
  // Centred text is placed by the whole panel, while left and right aligned text keeps 2 units
  // inside the frame. Text 45 wide in a panel of 185 starts at (185 - 45) / 2 = 70.
  int x = m_alignment == taLeftJustify ? r.Left + 2
          : m_alignment == taCenter    ? (Width() - extent.X) / 2
                                       : r.Right - 2 - extent.X;
  if (!Enabled()) c.Font().SetColor(clGrayText);
  c.TextOut(x, (Height() - extent.Y) / 2, text);
}

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 50, 50); }

void TBevel::Paint() {
  TCanvas& c = ControlCanvas();
  // Light is taken to come from the top left: a lowered bevel has its shadow first and its
  // highlight second, a raised one the reverse.
  TColor first = m_style == bsLowered ? clBtnShadow : clWhite;
  TColor second = m_style == bsLowered ? clWhite : clBtnShadow;
  int w = Width(), h = Height();
  auto line = [&](TColor color, int x1, int y1, int x2, int y2) {
    c.Pen().SetColor(color);
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
  };
  TRect r = Rect(0, 0, w, h);
  switch (m_shape) {
    case bsBox: Frame3D(c, r, first, second); break;
    // Two plain frames set one unit apart diagonally look like a groove or a ridge. The order
    // matters, as the frame in the first colour must lie on top where they cross.
    case bsFrame: {
      TRect inner = {1, 1, w, h};
      Frame3D(c, inner, second, second);
      TRect outer = {0, 0, w - 1, h - 1};
      Frame3D(c, outer, first, first);
      break;
    }
    case bsTopLine:
      line(first, 0, 0, w, 0);
      line(second, 0, 1, w, 1);
      break;
    case bsBottomLine:
      // The pair of lines sits on the last two rows: with a height of 50, rows 48 and 49.
      line(first, 0, h - 2, w, h - 2);
      line(second, 0, h - 1, w, h - 1);
      break;
    case bsLeftLine:
      line(first, 0, 0, 0, h);
      line(second, 1, 0, 1, h);
      break;
    case bsRightLine:
      line(first, w - 2, 0, w - 2, h);
      line(second, w - 1, 0, w - 1, h);
      break;
    case bsSpacer: break;
  }
}

// ---------------------------------------------------------------------------------------
// Images and paint boxes

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), m_picture(std::make_unique<TPicture>()) {
  SetBounds(0, 0, 105, 105);
  m_picture->OnChange = [this](TObject*) { PictureChanged(); };
}

// The picture outlives this body, being a member, so its callback is cut first and cannot reach an
// image that is being destroyed.
TImage::~TImage() { m_picture->OnChange = {}; }

void TImage::PictureChanged() {
  // Transparency is set on the graphic itself, so a newly loaded one has to be given it again.
  if (TGraphic* g = m_picture->Graphic(); g && m_transparent) g->SetTransparent(true);
  // An empty picture leaves the bounds alone, so the control does not collapse to nothing.
  if (m_autoSize && m_picture->Width() > 0) SetBounds(Left(), Top(), m_picture->Width(), m_picture->Height());
  Invalidate();
}

void TImage::SetTransparent(bool v) {
  m_transparent = v;
  if (TGraphic* g = m_picture->Graphic()) g->SetTransparent(v);
  Invalidate();
}

void TImage::SetAutoSize(bool v) {
  m_autoSize = v;
  // Takes the size of the current picture at once; when v is false this only repaints.
  PictureChanged();
}

TRect TImage::DestRect() const {
  int pw = m_picture->Width(), ph = m_picture->Height(), w = Width(), h = Height();
  if (pw <= 0 || ph <= 0) return {};
  int dw = pw, dh = ph;
  // Proportional on its own only shrinks a picture that is too large; together with Stretch it
  // enlarges a small one too. With neither, the picture keeps its own size.
  if (m_stretch || (m_proportional && (pw > w || ph > h))) {
    if (m_proportional) {
      // The largest size of the picture's shape that fits.
      if (static_cast<long long>(w) * ph <= static_cast<long long>(h) * pw) {
        // The width is the tighter limit. A 400 by 200 picture in a 105 by 105 control gets width
        // 105 and height 200 * 105 / 400 = 52. The products are formed in long long so that large
        // sizes don't overflow.
        dw = w;
        dh = static_cast<int>(static_cast<long long>(ph) * w / pw);
      } else {
        dh = h;
        dw = static_cast<int>(static_cast<long long>(pw) * h / ph);
      }
    } else {
      dw = w;
      dh = h;
    }
  }
  // The offsets turn negative when the picture is larger than the control, which then shows its
  // middle. In the 105 by 52 case above, y is (105 - 52) / 2 = 26.
  int x = m_center ? (w - dw) / 2 : 0, y = m_center ? (h - dh) / 2 : 0;
  return Bounds(x, y, dw, dh);
}

void TImage::Paint() {
  TGraphic* g = m_picture->Graphic();
  if (!g || g->Empty()) return;
  ControlCanvas().StretchDraw(DestRect(), *g);
}

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 105, 105); }

void TPaintBox::Paint() {
  if (OnPaint) OnPaint(this);
}

// ---------------------------------------------------------------------------------------
// Radio groups

TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner)
    : TCustomGroupBox(AOwner), m_items(std::make_unique<TStringList>()) {
  // Any change to the list brings the buttons into line, which keeps m_buttons as long as m_items.
  m_items->OnChange = [this](TObject*) { UpdateButtons(); };
}

// m_buttons is declared after m_items and so is destroyed before it; a late change notice from the
// list would work on a dead vector.
TCustomRadioGroup::~TCustomRadioGroup() { m_items->OnChange = {}; }

// Reuses the buttons there are, adding or deleting only at the end, then sets every caption and
// check mark again. m_updating makes ButtonClicked ignore clicks caused by the checking, so
// changing the items doesn't click the group.
void TCustomRadioGroup::UpdateButtons() {
  m_updating = true;
  while (static_cast<int>(m_buttons.size()) > m_items->Count()) {
    delete m_buttons.back();
    m_buttons.pop_back();
  }
  while (static_cast<int>(m_buttons.size()) < m_items->Count()) {
    auto* b = new TRadioButton(this);
    b->SetParent(this);
    // The index captured by the handler stays right for the button's whole life, because buttons
    // come and go only at the end of the vector.
    int index = static_cast<int>(m_buttons.size());
    b->OnClick = [this, index](TObject*) { ButtonClicked(index); };
    m_buttons.push_back(b);
  }
  for (int i = 0; i < m_items->Count(); ++i) {
    m_buttons[i]->SetCaption(m_items->Strings(i));
    m_buttons[i]->SetChecked(i == m_itemIndex);
  }
  // The selected item is gone. No button was checked for it in the loop above, so only the index
  // needs resetting.
  if (m_itemIndex >= m_items->Count()) m_itemIndex = -1;
  m_updating = false;
  ArrangeButtons();
}

// Accepts -1 for no selection and throws outside -1 to Count - 1. Clearing the selection is
// silent, while choosing an item clicks the group.
void TCustomRadioGroup::SetItemIndex(int index) {
  if (index < -1 || index >= m_items->Count()) throw EListError(u"List index out of bounds");
  if (index == m_itemIndex) return;
  if (index < 0) {
    m_itemIndex = -1;
    m_updating = true;
    for (TRadioButton* b : m_buttons) b->SetChecked(false);
    m_updating = false;
    return;
  }
  // m_itemIndex is not set here: checking the button raises its OnClick, and ButtonClicked stores
  // the index.
  m_buttons[index]->SetChecked(true);
}

void TCustomRadioGroup::ButtonClicked(int index) {
  if (m_updating) return;
  // Stored before Click, so that a handler reading ItemIndex sees the new choice.
  m_itemIndex = index;
  Click();
}

void TCustomRadioGroup::SetColumns(int columns) {
  // The lower limit also keeps ArrangeButtons from dividing by zero.
  m_columns = std::clamp(columns, 1, 16);
  ArrangeButtons();
}

void TCustomRadioGroup::Resize() {
  TCustomGroupBox::Resize();
  ArrangeButtons();
}

void TCustomRadioGroup::ArrangeButtons() {
  if (m_buttons.empty()) return;
  TRect client = ClientRect();
  // Rounded up, and the columns are filled from top to bottom. Five buttons in two columns make (5
  // + 2 - 1) / 2 = 3 rows; button 3 then starts the second column, as 3 / 3 = 1 and 3 % 3 = 0.
  int rows = (static_cast<int>(m_buttons.size()) + m_columns - 1) / m_columns;
  int columnWidth = (client.Width() - 8) / m_columns;
  int rowHeight = std::max(1, (client.Height() - 4) / rows);
  for (size_t i = 0; i < m_buttons.size(); ++i) {
    int column = static_cast<int>(i) / rows, row = static_cast<int>(i) % rows;
    int top = client.Top + row * rowHeight + (rowHeight - 17) / 2;
    m_buttons[i]->SetBounds(client.Left + 6 + column * columnWidth, top, columnWidth - 2, 17);
  }
}

// ---------------------------------------------------------------------------------------
// Splitters

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 3, 100);
  SetAlign(alLeft);
  SetCursor(crHSplit);
}

// Neighbours are matched by exactly touching edges: a left-aligned splitter at 120 finds a
// left-aligned control that ends at 120. Without an alignment to one side there is nothing to
// resize.
TControl* TSplitter::FindControl() const {
  TWinControl* parent = Parent();
  if (!parent || Align() == alNone || Align() == alClient) return nullptr;
  // The nearest control aligned to the same side that ends where the splitter starts.
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (c == this || !c->Visible() || c->Align() != Align()) continue;
    switch (Align()) {
      // clang-format off
      case alLeft: if (c->Left() + c->Width() == Left()) return c; break;
      case alRight: if (c->Left() == Left() + Width()) return c; break;
      case alTop: if (c->Top() + c->Height() == Top()) return c; break;
      case alBottom: if (c->Top() == Top() + Height()) return c; break;
      // clang-format on
      default: break;
    }
  }
  return nullptr;
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != TMouseButton::mbLeft) return;
  m_dragged = FindControl();
  // Kept in the parent's coordinates, since the splitter itself moves as its neighbour is resized
  // and X and Y are relative to it.
  m_downAt = {X + Left(), Y + Top()};
  if (m_dragged) m_startSize = (Align() == alLeft || Align() == alRight) ? m_dragged->Width() : m_dragged->Height();
}

void TSplitter::MouseMove(TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!m_dragged) return;
  TPoint at = {X + Left(), Y + Top()};
  // Positive when the neighbour grows. For right and bottom alignment it grows as the mouse moves
  // left or up, hence the swapped operands.
  int delta = 0;
  switch (Align()) {
    case alLeft: delta = at.X - m_downAt.X; break;
    case alRight: delta = m_downAt.X - at.X; break;
    case alTop: delta = at.Y - m_downAt.Y; break;
    case alBottom: delta = m_downAt.Y - at.Y; break;
    default: return;
  }
  // Measured from the size at the press, not from the last move, so passing the minimum doesn't
  // build up an error. From 120, a drag of -100 gives 20, which is raised to the default minimum
  // of 30.
  int size = std::max(m_minSize, m_startSize + delta);
  if (Align() == alLeft || Align() == alRight)
    m_dragged->SetWidth(size);
  else
    m_dragged->SetHeight(size);
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Tells that the press found a control to resize. m_dragged is cleared before any handler runs,
  // so the drag is already over for them.
  bool moved = m_dragged != nullptr;
  m_dragged = nullptr;
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (moved && OnMoved) OnMoved(this);
}

void TSplitter::Paint() {
  TCanvas& c = ControlCanvas();
  c.FillRect(Rect(0, 0, Width(), Height()));
  if (m_beveled) StyleServices().DrawElement(c, teSplitter, ThemeStateOf(*this), Rect(0, 0, Width(), Height()));
}

// ---------------------------------------------------------------------------------------
// Scroll boxes

TScrollBox::TScrollBox(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 185, 41);
  SetTabStop(false);
  EnsureScrollBars();
}

TRect TScrollBox::ScrollBarArea() const {
  const int b = m_borderStyle == TBorderStyle::bsSingle ? 1 : 0;
  return {b, b, std::max(b, Width() - b), std::max(b, Height() - b)};
}

// Uses ScrollBarArea and not ClientRect, which itself depends on this result. A hidden bar reports
// 0 and so asks for no room.
int TScrollBox::ContentExtent(TBarKind kind) const {
  const bool vertical = kind == TBarKind::bkVertical;
  const TControlScrollBar& bar = vertical ? m_vert : m_horz;
  if (!bar.Visible) return 0;
  const TRect area = ScrollBarArea();
  int extent = bar.Range;
  for (int i = 0; i < ControlCount(); ++i) {
    const TControl* c = Controls(i);
    // Aligned children are laid out within the client, so they don't count towards the content
    // that determines it.
    if (!c->Visible() || c->Align() != alNone) continue;
    // Children hold scrolled coordinates, so adding Position gives the unscrolled end. With
    // area.Top 1 and Position 40, a child at -39 with height 100 ends at -39 + 100 - 1 + 40 = 100.
    const int end = vertical ? c->Top() + c->Height() - area.Top : c->Left() + c->Width() - area.Left;
    extent = std::max(extent, end + bar.Position);
  }
  return extent;
}

TRect TScrollBox::ClientRect() const {
  const TRect area = ScrollBarArea();
  return BarsForContent(ContentExtent(TBarKind::bkHorizontal), ContentExtent(TBarKind::bkVertical), area).Client(area);
}

void TScrollBox::UpdateScrollBars() {
  const TRect client = ClientRect();
  auto set = [this](int which, int extent, int page, int pos) {
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // nMax is inclusive. An extent of 300 gives 299, and with a page of 100 the last reachable
    // position is 299 - 100 + 1 = 200, the same limit the position setters clamp to.
    info.nMax = std::max(0, extent - 1);
    info.nPage = static_cast<UINT>(std::max(1, page));
    info.nPos = pos;
    EnsureScrollBars().SetInfo(which, info);
  };
  set(SB_VERT, ContentExtent(TBarKind::bkVertical), client.Height(), m_vert.Position);
  set(SB_HORZ, ContentExtent(TBarKind::bkHorizontal), client.Width(), m_horz.Position);
}

void TScrollBox::WndProc(TMessage& Message) {
  if (Message.Msg != WM_VSCROLL && Message.Msg != WM_HSCROLL) return TCustomControl::WndProc(Message);
  const bool vertical = Message.Msg == WM_VSCROLL;
  const TControlScrollBar& bar = vertical ? m_vert : m_horz;
  const int page = vertical ? ClientHeight() : ClientWidth();
  // The requested position may lie out of range; the setters below clamp it.
  const int pos = EnsureScrollBars().Requested(Message, bar.Position, bar.Increment, page);
  if (vertical)
    SetVertPosition(pos);
  else
    SetHorzPosition(pos);
  Message.Result = 0;
}

// Moves the children only. The bar positions are left to the caller, as the two position setters
// do.
void TScrollBox::ScrollBy(int dx, int dy) {
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    c->SetBounds(c->Left() + dx, c->Top() + dy, c->Width(), c->Height());
  }
  Invalidate();
}

void TScrollBox::SetHorzPosition(int position) {
  // The inner max matters when the content is smaller than the client, where the upper limit would
  // otherwise fall below 0.
  position = std::clamp(position, 0, std::max(0, ContentExtent(TBarKind::bkHorizontal) - ClientWidth()));
  // Needs the old position, so it comes before the assignment. Going from 40 to 100 moves the
  // children by -60, to the left.
  ScrollBy(m_horz.Position - position, 0);
  m_horz.Position = position;
}

void TScrollBox::SetVertPosition(int position) {
  position = std::clamp(position, 0, std::max(0, ContentExtent(TBarKind::bkVertical) - ClientHeight()));
  ScrollBy(0, m_vert.Position - position);
  m_vert.Position = position;
}

void TScrollBox::ScrollInView(TControl* control) {
  // Child coordinates are compared with this client, so only direct children qualify.
  if (!control || control->Parent() != this) return;
  const TRect client = ClientRect();
  // Scrolls by no more than is needed. With the client ending at 40, a control at 100 with height
  // 20 moves the position from 0 to 0 + 100 + 20 - 40 = 80. The near edge is tested first, then
  // the far one.
  if (control->Top() < client.Top)
    SetVertPosition(m_vert.Position + control->Top() - client.Top);
  else if (control->Top() + control->Height() > client.Bottom)
    SetVertPosition(m_vert.Position + control->Top() + control->Height() - client.Bottom);
  if (control->Left() < client.Left)
    SetHorzPosition(m_horz.Position + control->Left() - client.Left);
  else if (control->Left() + control->Width() > client.Right)
    SetHorzPosition(m_horz.Position + control->Left() + control->Width() - client.Right);
}

void TScrollBox::Paint() {
  TCanvas& c = ControlCanvas();
  TRect r = Rect(0, 0, Width(), Height());
  c.FillRect(r);
  // Drawn in the strip that ScrollBarArea leaves free around the bars and the client.
  if (m_borderStyle == TBorderStyle::bsSingle) Frame3D(c, r, clBtnShadow, clWhite);
}

}  // namespace vcl
