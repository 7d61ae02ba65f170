/*
 * Keeps a list of equally sized pictures and hands them out by index for drawing or copying. Most
 * ways of adding end in AddImages, which cuts a strip into cells and leaves masked pixels
 * transparent; AddImagesOf copies whole pictures from another list instead. Every stored picture
 * has the current width and height, so a new size empties the list. Changes to the pictures are
 * reported through OnChange.
 */
#include "platform/vcl/ImgList.h"

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/QtSurface.h"
#include "platform/vcl/PeerGraphics.h"

namespace vcl {

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

void TCustomImageList::SetWidth(int w) {
  if (w <= 0 || w == m_width) return;
  m_width = w;
  // Pictures of the old width would no longer match the cells that Draw and GetBitmap read. An
  // empty list takes the new width without firing OnChange.
  Clear();
}

void TCustomImageList::SetHeight(int h) {
  if (h <= 0 || h == m_height) return;
  m_height = h;
  Clear();
}

void TCustomImageList::Changed() {
  if (OnChange) OnChange(this);
}

int TCustomImageList::AddImages(const gfx::Bitmap& image, const std::function<bool(int, int)>& masked) {
  if (image.IsNull()) return -1;
  int first = Count();
  // Only whole cells count, but there is at least one: with a width of 16, an image 50 wide gives
  // 3 pieces and loses its last 2 columns, while one 10 wide gives a single piece with 6
  // transparent columns.
  int pieces = std::max(1, image.Width() / m_width);
  for (int piece = 0; piece < pieces; ++piece) {
    gfx::Bitmap cell(m_width, m_height, gfx::Color(0, 0, 0, 0));
    for (int y = 0; y < m_height && y < image.Height(); ++y)
      for (int x = 0; x < m_width && piece * m_width + x < image.Width(); ++x) {
        int sx = piece * m_width + x;
        // The mask is asked in coordinates of the source image, not of the cell. Masked pixels
        // stay transparent as the cell was created.
        if (!masked(sx, y)) cell.SetPixel(x, y, image.GetPixel(sx, y));
      }
    m_images.push_back(std::move(cell));
  }
  // One notification covers the whole strip; the caller gets the index of its first piece.
  Changed();
  return first;
}

int TCustomImageList::Add(const TBitmap* image, const TBitmap* mask) {
  if (!image) return -1;
  gfx::Bitmap pixels = image->Image();
  gfx::Bitmap maskPixels = mask ? mask->Image() : gfx::Bitmap();
  return AddImages(pixels, [&](int x, int y) {
    // Without a mask, or beyond its edges, the pixel is kept.
    if (maskPixels.IsNull() || x >= maskPixels.Width() || y >= maskPixels.Height()) return false;
    gfx::Color m = maskPixels.GetPixel(x, y);
    // Light mask pixels are transparent, dark ones opaque. The limit is 381: a grey of 128 sums to
    // 384 and is masked, 127 sums to 381 and is kept.
    return m.GetR() + m.GetG() + m.GetB() > 3 * 127;
  });
}

int TCustomImageList::AddMasked(const TBitmap* image, TColor maskColor) {
  if (!image || image->Empty()) return -1;
  gfx::Bitmap pixels = image->Image();
  // With clDefault the bottom left pixel names the transparent colour. This reads a pixel, which
  // is why an empty image is turned away first.
  COLORREF key = maskColor == clDefault ? pixels.GetPixel(0, pixels.Height() - 1).ToCOLORREF() : ColorToRGB(maskColor);
  return AddImages(pixels, [&](int x, int y) { return pixels.GetPixel(x, y).ToCOLORREF() == key; });
}

int TCustomImageList::AddIcon(const TIcon* icon) {
  if (!icon || icon->Empty()) return -1;
  gfx::Bitmap pixels = icon->Image();
  return AddImages(pixels, [](int, int) { return false; });
}

int TCustomImageList::AddPainted(const std::function<void(TCanvas&)>& paint) {
  gfx::ImageSurface surface(m_width, m_height, gfx::Color(0, 0, 0, 0));
  {
    // The canvas lives in its own block so that it is gone before the surface is read.
    TCanvas canvas;
    canvas.Attach(surface, 96);
    paint(canvas);
  }
  return AddImages(surface.ToBitmap(), [](int, int) { return false; });
}

int TCustomImageList::AddImagesOf(const TCustomImageList& source) {
  if (source.m_images.empty()) return -1;
  const int first = Count();
  // Copied first: the source may be this list.
  const std::vector<gfx::Bitmap> pictures = source.m_images;
  for (const gfx::Bitmap& picture : pictures) {
    // Pictures are not scaled: a larger one is cropped to its top left part, a smaller one leaves
    // the rest transparent.
    gfx::Bitmap cell(m_width, m_height, gfx::Color(0, 0, 0, 0));
    for (int y = 0; y < m_height && y < picture.Height(); ++y)
      for (int x = 0; x < m_width && x < picture.Width(); ++x) cell.SetPixel(x, y, picture.GetPixel(x, y));
    m_images.push_back(std::move(cell));
  }
  Changed();
  return first;
}

void TCustomImageList::Delete(int index) {
  if (index < 0 || index >= Count()) throw EListError(u"Image list index out of bounds");
  m_images.erase(m_images.begin() + index);
  Changed();
}

void TCustomImageList::Clear() {
  if (m_images.empty()) return;
  m_images.clear();
  Changed();
}

void TCustomImageList::Replace(int index, const TBitmap* image, const TBitmap* mask) {
  if (index < 0 || index >= Count()) throw EListError(u"Image list index out of bounds");
  // The new picture is appended, moved into place and the tail cut off again. In a list of 4,
  // replacing 1 adds at 4, moves that to 1 and resizes to 4. For a strip, only the first piece
  // survives.
  int added = Add(image, mask);
  if (added < 0) return;
  m_images[index] = std::move(m_images[added]);
  m_images.resize(added);
  Changed();
}

gfx::Bitmap TCustomImageList::Image(int index) const {
  if (index < 0 || index >= Count()) throw EListError(u"Image list index out of bounds");
  return m_images[index];
}

void TCustomImageList::GetBitmap(int index, TBitmap* bitmap) const {
  if (!bitmap) return;
  // Image throws for a bad index, so the loops below run only with a valid picture.
  gfx::Bitmap image = Image(index);
  // The result has a white background where the picture is fully transparent; any other pixel is
  // copied as it is, without blending.
  gfx::Bitmap flat(m_width, m_height, gfx::Color(255, 255, 255));
  for (int y = 0; y < m_height; ++y)
    for (int x = 0; x < m_width; ++x)
      if (image.GetPixel(x, y).GetA() != 0) flat.SetPixel(x, y, image.GetPixel(x, y));
  TIcon holder;
  holder.SetImageFrom(std::move(flat));
  bitmap->Assign(holder);
}

void TCustomImageList::Draw(TCanvas& canvas, int x, int y, int index, bool enabled) const {
  // Unlike Image and Delete, a bad index draws nothing instead of throwing.
  if (index < 0 || index >= Count() || !canvas.Handle()) return;
  gfx::Bitmap image = enabled ? m_images[index] : GreyedImage(m_images[index]);
  canvas.Handle()->StretchBlt({x, y, x + m_width, y + m_height}, image, {0, 0, m_width, m_height});
}

namespace {
TThemeIconLookup& ThemeIconsForTesting() {
  // Created on first use and empty until set, in which case AddFileTypeIcon asks peer::ThemeIcon.
  static TThemeIconLookup lookup;
  return lookup;
}
}  // namespace

void SetThemeIconsForTesting(TThemeIconLookup lookup) { ThemeIconsForTesting() = std::move(lookup); }

int AddFileTypeIcon(TCustomImageList& list, std::u16string_view fileName) {
  const int size = list.Height();
  // The names are tried in order and the first with an icon wins; -1 means that none had one.
  for (const std::u16string& name : peer::FileTypeIconNames(fileName)) {
    const TThemeIconLookup& lookup = ThemeIconsForTesting();
    const gfx::Bitmap icon = lookup ? lookup(name, size) : peer::ThemeIcon(name, size);
    if (icon.IsNull()) continue;
    TIcon picture;
    picture.SetImageFrom(icon);
    return list.AddIcon(&picture);
  }
  return -1;
}

}  // namespace vcl
