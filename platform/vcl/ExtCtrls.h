#pragma once
// Panels, bevels, images, paint boxes, radio groups, splitters and scroll boxes.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/StdCtrls.h"

namespace vcl {

enum class TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
using enum TBevelCut;

class TCustomPanel : public TCustomControl {
 public:
  explicit TCustomPanel(TComponent* AOwner);
  TBevelCut BevelInner() const { return m_bevelInner; }
  void SetBevelInner(TBevelCut b);
  TBevelCut BevelOuter() const { return m_bevelOuter; }
  void SetBevelOuter(TBevelCut b);
  int BevelWidth() const { return m_bevelWidth; }
  void SetBevelWidth(int w);
  int BorderWidth() const { return m_borderWidth; }
  void SetBorderWidth(int w);
  TAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TAlignment a) {
    m_alignment = a;
    Invalidate();
  }
  bool ShowCaption() const { return m_showCaption; }
  void SetShowCaption(bool v) {
    m_showCaption = v;
    Invalidate();
  }
  // Inside the bevels and the border.
  TRect ClientRect() const override;
  void Paint() override;

 protected:
  void TextChanged() override { Invalidate(); }

 private:
  int FrameWidth() const;
  TBevelCut m_bevelInner = bvNone;
  TBevelCut m_bevelOuter = bvRaised;
  int m_bevelWidth = 1;
  int m_borderWidth = 0;
  TAlignment m_alignment = taCenter;
  bool m_showCaption = true;
};

class TPanel : public TCustomPanel {
 public:
  explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
};
using TTntPanel = TPanel;

enum class TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
using enum TBevelShape;
enum class TBevelStyle { bsLowered, bsRaised };
using enum TBevelStyle;

class TBevel : public TGraphicControl {
 public:
  explicit TBevel(TComponent* AOwner);
  TBevelShape Shape() const { return m_shape; }
  void SetShape(TBevelShape s) {
    m_shape = s;
    Invalidate();
  }
  TBevelStyle Style() const { return m_style; }
  void SetStyle(TBevelStyle s) {
    m_style = s;
    Invalidate();
  }
  void Paint() override;

 private:
  TBevelShape m_shape = bsBox;
  TBevelStyle m_style = bsLowered;
};

class TImage : public TGraphicControl {
 public:
  explicit TImage(TComponent* AOwner);
  ~TImage() override;
  TPicture& Picture() { return *m_picture; }
  bool Stretch() const { return m_stretch; }
  void SetStretch(bool v) {
    m_stretch = v;
    Invalidate();
  }
  bool Center() const { return m_center; }
  void SetCenter(bool v) {
    m_center = v;
    Invalidate();
  }
  bool Proportional() const { return m_proportional; }
  void SetProportional(bool v) {
    m_proportional = v;
    Invalidate();
  }
  // Draws the picture with its transparent colour left out.
  bool Transparent() const { return m_transparent; }
  void SetTransparent(bool v);
  // The image takes the picture's size when it changes.
  bool AutoSize() const { return m_autoSize; }
  void SetAutoSize(bool v);
  // Where the picture is drawn.
  TRect DestRect() const;
  void Paint() override;
  bool IsOpaque() const override { return false; }

 private:
  void PictureChanged();
  std::unique_ptr<TPicture> m_picture;
  bool m_stretch = false, m_center = false, m_proportional = false, m_transparent = false, m_autoSize = false;
};

class TPaintBox : public TGraphicControl {
 public:
  explicit TPaintBox(TComponent* AOwner);
  TNotifyEvent OnPaint;
  void Paint() override;
};

class TCustomRadioGroup : public TCustomGroupBox {
 public:
  explicit TCustomRadioGroup(TComponent* AOwner);
  ~TCustomRadioGroup() override;

  // One radio button per item, laid out in Columns columns.
  TStrings& Items() { return *m_items; }
  // Setting it in code checks the button, which clicks the group (OnClick).
  int ItemIndex() const { return m_itemIndex; }
  void SetItemIndex(int index);
  int Columns() const { return m_columns; }
  void SetColumns(int columns);
  int ButtonCount() const { return static_cast<int>(m_buttons.size()); }
  TRadioButton* Buttons(int index) const { return m_buttons.at(index); }

 protected:
  void Resize() override;
  void ArrangeButtons();

 private:
  void UpdateButtons();
  void ButtonClicked(int index);
  std::unique_ptr<TStringList> m_items;
  std::vector<TRadioButton*> m_buttons;
  int m_itemIndex = -1;
  int m_columns = 1;
  bool m_updating = false;
};

class TRadioGroup : public TCustomRadioGroup {
 public:
  explicit TRadioGroup(TComponent* AOwner) : TCustomRadioGroup(AOwner) {}
};

enum class TResizeStyle { rsNone, rsLine, rsUpdate, rsPattern };
using enum TResizeStyle;

// Resizes the control aligned before it (on its own side) as the user drags it.
class TSplitter : public TGraphicControl {
 public:
  explicit TSplitter(TComponent* AOwner);
  int MinSize() const { return m_minSize; }
  void SetMinSize(int v) { m_minSize = v; }
  bool Beveled() const { return m_beveled; }
  void SetBeveled(bool v) {
    m_beveled = v;
    Invalidate();
  }
  TResizeStyle ResizeStyle() const { return m_resizeStyle; }
  void SetResizeStyle(TResizeStyle s) { m_resizeStyle = s; }
  // The control the splitter resizes, or null.
  TControl* FindControl() const;

  TNotifyEvent OnMoved;

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Paint() override;

 private:
  TControl* m_dragged = nullptr;
  TPoint m_downAt;
  int m_startSize = 0;
  int m_minSize = 30;
  bool m_beveled = false;
  TResizeStyle m_resizeStyle = rsPattern;
};

// A scroll bar of a scroll box: the range is the extent of the content (at least; the
// children reach further), the position how far it is scrolled. A bar shows while the
// content is larger than the client and Visible holds.
struct TControlScrollBar {
  int Position = 0;
  int Range = 0;
  int Increment = 8;
  bool Visible = true;
};

class TScrollBox : public TCustomControl {
 public:
  explicit TScrollBox(TComponent* AOwner);
  TControlScrollBar& HorzScrollBar() { return m_horz; }
  TControlScrollBar& VertScrollBar() { return m_vert; }
  TBorderStyle BorderStyle() const { return m_borderStyle; }
  void SetBorderStyle(TBorderStyle s) {
    m_borderStyle = s;
    Invalidate();
  }
  // Moves the content; the positions stay within 0 and range minus the client size.
  void ScrollBy(int dx, int dy);
  void SetHorzPosition(int position);
  void SetVertPosition(int position);
  // Scrolls so that the control shows.
  void ScrollInView(TControl* control);
  void Paint() override;

  // The bars lie inside the border; the client is what they leave.
  TRect ScrollBarArea() const override;
  TRect ClientRect() const override;
  void UpdateScrollBars() override;
  // Scrolls by WM_VSCROLL's and WM_HSCROLL's codes, a line being the bar's Increment.
  void WndProc(TMessage& Message) override;

 private:
  enum class TBarKind { bkHorizontal, bkVertical };
  // How far the content reaches along a bar, from the client's origin unscrolled.
  int ContentExtent(TBarKind kind) const;

  TControlScrollBar m_horz, m_vert;
  TBorderStyle m_borderStyle = TBorderStyle::bsSingle;
};

}  // namespace vcl
