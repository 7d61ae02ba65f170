/*
 * Turns recorded drawing commands into the bytes of an enhanced metafile. WriteEmf writes the
 * header and a mapping from logical units to the frame's pixels, then hands each command other
 * than a page to EmfCommand, which brackets its records with a saved and a restored state so that
 * no clip, colour or selection reaches the next command. Records go through EmfBuilder::Add, whose
 * m_ok flag is sticky: after one failure the later records are freed unwritten and the result is
 * an empty vector. A frame without area gives an empty vector too.
 */
#include <uemf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gfx/Font.h"
#include "platform/gfx/MetafileShapes.h"
#include "platform/gfx/MetafileWriter.h"

namespace gfx {

namespace {

using namespace metafile;

// The limit given to Scaler. Two coordinates within plus or minus this value differ by at most
// 2147483646, so a width such as br.x - tl.x still fits an int32_t.
constexpr int32_t kMaxEmfCoordinate = 0x3FFFFFFF;

// A COLORREF has room for red, green and blue only, so the alpha is dropped here.
U_COLORREF ColorOf(Color c) { return colorref_set(c.GetR(), c.GetG(), c.GetB()); }

U_RECTL ToRectl(const Rect& r) { return rectl_set(point32_set(r.left, r.top), point32_set(r.right, r.bottom)); }

// Joins the shapes into one point array and appends the size of each to `counts`, the form the
// poly-records take: shapes of 4 and 3 points give 7 points and the counts 4, 3.
std::vector<U_POINTL> Flat(const std::vector<std::vector<Point>>& shapes, std::vector<uint32_t>& counts) {
  std::vector<U_POINTL> points;
  for (const auto& shape : shapes) {
    counts.push_back(static_cast<uint32_t>(shape.size()));
    for (const Point& p : shape) points.push_back(point32_set(p.x, p.y));
  }
  return points;
}

// Builds the file in libUEMF's memory buffer. libUEMF insists on a file to write to; the
// buffer is taken after it completes the header's totals and the sink is discarded.
class EmfBuilder {
 public:
  EmfBuilder() {
    // The handle table is created only once the track exists. If either step fails, a pointer may
    // still be null, which is why the destructor tests each one and WriteEmf asks Ok() before it
    // adds anything.
    m_ok = emf_start("/dev/null", 1 << 16, 1 << 16, &m_track) == 0 && emf_htable_create(16, 16, &m_handles) == 0;
  }
  ~EmfBuilder() {
    if (m_track) emf_free(&m_track);
    if (m_handles) emf_htable_free(&m_handles);
  }
  EmfBuilder(const EmfBuilder&) = delete;
  EmfBuilder& operator=(const EmfBuilder&) = delete;

  bool Ok() const { return m_ok; }
  // Takes ownership of the record. A null record, meaning the library could not build it, spoils
  // the whole file rather than leaving a gap in it.
  void Add(char* record) {
    if (!record) {
      m_ok = false;
      return;
    }
    if (m_ok && emf_append(reinterpret_cast<PU_ENHMETARECORD>(record), m_track, U_REC_FREE) != 0)
      m_ok = false;
    else if (!m_ok)
      free(record);
  }
  // `make` enters the new object in the handle table and writes its number to `handle`; that
  // number is what Select and Delete take later.
  uint32_t Create(char* (*make)(uint32_t*, EMFHANDLES*, U_LOGPEN), U_LOGPEN pen) {
    uint32_t handle = 0;
    Add(make(&handle, m_handles, pen));
    return handle;
  }
  uint32_t CreateBrush(U_LOGBRUSH brush) {
    uint32_t handle = 0;
    Add(createbrushindirect_set(&handle, m_handles, brush));
    return handle;
  }
  uint32_t CreateFont(const U_LOGFONT& font) {
    uint32_t handle = 0;
    Add(extcreatefontindirectw_set(&handle, m_handles, reinterpret_cast<const char*>(&font), nullptr));
    return handle;
  }
  void Select(uint32_t handle) { Add(selectobject_set(handle, m_handles)); }
  void Delete(uint32_t handle) { Add(deleteobject_set(&handle, m_handles)); }
  std::vector<uint8_t> Finish() {
    // The end-of-file record has to be the last one and must be in place before emf_finish
    // completes the header. The bytes are then copied out, because the destructor frees the
    // track's buffer.
    Add(U_EMREOF_set(0, nullptr, m_track));
    if (!m_ok || emf_finish(m_track, m_handles) != 0) return {};
    return std::vector<uint8_t>(m_track->buf, m_track->buf + m_track->used);
  }

