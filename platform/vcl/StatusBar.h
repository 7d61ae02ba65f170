#pragma once
// The status bar of a main window: a row of items along the bottom of the form, laid out
// by us. Label items show a text (with an image), at least MinWidth wide, aligned in their
// room; a right-align spacer puts the items after it against the right end, before the
// size grip; separators divide them.

#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolWin.h"

namespace vcl {

class TSpTBXLabelItem : public TMenuItem {
 public:
  explicit TSpTBXLabelItem(TComponent* AOwner) : TMenuItem(AOwner) {}
  // The least width of the item, in units; 0 lets the text decide.
  int MinWidth() const { return m_minWidth; }
  void SetMinWidth(int width) { m_minWidth = width > 0 ? width : 0; }
  TAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TAlignment alignment) { m_alignment = alignment; }

 private:
  int m_minWidth = 0;
  TAlignment m_alignment = TAlignment::taLeftJustify;
};

class TSpTBXSeparatorItem : public TTBXSeparatorItem {
 public:
  explicit TSpTBXSeparatorItem(TComponent* AOwner) : TTBXSeparatorItem(AOwner) {}
};

class TSpTBXStatusBar : public TCustomControl {
 public:
  explicit TSpTBXStatusBar(TComponent* AOwner);
  ~TSpTBXStatusBar() override;

  TMenuItem* Items() const { return m_root; }
  TCustomImageList* Images() const { return m_root->SubMenuImages(); }
  void SetImages(TCustomImageList* images) { m_root->SetSubMenuImages(images); }
  // The size grip at the right end; it shows only while the form is in its normal state.
  bool SizeGrip() const { return m_sizeGrip; }
  void SetSizeGrip(bool grip);
  bool SizeGripShown() const;

  // Where a shown item lies (client units; empty for one not shown), and the item at a point.
  TRect ItemRect(const TMenuItem* item) const;
  TMenuItem* ItemAt(TPoint p) const;
  // The width an item takes: a label its text (and image) with padding, at least its
  // MinWidth; a separator 6; a spacer what is left.
  int ItemWidth(TMenuItem& item) const;

  void Paint() override;
  // The hint of the item under the mouse goes to the application's hint.
  void MouseMove(TShiftState Shift, int X, int Y) override;
  // A click on an item clicks it.
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  std::vector<TItemSpan> Layout() const;
  TMenuItem* m_root;
  bool m_sizeGrip = true;
};

}  // namespace vcl
