/*
 * Lays out, paints and hit-tests a row of menu items held under a root item of its own. Layout
 * computes the spans afresh on each call from ItemWidth, and Paint, ItemRect and ItemAt all start
 * from it, so drawing and mouse agree and no cached positions need refreshing. Mouse moves pass a
 * hint to the application, and a left release clicks the enabled item under it.
 */
#include "platform/vcl/StatusBar.h"

#include <algorithm>

#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Themes.h"

namespace vcl {

namespace {
constexpr int kBarHeight = 23, kMargin = 2, kPadding = 4, kImageGap = 3, kSeparatorWidth = 6, kGripWidth = 16;
}  // namespace

// The root item has no owner, so the destructor must delete it.
TSpTBXStatusBar::TSpTBXStatusBar(TComponent* AOwner) : TCustomControl(AOwner), m_root(new TMenuItem(nullptr)) {
  SetAlign(alBottom);
  SetHeight(kBarHeight);
}

TSpTBXStatusBar::~TSpTBXStatusBar() { delete m_root; }

void TSpTBXStatusBar::SetSizeGrip(bool grip) {
  m_sizeGrip = grip;
  Invalidate();
}

bool TSpTBXStatusBar::SizeGripShown() const {
  if (!m_sizeGrip) return false;
  TCustomForm* form = GetParentForm(this);
  // A bar outside any form keeps its grip. Layout reserves room by this answer, so the row gains
  // 16 units at the right when the form is maximised.
  return !form || form->WindowState() == wsNormal;
}

int TSpTBXStatusBar::ItemWidth(TMenuItem& item) const {
  if (item.IsSeparator()) return kSeparatorWidth;
  if (item.IsRightAlignSpacer()) return 0;
  auto& canvas = const_cast<TSpTBXStatusBar*>(this)->Canvas();
  // The font must be on the canvas before TextWidth, or the caption would be measured in whatever
  // font was left there.
  canvas.Font().Assign(Font());
  std::u16string caption = item.DisplayCaption();
  int width = caption.empty() ? 0 : canvas.TextWidth(caption);
  TCustomImageList* images = ItemImages(item, Images());
  if (images && item.ImageIndex() >= 0) width += images->Width() + (caption.empty() ? 0 : kImageGap);
  // Padding counts on both sides: a caption 40 wide with an image 16 wide takes 40 + 16 + 3 + 8 =
  // 67, and a label with MinWidth 100 takes 100.
  width += 2 * kPadding;
  auto* label = dynamic_cast<TSpTBXLabelItem*>(&item);
  return label ? std::max(width, label->MinWidth()) : width;
}

std::vector<TItemSpan> TSpTBXStatusBar::Layout() const {
  return LayoutItemRow(m_root->ShownItems(), Width(), kMargin, kMargin + (SizeGripShown() ? kGripWidth : 0),
                       [this](TMenuItem& item) { return ItemWidth(item); });
}

TRect TSpTBXStatusBar::ItemRect(const TMenuItem* item) const {
  for (const TItemSpan& span : Layout())
    if (span.item == item) return Rect(span.start, kMargin, span.end, Height() - 1);
  return {};
}

TMenuItem* TSpTBXStatusBar::ItemAt(TPoint p) const {
  // A span's end is exclusive, so a point where two items meet belongs to the second. The bar's
  // whole height counts, including the margins that ItemRect leaves out.
  for (const TItemSpan& span : Layout())
    if (!span.item->IsRightAlignSpacer() && p.X >= span.start && p.X < span.end && p.Y >= 0 && p.Y < Height())
      return span.item;
  return nullptr;
}

void TSpTBXStatusBar::Paint() {
  TCanvas& c = Canvas();
  PaintItemRow(
      c, *this, Layout(), [this](const TMenuItem* item) { return ItemRect(item); },
      [&](TMenuItem& it, const TRect& r) {
        TMenuItem* item = &it;
        StyleServices().DrawElement(c, teStatusPanel, item->Enabled() ? tsNormal : tsDisabled, r);
        // The content (image, then text) is aligned in the room the item has.
        std::u16string caption = item->DisplayCaption();
        TCustomImageList* images = ItemImages(*item, Images());
        bool hasImage = images && item->ImageIndex() >= 0;
        int textWidth = caption.empty() ? 0 : c.TextWidth(caption);
        int content = textWidth + (hasImage ? images->Width() + (caption.empty() ? 0 : kImageGap) : 0);
        auto* label = dynamic_cast<TSpTBXLabelItem*>(item);
        TAlignment alignment = label ? label->Alignment() : TAlignment::taLeftJustify;
        int room = r.Width() - 2 * kPadding;
        int x = r.Left + kPadding;
        // Spare room appears when the item is wider than its content: a label 100 wide has 92
        // inside the padding, so content of 59 starts 16 further right when centred.
        if (alignment == TAlignment::taCenter) x += (room - content) / 2;
        if (alignment == TAlignment::taRightJustify) x += room - content;
        if (hasImage) {
          images->Draw(c, x, r.Top + (r.Height() - images->Height()) / 2, item->ImageIndex(), item->Enabled());
          x += images->Width() + kImageGap;
        }
        if (!caption.empty()) {
          // The clear brush keeps the panel visible behind the text; solid is put back for what is
          // drawn next.
          c.Brush().SetStyle(bsClear);
          c.Font().SetColor(item->Enabled() ? clBtnText : clGrayText);
          c.TextRect(r, x, r.Top + (r.Height() - c.TextHeight(caption)) / 2, caption);
          c.Brush().SetStyle(bsSolid);
        }
      });
  if (SizeGripShown()) {
    int side = std::min(Height(), kGripWidth);
    StyleServices().DrawElement(c, teSizeGrip, tsNormal, Rect(Width() - side, Height() - side, Width(), Height()));
  }
}

void TSpTBXStatusBar::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  TMenuItem* item = ItemAt(TPoint{X, Y});
  // An item without a hint sends its empty one; the bar's own hint is used only where no item
  // lies.
  if (Application) Application->HintMouseMessage(this, item ? std::u16string_view(item->Hint()) : Hint());
}

void TSpTBXStatusBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (Button != TMouseButton::mbLeft) return;
  if (TMenuItem* item = ItemAt(TPoint{X, Y}); item && item->Enabled()) item->Click();
}

}  // namespace vcl
