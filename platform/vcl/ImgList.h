#pragma once
// Image lists: pictures of one size, drawn by index, enabled or greyed.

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

}  // namespace vcl
