// One routine drawn on every back end: the recording surface, a picture saved as PNG, a
// PDF page and a WMF file read back by a small reader must all show the same shapes.
// Also the image file formats.

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/MetafileSurface.h"
#include "platform/gfx/QtSurface.h"
#include "platform/gfx/RecordingSurface.h"
#include "testkit/TestKit.h"

namespace gfx {
namespace {

// Each solid shape of the routine has its own colour, so the tests can find it again in a back
// end's output by colour alone.
const Color kRed(255, 220, 0, 0);
const Color kBlue(255, 0, 0, 200);
const Color kGreen(255, 0, 160, 0);

// A diagram-like paint: the twips mapping of the device, a rectangle on the device level,
// then shapes, a hatch, a dashed line and text through the GDI+-like level at 200 % zoom,
// scrolled by half an inch.
void DrawRoutine(Surface& surface) {
  DeviceContext dc(surface);
  int dpi = dc.GetDeviceCaps(LOGPIXELSX);
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowExtEx(1440, 1440);
  // 1440 units span one inch of the device, so at 96 dpi 15 units make a pixel and at 192 dpi 7.5.
  // The same calls thus give the same picture at any resolution.
  dc.SetViewportExtEx(dpi, dc.GetDeviceCaps(LOGPIXELSY));
  dc.SelectPen({PS_NULL, 0, 0});
  dc.SelectBrush({BS_SOLID, kRed.ToCOLORREF(), 0});
  // At 96 dpi this is (96, 48) to (192, 96). With no pen selected the fill takes the whole box.
  dc.Rectangle(1440, 720, 2880, 1440);

  Graphics g(dc);
  g.SetPageUnit(Unit::Pixel);
  g.ScaleTransform(2, 2);
  // The translation acts on a point before the scale does. The triangle's x of 1440 becomes (1440
  // - 720) * 2 = 1440 units, which is pixel 96; its y of 1440 becomes 2880 units, pixel 192.
  g.TranslateTransform(-720, 0);
  PointF triangle[] = {{1440, 1440}, {2880, 1440}, {1440, 2160}};
  g.FillPolygon(SolidBrush(kBlue), triangle, 3);
  g.FillEllipse(SolidBrush(kGreen), RectF{2880, 1440, 1440, 720});
  g.FillRectangle(HatchBrush(HatchStyle::Cross, kBlue, Color(255, 255, 255, 255)), RectF{720, 2880, 720, 360});
  // 15 units at double zoom are 30, a pen 2 pixels wide at 96 dpi. The line runs from pixel 0 to
  // 384 at y = 480.
  Pen dashed(kRed, 15);
  dashed.SetDashStyle(DashStyle::Dash);
  g.DrawLine(dashed, 720, 3600, 3600, 3600);
  g.DrawString(u"Lumivane", Font(u"Verdana", 8 * 15.0f), PointF{720, 4000}, nullptr, SolidBrush(Color(255, 0, 0, 0)));
}

// In drawing order: rectangle, triangle, ellipse. The hatch is left out by its brush type. The
// pointers lead into the surface's own list, so they hold only until it is drawn on, cleared or
// trimmed.
std::vector<const RecordedCommand*> SolidFills(const RecordingSurface& surface) {
  std::vector<const RecordedCommand*> fills;
  for (const RecordedCommand& c : surface.Commands())
    if (c.kind == CommandKind::Fill && c.Shape().fill.type == BrushType::Solid) fills.push_back(&c);
  return fills;
}

std::string ReadAll(const std::string& path) {
  // Binary mode keeps bytes from being translated as line ends. A file that cannot be opened reads
  // as an empty string, which the readers below turn into an empty or invalid result.
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Filled polygons of a PDF page as Qt writes them ("r g b scn", "x y m", "x y l", "h",
// "f" or "f*"), from its compressed content streams.
struct PdfPolygon {
  std::vector<double> colour;
  std::vector<std::vector<PointD>> figures;
};

// Unpacks each stream and walks its tokens as a small interpreter that knows only paths, fill
// colours and fills. Each fill yields one polygon entry with the colour in force at that moment.
std::vector<PdfPolygon> ReadPdfFills(const std::string& pdf) {
  std::vector<PdfPolygon> result;
  size_t pos = 0;
  // The pattern also matches the tail of "endstream". What follows there is no packed data, so
  // unpacking fails, and because `pos` has moved only past the match, the next search still finds
  // the real stream.
  while ((pos = pdf.find("stream\n", pos)) != std::string::npos) {
    pos += 7;
    size_t end = pdf.find("endstream", pos);
    if (end == std::string::npos) break;
    std::string packed = pdf.substr(pos, end - pos);
    // Room for 4 MiB. A stream that unpacks to more makes uncompress fail and is skipped, just as
    // one that is not zlib data.
    std::string content(1 << 22, '\0');
    uLongf size = content.size();
    if (uncompress(reinterpret_cast<Bytef*>(content.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                   packed.size()) != Z_OK)
      continue;
    content.resize(size);
    std::istringstream in(content);
    std::vector<double> operands, colour;
    PdfPolygon current;
    std::string token;
    while (in >> token) {
      char* stop = nullptr;
      double value = std::strtod(token.c_str(), &stop);
      // A token is a number only if strtod read it to its end. PDF puts operands before their
      // operator, so numbers pile up until an operator uses them.
      if (*stop == 0) {
        operands.push_back(value);
        continue;
      }
      // Kept outside the current path, since a colour once set holds for later paths until another
      // is set.
      if (token == "scn" && operands.size() == 3) colour = operands;
      if (token == "m" && operands.size() == 2) current.figures.push_back({{operands[0], operands[1]}});
      if (token == "l" && operands.size() == 2 && !current.figures.empty())
        current.figures.back().push_back({operands[0], operands[1]});
      if ((token == "f" || token == "f*") && !current.figures.empty()) {
        current.colour = colour;
        result.push_back(current);
      }
      // A path ends when it is filled, stroked or dropped, so the next starts with no figures. The
      // closing "h" needs no handling, as a fill closes its figures by itself.
      if (token == "f" || token == "f*" || token == "S" || token == "n" || token == "Q") current = PdfPolygon();
      operands.clear();
    }
  }
  return result;
}

// A small reader of placeable WMF files: header checks and the shapes of each record.
struct WmfShape {
  uint16_t function = 0;
  COLORREF brush = 0;
  int brushStyle = 0;
  std::vector<std::vector<Point>> polygons;
  std::string text;
};

struct WmfFile {
  bool valid = false;
  int inch = 0;
  Rect bounds;
  Size windowExt;
  std::vector<WmfShape> shapes;
  // The invisible polygon over the frame that opens the drawing; not among the shapes.
  std::vector<Point> frameMark;
  int stretchedBitmaps = 0;
};

// Checks both headers, then walks the records, tracking the object table far enough to know which
// brush each shape is filled with. `valid` becomes true only at the end record, so a file cut
// short or with a bad record size comes back invalid with the shapes read so far.
WmfFile ReadWmf(const std::vector<uint8_t>& bytes) {
  WmfFile file;
  // Little-endian reads that give 0 beyond the end, so a short record yields zeros instead of
  // reading outside the buffer.
  auto word = [&](size_t at) -> uint16_t { return at + 1 < bytes.size() ? bytes[at] | bytes[at + 1] << 8 : 0; };
  auto sword = [&](size_t at) { return static_cast<int16_t>(word(at)); };
  auto dword = [&](size_t at) -> uint32_t { return word(at) | uint32_t(word(at + 2)) << 16; };
  // 40 bytes are the 22 of the placeable header and the 18 of the standard header after it.
  if (bytes.size() < 40 || dword(0) != 0x9AC6CDD7u) return file;
  uint16_t checksum = 0;
  // The checksum is the exclusive or of the ten words before it, bytes 0 to 19.
  for (size_t i = 0; i < 10; ++i) checksum ^= word(2 * i);
  if (checksum != word(20)) return file;
  file.bounds = {sword(6), sword(8), sword(10), sword(12)};
  file.inch = word(14);
  size_t at = 22;
  // The standard header gives its own length, 9 words, and the file's length in words without the
  // placeable header.
  if (word(at) != 1 || word(at + 2) != 9 || dword(at + 6) * 2 != bytes.size() - 22) return file;
  at += 18;
  std::map<int, std::pair<int, COLORREF>> brushes;  // slot -> style, colour
  int nextSlot = 0;
  std::pair<int, COLORREF> selectedBrush{1, 0};
  std::vector<int> freeSlots;
  auto create = [&]() {
    // A new object takes the lowest free slot, as a player assigns them. With slots 0, 1 and 2 in
    // use and 1 deleted, the next object gets 1; any other choice would make later selections name
    // the wrong brush.
    if (!freeSlots.empty()) {
      int s = freeSlots.front();
      freeSlots.erase(freeSlots.begin());
      return s;
    }
    return nextSlot++;
  };
  while (at + 6 <= bytes.size()) {
    uint32_t size = dword(at);
    uint16_t function = word(at + 4);
    size_t p = at + 6;
    // Sizes count 16-bit words, and three of them are the record's own size and function. The
    // lower bound also makes the loop advance with every record.
    if (size < 3 || at + size * 2 > bytes.size()) return file;
    switch (function) {
      case 0x0000:
        file.valid = true;
        // A first polygon with a hollow brush (style 1) is the frame mark. It is taken out here so
        // that the tests count only what was drawn.
        if (!file.shapes.empty() && file.shapes[0].function == 0x0324 && file.shapes[0].brushStyle == 1) {
          file.frameMark = file.shapes[0].polygons[0];
          file.shapes.erase(file.shapes.begin());
        }
        return file;
      // The record stores the height before the width.
      case 0x020C: file.windowExt = {sword(p + 2), sword(p)}; break;
      case 0x02FC: brushes[create()] = {word(p), dword(p + 2)}; break;
      // Pens and fonts share the slots with brushes, so they must take one too. The style -1 marks
      // them, and selecting one leaves the current brush alone.
      case 0x02FA:
      case 0x02FB: brushes[create()] = {-1, 0}; break;
      case 0x012D:
        if (brushes[word(p)].first >= 0) selectedBrush = brushes[word(p)];
        break;
      case 0x01F0:
        // `selectedBrush` is a copy, so deleting the slot does not change what later shapes
        // report.
        brushes.erase(word(p));
        freeSlots.push_back(word(p));
        std::sort(freeSlots.begin(), freeSlots.end());
        break;
      case 0x0324:
      case 0x0325:
      case 0x0538: {
        WmfShape shape{function, selectedBrush.second, selectedBrush.first, {}, {}};
        std::vector<int> counts;
        // A polypolygon lists the point counts of all its figures before the first point; a
        // polygon or polyline has a single count. Afterwards `p` stands at the first point in both
        // cases.
        if (function == 0x0538) {
          int n = word(p);
          for (int i = 0; i < n; ++i) counts.push_back(word(p + 2 + 2 * i));
          p += 2 + 2 * n;
        } else {
          counts.push_back(word(p));
          p += 2;
        }
        for (int count : counts) {
          std::vector<Point> polygon;
          for (int i = 0; i < count; ++i, p += 4) polygon.push_back({sword(p), sword(p + 2)});
          shape.polygons.push_back(polygon);
        }
        file.shapes.push_back(shape);
        break;
      }
      case 0x0521: {
        // The record opens with the character count, and the single-byte characters follow it.
        WmfShape shape{function, 0, 0, {}, std::string(reinterpret_cast<const char*>(&bytes[p + 2]), word(p))};
        file.shapes.push_back(shape);
        break;
      }
      case 0x0F43: ++file.stretchedBitmaps; break;
      default: break;
    }
    at += size * 2;
  }
  return file;
}

// The recording is the reference: its device figures say where the picture's pixels and the PDF's
// points must lie.
TEST(BackendTest, TheRoutineHasTheSameGeometryOnRecordingPngAndPdf) {
  RecordingSurface recording(DeviceInfo::Plain(800, 600));
  DrawRoutine(recording);
  std::vector<const RecordedCommand*> fills = SolidFills(recording);
  ASSERT_EQ(fills.size(), 3u);
  EXPECT_EQ(fills[0]->Shape().device[0].points, (std::vector<PointD>{{96, 48}, {192, 48}, {192, 96}, {96, 96}}));
  EXPECT_EQ(fills[1]->Shape().device[0].points, (std::vector<PointD>{{96, 192}, {288, 192}, {96, 288}}));

  // PNG: every solid shape's pixels where the recording says they are.
  std::string png = lvtest::HomeDir() + "routine.png";
  {
    ImageSurface image(800, 600);
    ASSERT_TRUE(image.IsValid());
    DrawRoutine(image);
    ASSERT_TRUE(image.Save(png, ImageFormat::Png));
  }
  std::optional<Bitmap> picture = Bitmap::Load(png);
  ASSERT_TRUE(picture.has_value());
  ASSERT_EQ(picture->Width(), 800);
  for (const RecordedCommand* fill : fills) {
    RectD b = FiguresBounds(fill->Shape().device);
    int cx = static_cast<int>((b.left + b.right) / 2), cy = static_cast<int>((b.top + b.bottom) / 2);
    // The centre of the triangle's bounds, (192, 240), lies exactly on its slanted side, so the
    // sample is taken 10 pixels in from the right-angled corner instead.
    if (fill->Shape().fill.color == kBlue) cx = static_cast<int>(b.left + 10), cy = static_cast<int>(b.top + 10);
    EXPECT_EQ(picture->GetPixel(cx, cy), fill->Shape().fill.color) << cx << "," << cy;
    // Two pixels left of each shape the paper must still be white. For the ellipse that is (286,
    // 240), where the triangle has already ended at x = 192.
    EXPECT_EQ(picture->GetPixel(static_cast<int>(b.left) - 2, cy), Color(255, 255, 255, 255));
  }
  EXPECT_EQ(picture->GetPixel(100, 50), kRed);
  // (191, 95) is the last pixel inside the rectangle and (192, 96) the first beyond its corner:
  // right and bottom are outside.
  EXPECT_EQ(picture->GetPixel(191, 95), kRed);
  EXPECT_EQ(picture->GetPixel(192, 96), Color(255, 255, 255, 255));
  // The hatch: cross lines every 8 device pixels, anchored at the device origin.
  EXPECT_EQ(picture->GetPixel(48 + 1, 384 + 1), Color(255, 255, 255, 255));
  // 48 and 392 are multiples of 8, so (48, 387) is on a vertical line and (51, 392) on a
  // horizontal one, while (49, 385) above is on neither.
  EXPECT_EQ(picture->GetPixel(48, 384 + 3), kBlue);
  EXPECT_EQ(picture->GetPixel(48 + 3, 392), kBlue);

  // PDF at twice the resolution: the same shapes at twice the device coordinates.
  std::string pdfPath = lvtest::HomeDir() + "routine.pdf";
  {
    PdfSetup setup;
    setup.path = pdfPath;
    // The page is 800 pixels of 1/96 inch wide, which at 192 dpi makes 1600. The routine asks the
    // device for its dpi, so all its device coordinates double.
    setup.pageWidthMm = 800 * 25.4 / 96;
    setup.pageHeightMm = 600 * 25.4 / 96;
    setup.dpi = 192;
    PdfSurface pdf(setup);
    ASSERT_TRUE(pdf.IsValid());
    EXPECT_EQ(pdf.Info().width, 1600);
    EXPECT_TRUE(pdf.Info().printer);
    DrawRoutine(pdf);
  }
  std::vector<PdfPolygon> polygons = ReadPdfFills(ReadAll(pdfPath));
  for (const RecordedCommand* fill : fills) {
    // PDF colours run from 0 to 1: the red of 220 is looked for as about 0.863, within 0.01.
    std::vector<double> colour{fill->Shape().fill.color.GetR() / 255.0, fill->Shape().fill.color.GetG() / 255.0,
                               fill->Shape().fill.color.GetB() / 255.0};
    auto found = std::find_if(polygons.begin(), polygons.end(), [&](const PdfPolygon& p) {
      if (p.colour.size() != 3 || p.figures.size() != 1) return false;
      for (int i = 0; i < 3; ++i)
        if (std::fabs(p.colour[i] - colour[i]) > 0.01) return false;
      return true;
    });
    ASSERT_NE(found, polygons.end()) << "colour " << std::hex << fill->Shape().fill.color.GetValue();
    // Curves are flattened to the device's pixels, so the ellipse has more points at the
    // higher resolution: its bounds agree; straight shapes agree point by point.
    RectD expected = FiguresBounds(fill->Shape().device);
    RectD actual = FiguresBounds({Figure{found->figures[0], true}});
    EXPECT_NEAR(actual.left, 2 * expected.left, 0.3);
    EXPECT_NEAR(actual.top, 2 * expected.top, 0.3);
    EXPECT_NEAR(actual.right, 2 * expected.right, 0.3);
    EXPECT_NEAR(actual.bottom, 2 * expected.bottom, 0.3);
    if (fill->Shape().fill.color == kGreen) continue;
    const std::vector<PointD>& points = fill->Shape().device[0].points;
    // At least as many, since a closed path may name its first point again at the end.
    ASSERT_GE(found->figures[0].size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
      EXPECT_NEAR(found->figures[0][i].x, 2 * points[i].x, 0.01);
      EXPECT_NEAR(found->figures[0][i].y, 2 * points[i].y, 0.01);
    }
  }
}

TEST(BackendTest, AWmfReadBackHoldsTheSameShapes) {
  MetafileSurface metafile(800, 600);
  DrawRoutine(metafile);
  std::string path = lvtest::HomeDir() + "routine.wmf";
  ASSERT_TRUE(metafile.SaveWmf(path));
  std::string stored = ReadAll(path);
  WmfFile wmf = ReadWmf(std::vector<uint8_t>(stored.begin(), stored.end()));
  ASSERT_TRUE(wmf.valid);
  // 800 pixels at 96 per inch and 1440 units per inch are 800 * 15 = 12000 units; 600 pixels are
  // 9000.
  EXPECT_EQ(wmf.inch, 1440);
  EXPECT_EQ(wmf.bounds, (Rect{0, 0, 12000, 9000}));
  EXPECT_EQ(wmf.windowExt, (Size{12000, 9000}));
  EXPECT_EQ(wmf.frameMark, (std::vector<Point>{{0, 0}, {12000, 0}, {12000, 9000}, {0, 9000}}));

  // Solid fills become polygons in the brush's colour, at 15 units per device pixel.
  std::vector<const RecordedCommand*> fills = SolidFills(metafile);
  std::vector<WmfShape> polygons;
  for (const WmfShape& s : wmf.shapes)
    if (s.function == 0x0324 && s.brushStyle == 0) polygons.push_back(s);
  ASSERT_EQ(polygons.size(), fills.size());
  for (size_t i = 0; i < fills.size(); ++i) {
    EXPECT_EQ(polygons[i].brush, fills[i]->Shape().fill.color.ToCOLORREF());
    std::vector<Point> expected;
    for (const PointD& p : fills[i]->Shape().device[0].points)
      expected.push_back({static_cast<int32_t>(std::lround(p.x * 15)), static_cast<int32_t>(std::lround(p.y * 15))});
    EXPECT_EQ(polygons[i].polygons[0], expected) << i;
  }
  EXPECT_EQ(polygons[0].polygons[0], (std::vector<Point>{{1440, 720}, {2880, 720}, {2880, 1440}, {1440, 1440}}));
  // The hatch keeps its style, the dashed line is cut into its dashes (3 on, 1 off, in
  // pen widths), the text keeps its characters.
  auto hatch = std::find_if(wmf.shapes.begin(), wmf.shapes.end(), [](const WmfShape& s) { return s.brushStyle == 2; });
  ASSERT_NE(hatch, wmf.shapes.end());
  std::vector<WmfShape> dashes;
  for (const WmfShape& s : wmf.shapes)
    if (s.function == 0x0325) dashes.push_back(s);
  // 384 device pixels of line, 2 pixels wide: 48 dashes of 6 pixels (90 units) each.
  ASSERT_EQ(dashes.size(), 48u);
  // The line lies at 480 * 15 = 7200. A dash and its gap take 8 pixels or 120 units, so the second
  // dash starts at 120 and 384 / 8 gives the 48 dashes.
  EXPECT_EQ(dashes[0].polygons[0], (std::vector<Point>{{0, 7200}, {90, 7200}}));
  EXPECT_EQ(dashes[1].polygons[0], (std::vector<Point>{{120, 7200}, {210, 7200}}));
  auto text =
      std::find_if(wmf.shapes.begin(), wmf.shapes.end(), [](const WmfShape& s) { return s.function == 0x0521; });
  ASSERT_NE(text, wmf.shapes.end());
  EXPECT_EQ(text->text, "Lumivane");
}

// A rectangle with a pen and a brush: a player fills it up to its outline and no further,
// so the fill's polygon and the outline's lie on the same pixels (GDI's right-and-bottom
// rule for both); without a pen the fill covers the whole box.
TEST(BackendTest, AWmfRectanglesFillEndsWhereItsOutlineRuns) {
  struct Case {
    int penStyle;
    Rect fill;
  };
  // With a pen the right and bottom edges come in by one pixel, 15 units: 2880 becomes 2865 and
  // 1440 becomes 1425.
  for (const Case& c : {Case{PS_SOLID, {720, 720, 2865, 1425}}, Case{PS_NULL, {720, 720, 2880, 1440}}}) {
    SCOPED_TRACE(c.penStyle);
    MetafileSurface metafile(800, 600);
    {
      DeviceContext dc(metafile);
      dc.SetMapMode(MM_ANISOTROPIC);
      dc.SetWindowExtEx(1440, 1440);
      dc.SetViewportExtEx(96, 96);
      dc.SelectPen({c.penStyle, 0, 0});
      dc.SelectBrush({BS_SOLID, kRed.ToCOLORREF(), 0});
      dc.Rectangle(720, 720, 2880, 1440);
    }
    const WmfFile wmf = ReadWmf(metafile.WmfBytes());
    ASSERT_TRUE(wmf.valid);
    // The bounds start inside out, so the first point sets all four sides. If no polygon of a kind
    // is found they stay that way and the comparison fails.
    Rect fill{INT_MAX, INT_MAX, INT_MIN, INT_MIN}, outline = fill;
    for (const WmfShape& shape : wmf.shapes) {
      // A solid brush marks the fill; other shapes count as the outline. The reader has already
      // removed the frame mark, which would otherwise stretch the outline to the whole frame.
      Rect& bounds = shape.brushStyle == 0 ? fill : outline;
      for (const auto& polygon : shape.polygons)
        for (const Point& p : polygon)
          bounds = {std::min(bounds.left, p.x), std::min(bounds.top, p.y), std::max(bounds.right, p.x),
                    std::max(bounds.bottom, p.y)};
    }
    EXPECT_EQ(fill, c.fill);
    if (c.penStyle == PS_SOLID) {
      EXPECT_EQ(outline, c.fill);
    }
  }
}

// The records of an EMF: type and the polygons of EMR_POLYPOLYGON, the text of
// EMR_EXTTEXTOUTW.
struct EmfRecords {
  bool valid = false;
  std::vector<std::vector<std::vector<Point>>> polyPolygons;
  std::vector<std::u16string> texts;
  int stretchedBitmaps = 0;
};

// Walks the records by their byte sizes and, like the WMF reader, sets `valid` only at a proper
// end record.
EmfRecords ReadEmf(const std::vector<uint8_t>& bytes) {
  EmfRecords emf;
  // memcpy reads at any alignment, and a position too near the end gives 0.
  auto u32 = [&](size_t at) -> uint32_t {
    uint32_t v = 0;
    if (at + 4 <= bytes.size()) std::memcpy(&v, &bytes[at], 4);
    return v;
  };
  // The header must be the first record, carry the EMF signature at byte 40 and state the file's
  // exact length at byte 48.
  if (bytes.size() < 88 || u32(0) != 1 || u32(40) != 0x464D4520 || u32(48) != bytes.size()) return emf;
  uint32_t records = u32(52), seen = 0;
  for (size_t at = 0; at + 8 <= bytes.size(); ++seen) {
    uint32_t type = u32(at), size = u32(at + 4);
    // Type and size alone take 8 bytes, and records are multiples of 4 long. A size of 0 would
    // keep the loop in place.
    if (size < 8 || size % 4 || at + size > bytes.size()) return emf;
    if (type == 8) {  // EMR_POLYPOLYGON: bounds, polygon count, point count, counts, points
      uint32_t n = u32(at + 24);
      // The points of all polygons follow the n counts; with one polygon they start at byte 36.
      // `p` runs on from one polygon to the next.
      size_t p = at + 32 + 4 * n;
      std::vector<std::vector<Point>> polygons;
      for (uint32_t i = 0; i < n; ++i) {
        std::vector<Point> polygon;
        for (uint32_t k = 0; k < u32(at + 32 + 4 * i); ++k, p += 8)
          polygon.push_back({static_cast<int32_t>(u32(p)), static_cast<int32_t>(u32(p + 4))});
        polygons.push_back(polygon);
      }
      emf.polyPolygons.push_back(polygons);
    } else if (type == 84) {  // EMR_EXTTEXTOUTW: the text record follows bounds, mode and scales
      size_t text = at + 36;
      // The offset to the characters counts from the start of the record, not from the text part,
      // hence `at + offset` below. Each character takes two bytes.
      uint32_t chars = u32(text + 8), offset = u32(text + 12);
      std::u16string s(chars, u'\0');
      std::memcpy(s.data(), &bytes[at + offset], chars * 2);
      emf.texts.push_back(s);
    } else if (type == 81) {
      ++emf.stretchedBitmaps;
    } else if (type == 14) {  // EMR_EOF
      // The header's count includes the end record, and `seen` has not counted it yet, hence the
      // 1. Nothing may follow the end record.
      emf.valid = seen + 1 == records && at + size == bytes.size();
      return emf;
    }
    at += size;
  }
  return emf;
}

TEST(BackendTest, AnEmfHoldsTheSameShapesAsTheWmf) {
  MetafileSurface metafile(800, 600);
  DrawRoutine(metafile);
  // A second device context draws on the same metafile after the routine, so its picture joins the
  // commands that both formats are written from.
  DeviceContext dc(metafile);
  dc.StretchBlt({10, 10, 20, 20}, Bitmap(2, 2, Color(255, 1, 2, 3)), {0, 0, 2, 2});
  std::string path = lvtest::HomeDir() + "routine.emf";
  ASSERT_TRUE(metafile.SaveEmf(path));
  std::string stored = ReadAll(path);
  EmfRecords emf = ReadEmf(std::vector<uint8_t>(stored.begin(), stored.end()));
  ASSERT_TRUE(emf.valid);
  WmfFile wmf = ReadWmf(metafile.WmfBytes());
  std::vector<std::vector<Point>> wmfPolygons;
  for (const WmfShape& s : wmf.shapes)
    if (s.function == 0x0324) wmfPolygons.push_back(s.polygons[0]);
  // Solid and hatched fills are compared alike. The counts match only because the WMF reader has
  // set the frame mark apart.
  ASSERT_EQ(emf.polyPolygons.size(), wmfPolygons.size());
  for (size_t i = 0; i < wmfPolygons.size(); ++i) EXPECT_EQ(emf.polyPolygons[i][0], wmfPolygons[i]) << i;
  EXPECT_EQ(emf.texts, (std::vector<std::u16string>{u"Lumivane"}));
  EXPECT_EQ(emf.stretchedBitmaps, 1);
  EXPECT_EQ(wmf.stretchedBitmaps, 1);
}

TEST(BackendTest, MetafileUnitsShrinkToKeepLargeFramesInSixteenBits) {
  EXPECT_EQ(WmfUnitsPerInch({800, 600, 96}), 1440);
  // At 1440 units per inch 4000 pixels would need 60000. 32767 * 96 / 4000 is 786.4, so 786 is the
  // largest whole number that fits: it gives 32750, while 787 would give 32791.
  EXPECT_EQ(WmfUnitsPerInch({4000, 100, 96}), 786);  // 4000 px at 786 units per inch fit 32767
  // The accented letter and the euro sign have a byte in Windows-1252, E9 and 80; the Chinese
  // character has none and becomes a question mark.
  EXPECT_EQ(ToWindows1252(u"a\u00e9\u20ac\u4e00"), std::string("a\xe9\x80?"));
}

TEST(ImageFileTest, WritesPngJpegAndBmpAndReadsGif) {
  Bitmap bitmap(64, 32, Color(255, 10, 120, 200));
  // A slanted line over the flat colour, so that swapped rows, columns or colour channels would
  // show in the comparisons below.
  for (int x = 0; x < 64; ++x) bitmap.SetPixel(x, x / 2, Color(255, 250, 250, 0));
  std::string base = lvtest::HomeDir() + "picture";
  ASSERT_TRUE(bitmap.Save(base + ".png", ImageFormat::Png));
  // PNG and BMP lose nothing, so the whole picture must come back equal. JPEG does not keep exact
  // pixels; there only the width and the effect of the quality on the file size are checked.
  EXPECT_EQ(Bitmap::Load(base + ".png"), bitmap);
  ASSERT_TRUE(bitmap.Save(base + ".bmp", ImageFormat::Bmp));
  EXPECT_EQ(Bitmap::Load(base + ".bmp"), bitmap);
  ASSERT_TRUE(bitmap.Save(base + "-low.jpg", ImageFormat::Jpeg, 10));
  ASSERT_TRUE(bitmap.Save(base + "-high.jpg", ImageFormat::Jpeg, 100));
  EXPECT_LT(ReadAll(base + "-low.jpg").size(), ReadAll(base + "-high.jpg").size());
  std::optional<Bitmap> jpeg = Bitmap::Load(base + "-high.jpg");
  ASSERT_TRUE(jpeg.has_value());
  EXPECT_EQ(jpeg->Width(), 64);
  EXPECT_FALSE(bitmap.Save(base + ".gif", ImageFormat::Gif));

  // A 1 x 1 GIF with a transparent pixel.
  const uint8_t gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xFF, 0xFF,
                         0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00,
                         0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
  std::optional<Bitmap> read = Bitmap::FromBytes(std::vector<uint8_t>(std::begin(gif), std::end(gif)));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->Width(), 1);
  EXPECT_EQ(read->GetPixel(0, 0).GetA(), 0);

  // These four bytes are not the PNG signature, so no format is recognised and the result is
  // empty.
  EXPECT_FALSE(Bitmap::FromBytes({'P', 'N', 'G', 0}).has_value());
  EXPECT_FALSE(Bitmap::Load(base + "-missing.png").has_value());
  EXPECT_TRUE(Bitmap(0, 5).IsNull());
}

}  // namespace
}  // namespace gfx
