#pragma once
// Image lists: pictures of one size, drawn by index, enabled or greyed.

#include <functional>
#include <string_view>
#include <vector>

#include "platform/vcl/Graphics.h"

namespace vcl {

class TCustomImageList : public TComponent {
 public:
  explicit TCustomImageList(TComponent* AOwner);

  // Changing the size empties the list.
  int Width() const { return m_width; }
  void SetWidth(int w);
  int Height() const { return m_height; }
  void SetHeight(int h);
  int Count() const { return static_cast<int>(m_images.size()); }

  // Adds the picture, cut into as many images as its width holds (at least one); the
  // mask's black pixels are shown, its white ones left out. Returns the first index, or -1.
  int Add(const TBitmap* image, const TBitmap* mask);
  // As Add, the pixels of `maskColor` left out (clDefault: the bottom-left pixel's).
  int AddMasked(const TBitmap* image, TColor maskColor);
  // Adds an icon with its transparency.
  int AddIcon(const TIcon* icon);
  // Adds one picture of the list's size that `paint` draws on transparent pixels. What the
  // canvas smooths (the edges of letters) stays part-transparent, so it blends with the face
  // the picture is drawn on instead of keeping part of a mask colour. Returns its index.
  int AddPainted(const std::function<void(TCanvas& canvas)>& paint);
  // Appends a copy of every picture of `source`, in its order, each cut to this list's size
  // or padded with transparent pixels. Returns the first new index, or -1 for an empty source.
  int AddImagesOf(const TCustomImageList& source);
  void Delete(int index);
  void Clear();
  void Replace(int index, const TBitmap* image, const TBitmap* mask);
  // The image's pixels (transparent where masked); EListError for a bad index.
  gfx::Bitmap Image(int index) const;
  // Copies the image into `bitmap` (its masked pixels white).
  void GetBitmap(int index, TBitmap* bitmap) const;

  // Draws the image at (x, y); a disabled image is drawn in grey. Nothing for a bad index.
  void Draw(TCanvas& canvas, int x, int y, int index, bool enabled = true) const;

  TNotifyEvent OnChange;

 private:
  int AddImages(const gfx::Bitmap& image, const std::function<bool(int x, int y)>& masked);
  void Changed();
  int m_width = 16;
  int m_height = 16;
  std::vector<gfx::Bitmap> m_images;
};

class TImageList : public TCustomImageList {
 public:
  explicit TImageList(TComponent* AOwner) : TCustomImageList(AOwner) {}
};

// Adds the small icon of the file type that the file name's extension gives, as the
// desktop's icon theme draws it (the type's own icon, else its family's generic one),
// scaled to the list's size. The new index, or -1 when the theme has neither icon or the
// extension names no known type.
int AddFileTypeIcon(TCustomImageList& list, std::u16string_view fileName);
// Test seam: the icon theme replaced by a lookup of icon names (a null picture for a name
// it has no icon for); an empty function restores the theme.
using TThemeIconLookup = std::function<gfx::Bitmap(std::u16string_view iconName, int size)>;
void SetThemeIconsForTesting(TThemeIconLookup lookup);

// The images of a drag: one of them follows the cursor, its hot spot under the cursor,
// in a window of its own above the program's windows.
class TDragImageList : public TCustomImageList {
 public:
  explicit TDragImageList(TComponent* AOwner) : TCustomImageList(AOwner) {}
  ~TDragImageList() override;
  // The image that is dragged and the point of it under the cursor; false for a bad
  // index.
  bool SetDragImage(int Index, int HotSpotX, int HotSpotY);
  int DragImageIndex() const { return m_dragIndex; }
  TPoint DragHotspot() const { return m_hotSpot; }
  // Shows the drag image with its hot spot at the point of the screen (units), moves it,
  // and takes it away. False when there is no drag image.
  bool BeginDrag(TPoint screenPos);
  bool DragMove(TPoint screenPos);
  void EndDrag();
  // Hides the image for a while (a target repaints under it) and shows it again.
  void HideDragImage();
  void ShowDragImage();
  bool Dragging() const { return m_dragging; }
  // Dragging and not hidden.
  bool DragImageShown() const { return m_dragging && m_hidden == 0; }
  // The top left of the image on the screen, in units.
  TPoint DragImagePos() const { return {m_pos.X - m_hotSpot.X, m_pos.Y - m_hotSpot.Y}; }

 private:
  void UpdateWindow();
  int m_dragIndex = -1;
  TPoint m_hotSpot{0, 0};
  TPoint m_pos{0, 0};
  bool m_dragging = false;
  int m_hidden = 0;
};

}  // namespace vcl
