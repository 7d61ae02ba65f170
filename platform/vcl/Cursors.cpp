/*
 * Turns Windows cursor and icon files into cursor images and keeps the screen's table of them by
 * id. A folder scan picks files named by number, reads each under a size cap, decodes the first
 * picture in it and registers the result with Screen, so Screen must exist before the scan or a
 * TCursorGuard is used. Input that fails a check yields a null cursor, which the scan skips
 * without stopping.
 */
#include "platform/vcl/Cursors.h"

#include <dirent.h>

#include <cstring>
#include <iterator>
#include <span>

#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "platform/gfx/MetafileReader.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/PeerApi.h"

namespace vcl {

namespace {

constexpr int kMaxCursorSide = 256;
constexpr size_t kMaxCursorFile = size_t(1) << 20;

uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// The picture of an entry stored as a DIB: the colour part (the header's height is that
// of both parts), then the AND mask, whose set bits are transparent.
std::optional<gfx::Bitmap> DibPicture(std::span<const uint8_t> data) {
  // Only the 40-byte header form is accepted, since the palette is taken to start at byte 40.
  if (data.size() < 40 || U32(data.data()) != 40) return std::nullopt;
  // A stored height of 64 means 32 picture rows. Halving comes before the range check, so the
  // limit applies to the visible part.
  int32_t width = int32_t(U32(data.data() + 4)), height = int32_t(U32(data.data() + 8)) / 2;
  int bitCount = U16(data.data() + 14);
  if (width <= 0 || height <= 0 || width > kMaxCursorSide || height > kMaxCursorSide) return std::nullopt;
  std::vector<uint8_t> header(data.begin(), data.begin() + 40);
  // The decoder is handed the colour part alone, so its copy of the header must carry the halved
  // height.
  std::memcpy(header.data() + 8, &height, 4);
  uint32_t colorsUsed = U32(data.data() + 32);
  // A colour count of 0 means a full table: 8 bits give 256 entries, or 1024 bytes. A larger count
  // than the depth allows is cut to that maximum.
  size_t palette = bitCount <= 8
                       ? 4 * (colorsUsed ? std::min<size_t>(colorsUsed, size_t(1) << bitCount) : size_t(1) << bitCount)
                       : 0;
  if (40 + palette > data.size()) return std::nullopt;
  header.insert(header.end(), data.begin() + 40, data.begin() + long(40 + palette));
  // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, giving 151 / 32 = 4 words, or 16
  // bytes. The mask is padded likewise at one bit per pixel.
  size_t stride = (size_t(width) * bitCount + 31) / 32 * 4;
  size_t colour = stride * size_t(height);
  size_t maskStride = (size_t(width) + 31) / 32 * 4;
  std::span<const uint8_t> bits = data.subspan(40 + palette);
  if (bits.size() < colour) return std::nullopt;
  auto picture = gfx::DecodeDib(header, bits.subspan(0, colour));
  if (!picture) return std::nullopt;
  // A 32-bit picture whose alpha bytes are all zero would come out invisible, so alpha counts only
  // if some pixel has a nonzero value. Otherwise the mask decides.
  bool alpha = false;
  if (bitCount == 32)
    for (int y = 0; y < height && !alpha; ++y)
      for (int x = 0; x < width; ++x)
        if (bits[stride * size_t(y) + 4 * size_t(x) + 3]) alpha = true;
  // A missing or short mask becomes an empty span, which leaves a picture without alpha fully
  // opaque.
  std::span<const uint8_t> mask = bits.size() >= colour + maskStride * size_t(height)
                                      ? bits.subspan(colour, maskStride * size_t(height))
                                      : std::span<const uint8_t>();
  for (int row = 0; row < height; ++row) {
    int y = height - 1 - row;  // bottom row first
    for (int x = 0; x < width; ++x) {
      gfx::Color c = picture->GetPixel(x, y);
      uint8_t a = 255;
      if (alpha)
        a = bits[stride * size_t(row) + 4 * size_t(x) + 3];
      else if (!mask.empty() && (mask[maskStride * size_t(row) + size_t(x) / 8] >> (7 - x % 8)) & 1)
        a = 0;
      picture->SetPixel(x, y, gfx::Color(a, c.GetR(), c.GetG(), c.GetB()));
    }
  }
  return picture;
}

}  // namespace

HCURSOR LoadCursorFromBytes(const std::vector<std::uint8_t>& bytes) {
  // The 6-byte file header and one 16-byte entry must be present; later entries are ignored.
  if (bytes.size() < 6 + 16 || bytes.size() > kMaxCursorFile || U16(bytes.data()) != 0) return nullptr;
  uint16_t type = U16(bytes.data() + 2);
  if ((type != 1 && type != 2) || U16(bytes.data() + 4) == 0) return nullptr;
  const uint8_t* entry = bytes.data() + 6;
  uint32_t size = U32(entry + 8), offset = U32(entry + 12);
  // Testing the offset first keeps the subtraction from wrapping below zero.
  if (offset > bytes.size() || size > bytes.size() - offset) return nullptr;
  std::span<const uint8_t> data(bytes.data() + offset, size);
  std::optional<gfx::Bitmap> picture;
  static constexpr uint8_t kPng[] = {0x89, 'P', 'N', 'G'};
  if (size >= 4 && std::memcmp(data.data(), kPng, 4) == 0) {
    picture = gfx::Bitmap::FromBytes(std::vector<uint8_t>(data.begin(), data.end()));
    if (picture && (picture->Width() > kMaxCursorSide || picture->Height() > kMaxCursorSide)) picture.reset();
  } else {
    picture = DibPicture(data);
  }
  if (!picture) return nullptr;
  auto cursor = std::make_shared<TCursorImage>();
  cursor->image = std::move(*picture);
  // In an icon (type 1) these entry fields hold planes and bit depth, so only cursors take a hot
  // spot from them. It is clamped inside the image: 40 in a 32-pixel width becomes 31.
  if (type == 2) {
    cursor->hotSpot = {std::min<int>(U16(entry + 4), cursor->image.Width() - 1),
                       std::min<int>(U16(entry + 6), cursor->image.Height() - 1)};
  }
  return cursor;
}

HCURSOR LoadCursorFromFile(std::u16string_view fileName) {
  std::vector<uint8_t> bytes;
  if (platform::ReadFileCapped(platform::ToUtf8(fileName), kMaxCursorFile, bytes) != platform::FileRead::kRead)
    return nullptr;
  return LoadCursorFromBytes(bytes);
}

int LoadCursorResources(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return 0;
  int loaded = 0;
  std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name.size() < 5 || name.compare(name.size() - 4, 4, ".cur") != 0) continue;
    std::string digits = name.substr(0, name.size() - 4);
    // At most five digits keeps stoi within int range. Names such as 7.cur and 007.cur share an
    // id, so the one read later replaces the other, though both are counted.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    int id = std::stoi(digits);
    if (id > 32767) continue;
    if (HCURSOR cursor = LoadCursorFromFile(platform::FromUtf8(base + name))) {
      Screen->SetCursors(TCursor(id), cursor);
      ++loaded;
    }
  }
  closedir(dir);
  return loaded;
}

HCURSOR TScreen::Cursors(TCursor id) const {
  auto found = m_cursors.find(id);
  return found == m_cursors.end() ? nullptr : found->second;
}

// A null cursor removes the entry. When the id is the one in use, the peer is told again, because
// the id itself has not changed.
void TScreen::SetCursors(TCursor id, HCURSOR cursor) {
  if (cursor)
    m_cursors[id] = std::move(cursor);
  else
    m_cursors.erase(id);
  if (id == m_cursor && id != crDefault) peer::SetOverrideCursor(id);
}

// The previous cursor is saved before the new one is set, so nested guards must end in reverse
// order to restore correctly.
TCursorGuard::TCursorGuard(TCursor cursor) : m_previous(Screen->Cursor()) { Screen->SetCursor(cursor); }

TCursorGuard::~TCursorGuard() { Screen->SetCursor(m_previous); }

}  // namespace vcl