 private:
  EMFTRACK* m_track = nullptr;
  EMFHANDLES* m_handles = nullptr;
  bool m_ok = false;
};

void EmfCommand(EmfBuilder& out, const RecordedCommand& c, const Scaler& scale) {
  out.Add(U_EMRSAVEDC_set());
  if (c.clip) {
    out.Add(U_EMRINTERSECTCLIPRECT_set(
        ToRectl({scale(c.clip->left), scale(c.clip->top), scale(c.clip->right), scale(c.clip->bottom)})));
  }
  std::vector<uint32_t> objects;
  switch (c.kind) {
    case CommandKind::Fill:
    case CommandKind::Stroke: {
      Shapes shapes = ShapesOf(c, scale);
      const RecordedShape& shape = c.Shape();
      if (c.kind == CommandKind::Fill) {
        // A null pen keeps the polygon records from outlining the area, since GDI polygons are
        // both filled with the brush and drawn with the pen.
        objects.push_back(out.Create(createpen_set, logpen_set(U_PS_NULL, point32_set(0, 0), colorref_set(0, 0, 0))));
        if (shape.fill.type == BrushType::Hatch) {
          objects.push_back(out.CreateBrush(
              logbrush_set(U_BS_HATCHED, ColorOf(shape.fill.color), static_cast<int32_t>(shape.fill.hatch))));
          // Opaque mode paints the gaps between the hatch lines. Without a visible background the
          // transparent mode set once in WriteEmf stays in force, and the restore at the end of
          // the command brings it back after this change.
          if (shape.fill.background.GetA() > 0) {
            out.Add(U_EMRSETBKCOLOR_set(ColorOf(shape.fill.background)));
            out.Add(U_EMRSETBKMODE_set(U_OPAQUE));
          }
        } else {
          objects.push_back(out.CreateBrush(logbrush_set(U_BS_SOLID, ColorOf(shape.fill.color), 0)));
        }
        out.Add(U_EMRSETPOLYFILLMODE_set(shape.fillMode == FillMode::Winding ? U_WINDING : U_ALTERNATE));
      } else {
        // Width 0 is GDI's one-pixel pen whatever the mapping, so hairlines stay thin when the
        // picture is scaled; wider pens are converted to logical units and scale with it.
        int32_t width = shape.stroke.deviceWidth <= 1 ? 0 : scale(shape.stroke.deviceWidth);
        objects.push_back(
            out.Create(createpen_set, logpen_set(U_PS_SOLID, point32_set(width, 0), ColorOf(shape.stroke.color))));
        // Closed outlines are written as polygons too, so a null brush is needed to leave their
        // inside untouched.
        objects.push_back(out.CreateBrush(logbrush_set(U_BS_NULL, colorref_set(0, 0, 0), 0)));
      }
      for (uint32_t handle : objects) out.Select(handle);
      // The closed shapes go out in one record so that the fill mode applies across them: a ring's
      // inner contour stays a hole instead of being filled as a polygon of its own.
      if (!shapes.closed.empty()) {
        std::vector<uint32_t> counts;
        std::vector<U_POINTL> points = Flat(shapes.closed, counts);
        out.Add(U_EMRPOLYPOLYGON_set(ToRectl(BoundsOf(c, scale)), static_cast<uint32_t>(counts.size()), counts.data(),
                                     static_cast<uint32_t>(points.size()), points.data()));
      }
      if (!shapes.open.empty()) {
        std::vector<uint32_t> counts;
        std::vector<U_POINTL> points = Flat(shapes.open, counts);
        out.Add(U_EMRPOLYPOLYLINE_set(ToRectl(BoundsOf(c, scale)), static_cast<uint32_t>(counts.size()), counts.data(),
                                      static_cast<uint32_t>(points.size()), points.data()));
      }
      break;
    }
    case CommandKind::Text: {
      const RecordedText& line = c.Text();
      const TextRun& run = line.run;
      // The name is cut one unit short and then padded with nulls to the full field, so the
      // fixed-size array is filled and ends with at least one null.
      std::u16string face = run.font.family.substr(0, U_LF_FACESIZE - 1);
      face.resize(U_LF_FACESIZE, u'\0');
      // GDI counts tenths of a degree counter-clockwise, hence the sign change: an angle of -90
      // becomes 900. The height below is negative to mean the em height, not the cell height.
      int32_t escapement = static_cast<int32_t>(std::lround(-line.angle * 10));
      U_LOGFONT font = logfont_set(
          -scale(line.deviceEm), 0, escapement, escapement, run.font.style & FontStyleBold ? U_FW_BOLD : U_FW_NORMAL,
          run.font.style & FontStyleItalic ? 1 : 0, run.font.style & FontStyleUnderline ? 1 : 0,
          run.font.style & FontStyleStrikeout ? 1 : 0, U_DEFAULT_CHARSET, 0, 0, 0, 0,
          reinterpret_cast<uint16_t*>(face.data()));
      objects.push_back(out.CreateFont(font));
      out.Select(objects.back());
      out.Add(U_EMRSETTEXTCOLOR_set(ColorOf(run.color)));
      out.Add(U_EMRSETBKMODE_set(U_TRANSPARENT));
      out.Add(U_EMRSETTEXTALIGN_set(0));
      // Advances as whole units, rounded along the line so that they add up.
      std::vector<uint32_t> dx;
      double total = 0;
      int32_t placed = 0;
      // The running total is rounded, not each advance. At a scale of 1, three advances of 5.4 end
      // at 5, 11 and 16 and give 5, 6, 5, where rounding each alone would lose a unit. The clamp
      // keeps a negative step from wrapping to a huge unsigned number.
      for (double advance : line.advances) {
        total += advance;
        int32_t end = scale(total);
        dx.push_back(static_cast<uint32_t>(std::max(0, end - placed)));
        placed = end;
      }
      std::u16string text = run.text;
      Point at = scale(line.deviceOrigin);
      char* emrtext = emrtext_set(point32_set(at.x, at.y), static_cast<U_NUM_STR>(text.size()), 2, text.data(),
                                  U_ETO_NONE, rectl_set(point32_set(0, 0), point32_set(-1, -1)), dx.data());
      if (emrtext) {
        out.Add(U_EMREXTTEXTOUTW_set(rectl_set(point32_set(0, 0), point32_set(-1, -1)), U_GM_COMPATIBLE, 1.0f, 1.0f,
                                     reinterpret_cast<PU_EMRTEXT>(emrtext)));
        free(emrtext);
      }
      break;
    }
    case CommandKind::Image: {
      std::optional<Dib> dib = DibOf(c, scale);
      // Leaves the switch, not the function, so the restore below still balances the save.
      if (!dib) break;
      Point tl = dib->topLeft, br = dib->bottomRight;
      U_BITMAPINFOHEADER header = bitmapinfoheader_set(dib->width, dib->height, 1, U_BCBM_COLOR24, U_BI_RGB,
                                                       static_cast<uint32_t>(dib->pixels.size()), 0, 0, 0, 0);
      PU_BITMAPINFO info = bitmapinfo_set(header, nullptr);
      out.Add(U_EMRSTRETCHDIBITS_set(
          ToRectl({tl.x, tl.y, br.x, br.y}), point32_set(tl.x, tl.y), point32_set(br.x - tl.x, br.y - tl.y),
          point32_set(0, 0), point32_set(dib->width, dib->height), U_DIB_RGB_COLORS, U_SRCCOPY, info,
          static_cast<uint32_t>(dib->pixels.size()), reinterpret_cast<char*>(dib->pixels.data())));
      free(info);
      break;
    }
    case CommandKind::Page: break;
  }
  out.Add(U_EMRRESTOREDC_set(-1));
  // Deleted after the restore, which has put the earlier objects back: GDI does not delete an
  // object that is still selected.
  for (uint32_t handle : objects) out.Delete(handle);
}

}  // namespace

std::vector<uint8_t> WriteEmf(const std::vector<RecordedCommand>& commands, const MetafileFrame& frame) {
  EmfBuilder out;
  if (!out.Ok() || frame.width <= 0 || frame.height <= 0) return {};
  int inch = WmfUnitsPerInch({1, 1, frame.dpi});
  // Logical units per device pixel. With 1440 units to the inch and 96 dpi the scale would be 15,
  // and a frame 800 pixels wide would span 12000 units, which the viewport extent maps back to 800
  // pixels.
  Scaler scale(double(inch) / frame.dpi, kMaxEmfCoordinate);
  int32_t width = scale(double(frame.width)), height = scale(double(frame.height));
  // Bounds in device pixels, frame in hundredths of a millimetre.
  U_RECTL bounds = rectl_set(point32_set(0, 0), point32_set(frame.width - 1, frame.height - 1));
  // At 96 dpi, 800 pixels make 800 * 2540 / 96, rounded to 21167 hundredths of a millimetre.
  U_RECTL frameRect =
      rectl_set(point32_set(0, 0), point32_set(static_cast<int32_t>(std::lround(frame.width * 2540.0 / frame.dpi)),
                                               static_cast<int32_t>(std::lround(frame.height * 2540.0 / frame.dpi))));
  std::u16string description = u"Lumivane";
  // The description in the header ends with two nulls, and the size passed below counts them.
  description.append(2, u'\0');
  U_SIZEL device = sizel_set(frame.width, frame.height);
  U_SIZEL millimetres = sizel_set(static_cast<int32_t>(std::lround(frame.width * 25.4 / frame.dpi)),
                                  static_cast<int32_t>(std::lround(frame.height * 25.4 / frame.dpi)));
  char* header = U_EMRHEADER_set(bounds, frameRect, nullptr, static_cast<U_CBSTR>(description.size()),
                                 reinterpret_cast<uint16_t*>(description.data()), device, millimetres, 0);
  // The device's size in whole millimetres is too coarse to place the frame; readers that
  // know the micrometres use them.
  if (header)
    reinterpret_cast<PU_EMRHEADER>(header)->szlMicrometers =
        sizel_set(static_cast<int32_t>(std::lround(frame.width * 25400.0 / frame.dpi)),
                  static_cast<int32_t>(std::lround(frame.height * 25400.0 / frame.dpi)));
  out.Add(header);
  out.Add(U_EMRSETMAPMODE_set(U_MM_ANISOTROPIC));
  out.Add(U_EMRSETWINDOWORGEX_set(point32_set(0, 0)));
  out.Add(U_EMRSETWINDOWEXTEX_set(sizel_set(width, height)));
  out.Add(U_EMRSETVIEWPORTEXTEX_set(sizel_set(frame.width, frame.height)));
  out.Add(U_EMRSETBKMODE_set(U_TRANSPARENT));
  for (const RecordedCommand& c : commands)
    if (c.kind != CommandKind::Page) EmfCommand(out, c, scale);
  return out.Finish();
}

}  // namespace gfx
