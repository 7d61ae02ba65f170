/*
 * Turns a presentation held in memory into the parts of a .pptx package by joining XML strings.
 * PresentationPackage drives the work: it adds the slide master with its layouts and theme, then a
 * notes master if some slide has notes text, then the slides, and finally the presentation part
 * that lists them. Slides, layouts, masters and notes pages all go through ShapeTreeXml, which
 * writes the live shapes and adds pictures to the package as it meets them. The Package is the
 * state they share: Relate hands back the relationship id that the XML of the referring part must
 * quote, so a part's text can be finished only after the relationships it quotes are made.
 */
#include "platform/office/PowerPointWriter.h"

#include "platform/office/PowerPoint.h"

namespace office {

namespace {

constexpr std::string_view kNamespaces =
    " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
    " xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";
constexpr std::string_view kContentType = "application/vnd.openxmlformats-officedocument.presentationml.";
// The root group takes shape id 1, so ShapeTreeXml numbers the real shapes from 2.
constexpr std::string_view kGroupHeader =
    "<p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr><a:xfrm>"
    "<a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/><a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"0\" cy=\"0\"/>"
    "</a:xfrm></p:grpSpPr>";
// Masters carry this full map from colour roles to theme colours; layouts, slides and notes slides
// carry kMasterColours instead, which defers to it.
constexpr std::string_view kColourMap =
    "<p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\" accent2=\"accent2\" "
    "accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" accent6=\"accent6\" hlink=\"hlink\" "
    "folHlink=\"folHlink\"/>";
constexpr std::string_view kMasterColours = "<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr>";
constexpr std::string_view kBackground = "<p:bg><p:bgRef idx=\"1001\"><a:schemeClr val=\"bg1\"/></p:bgRef></p:bg>";

struct LayoutName {
  int layout;
  const char* type;
  const char* name;
};
// One row for each layout that Slides::Add accepts. The number both builds the model slide in
// AddMaster and names the layout part that AddSlide refers to, so a layout without a row would
// leave its slides pointing at a part that does not exist.
const LayoutName kLayoutNames[] = {{ppLayoutTitle, "title", "Title Slide"},
                                   {ppLayoutText, "tx", "Title and Text"},
                                   {ppLayoutLargeObject, "objOnly", "Large Object"},
                                   {ppLayoutObject, "obj", "Title and Object"}};

// The root is named without its prefix, and the attributes must bring their own leading space.
// Declaring all three namespaces here lets every fragment in the body use a:, r: and p: freely.
// The body goes in as it stands, so it must already be well-formed XML.
std::string PartXml(std::string_view root, std::string_view attributes, std::string_view body) {
  return std::string(kXmlDeclaration) + "<p:" + std::string(root) + std::string(kNamespaces) + std::string(attributes) +
         ">" + std::string(body) + "</p:" + std::string(root) + ">";
}

std::string ContentType(std::string_view kind) { return std::string(kContentType) + std::string(kind) + "+xml"; }

// The idx ties a placeholder on a slide to the one with the same idx on its layout, so both must
// come from this one function. An object gives no type because that is the format's default. kNone
// yields nothing, which leaves an ordinary shape.
std::string PlaceholderXml(PlaceholderKind kind) {
  switch (kind) {
    case PlaceholderKind::kTitle: return "<p:ph type=\"title\"/>";
    case PlaceholderKind::kCenteredTitle: return "<p:ph type=\"ctrTitle\"/>";
    case PlaceholderKind::kSubtitle: return "<p:ph type=\"subTitle\" idx=\"1\"/>";
    case PlaceholderKind::kBody: return "<p:ph type=\"body\" idx=\"1\"/>";
    case PlaceholderKind::kObject: return "<p:ph idx=\"1\"/>";
    case PlaceholderKind::kSlideImage: return "<p:ph type=\"sldImg\"/>";
    case PlaceholderKind::kNotes: return "<p:ph type=\"body\" idx=\"1\"/>";
    case PlaceholderKind::kNone: break;
  }
  return {};
}

std::string TransformXml(const ShapeGeometry& g) {
  return "<a:xfrm><a:off x=\"" + Emu(g.left) + "\" y=\"" + Emu(g.top) + "\"/><a:ext cx=\"" + Emu(g.width) + "\" cy=\"" +
         Emu(g.height) + "\"/></a:xfrm>";
}

// Starts with a space so that it can follow an element name directly. Attributes for bold and
// underline appear only when set; otherwise the inherited style decides.
std::string FormatAttributes(const RunFormat& format) {
  return std::string(" lang=\"en-US\"") + (format.bold ? " b=\"1\"" : "") + (format.underline ? " u=\"sng\"" : "");
}

// Whether a placeholder's paragraphs carry the list's bullets (a subtitle is no list).
enum class Bullets { kInherited, kNone };

// The schema fixes the order inside a paragraph: properties first, then the runs, then the
// end-of-paragraph format.
std::string ParagraphXml(const TextParagraph& paragraph, Bullets bullets) {
  std::string xml = "<a:p>";
  // The model counts levels from 1, the file from 0: level 3 becomes lvl="2", and level 1 is left
  // out because 0 is the default.
  const std::string level = paragraph.level > 1 ? " lvl=\"" + std::to_string(paragraph.level - 1) + "\"" : "";
  // A subtitle takes its style from the master's body style, which has bullets and a hanging
  // indent, so both are switched off here paragraph by paragraph.
  if (bullets == Bullets::kNone)
    xml += "<a:pPr marL=\"0\" indent=\"0\"" + level + "><a:buNone/></a:pPr>";
  else if (!level.empty())
    xml += "<a:pPr" + level + "/>";
  for (const auto& [text, format] : paragraph.runs)
    xml += "<a:r><a:rPr" + FormatAttributes(format) + "/><a:t>" + XmlText(text) + "</a:t></a:r>";
  return xml + "<a:endParaRPr" + FormatAttributes(paragraph.end) + "/></a:p>";
}

std::string TextBodyXml(const TextFrame* frame, Bullets bullets) {
  std::string xml = "<p:txBody><a:bodyPr/><a:lstStyle/>";
  // A text body must hold at least one paragraph, hence the empty one when there is no frame.
  if (!frame) return xml + "<a:p/></p:txBody>";
  for (const TextParagraph& paragraph : frame->Paragraphs()) xml += ParagraphXml(paragraph, bullets);
  return xml + "</p:txBody>";
}

// The position is written even where it equals the layout's, so a placeholder that was moved or
// resized keeps its own rectangle.
std::string PlaceholderShapeXml(const Shape& shape, int id) {
  const std::string number = std::to_string(id);
  std::string xml = "<p:sp><p:nvSpPr><p:cNvPr id=\"" + number + "\" name=\"Placeholder " + number +
                    "\"/><p:cNvSpPr><a:spLocks noGrp=\"1\"/></p:cNvSpPr><p:nvPr>" +
                    PlaceholderXml(shape.Placeholder()) + "</p:nvPr></p:nvSpPr><p:spPr>" +
                    TransformXml(shape.Geometry()) + "</p:spPr>";
  const Bullets bullets = shape.Placeholder() == PlaceholderKind::kSubtitle ? Bullets::kNone : Bullets::kInherited;
  // A slide image shows the slide itself and gets no text body.
  if (shape.Placeholder() != PlaceholderKind::kSlideImage) xml += TextBodyXml(shape.GetTextFrame(), bullets);
  return xml + "</p:sp>";
}

// The relationship id must belong to the part that holds this XML, because r:embed is looked up
// among that part's own relationships. The image is stretched over the whole rectangle, so any
// scaling done in the model shows through the geometry alone.
std::string PictureShapeXml(const Shape& shape, int id, const std::string& relationship) {
  const std::string number = std::to_string(id);
  return "<p:pic><p:nvPicPr><p:cNvPr id=\"" + number + "\" name=\"Picture " + number +
         "\"/><p:cNvPicPr><a:picLocks noChangeAspect=\"1\"/></p:cNvPicPr><p:nvPr/></p:nvPicPr><p:blipFill>"
         "<a:blip r:embed=\"" +
         relationship + "\"/><a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr>" +
         TransformXml(shape.Geometry()) + "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr></p:pic>";
}

// The shape tree of a slide, layout or notes page; pictures go into the package as media
// related to `part`.
std::string ShapeTreeXml(const Shapes& shapes, Package& package, const std::string& part, const char* name = nullptr) {
  // The name is put into the attribute unescaped; callers pass only the fixed names of
  // kLayoutNames.
  std::string xml = std::string("<p:cSld") + (name ? std::string(" name=\"") + name + "\"" : "") + "><p:spTree>" +
                    std::string(kGroupHeader);
  int id = 1;
  // Deleted shapes are not in Live(), so they use up no id and their pictures never reach the
  // package.
  for (const Shape* shape : shapes.Live()) {
    if (const Picture* picture = shape->GetPicture())
      xml += PictureShapeXml(*shape, ++id, package.Relate(part, "image", package.AddMedia("ppt/media/", *picture)));
    else
      xml += PlaceholderShapeXml(*shape, ++id);
  }
  return xml + "</p:spTree></p:cSld>";
}

std::string LevelStyles(const char* bullet) {
  std::string xml;
  for (int level = 1; level <= kMaxIndentLevel; ++level) {
    // Margins are in EMU, 12700 to the point, and sizes in hundredths of a point. Level 1 gets
    // margin 342900 (27 points) and size 3200 (32 points); level 5 gets 342900 + 4 × 400050 =
    // 1943100 and size 1600. The negative indent pulls the first line back by 27 points to make
    // room for the bullet.
    const int margin = 342900 + 400050 * (level - 1);
    xml += "<a:lvl" + std::to_string(level) + "pPr marL=\"" + std::to_string(margin) + "\" indent=\"-342900\">";
    xml += bullet ? std::string("<a:buChar char=\"") + bullet + "\"/>" : std::string("<a:buNone/>");
    xml +=
        "<a:defRPr sz=\"" + std::to_string(3200 - 400 * (level - 1)) + "\"/></a:lvl" + std::to_string(level) + "pPr>";
  }
  return xml;
}

std::string ThemeXml() {
  std::string colours;
  // The schema demands the order dk1, lt1, dk2, lt2, the accents, then the link colours. The first
  // two are written in the text below, so these rows must keep their order and follow them.
  const char* const accents[][2] = {{"dk2", "1F497D"},     {"lt2", "EEECE1"},     {"accent1", "4F81BD"},
                                    {"accent2", "C0504D"}, {"accent3", "9BBB59"}, {"accent4", "8064A2"},
                                    {"accent5", "4BACC6"}, {"accent6", "F79646"}, {"hlink", "0000FF"},
                                    {"folHlink", "800080"}};
  for (const auto& [name, value] : accents)
    colours += std::string("<a:") + name + "><a:srgbClr val=\"" + value + "\"/></a:" + name + ">";
  std::string fills, lines, effects;
  // Each style list of a theme needs at least three entries, so the same plain entry is repeated.
  // phClr stands for the colour given by whatever refers to the style.
  for (int i = 0; i < 3; ++i) {
    fills += "<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>";
    lines += "<a:ln w=\"9525\"><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill></a:ln>";
    effects += "<a:effectStyle><a:effectLst/></a:effectStyle>";
  }
  const std::string font = "<a:latin typeface=\"Calibri\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/>";
  return std::string(kXmlDeclaration) +
         "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"Lumivane\">"
         "<a:themeElements><a:clrScheme name=\"Lumivane\"><a:dk1><a:srgbClr val=\"000000\"/></a:dk1>"
         "<a:lt1><a:srgbClr val=\"FFFFFF\"/></a:lt1>" +
         colours +
         "</a:clrScheme><a:fontScheme name=\"Lumivane\">"
         "<a:majorFont>" +
         font + "</a:majorFont><a:minorFont>" + font +
         "</a:minorFont></a:fontScheme>"
         "<a:fmtScheme name=\"Lumivane\"><a:fillStyleLst>" +
         fills + "</a:fillStyleLst><a:lnStyleLst>" + lines + "</a:lnStyleLst><a:effectStyleLst>" + effects +
         "</a:effectStyleLst><a:bgFillStyleLst>" + fills +
         "</a:bgFillStyleLst></a:fmtScheme></a:themeElements><a:objectDefaults/><a:extraClrSchemeLst/></a:theme>";
}

// The master, its layouts and its theme; returns the master's part name.
std::string AddMaster(Package& package) {
  const std::string master = "ppt/slideMasters/slideMaster1.xml";
  package.AddXmlPart("ppt/theme/theme1.xml", "application/vnd.openxmlformats-officedocument.theme+xml", ThemeXml());
  std::string layoutIds;
  // Layout ids must be at least 2147483648 and differ from the master's, which PresentationPackage
  // sets to exactly that value; the four layouts therefore take 2147483649 to 2147483652. The type
  // is unsigned long because these numbers exceed a 32-bit int.
  unsigned long id = 2147483649UL;
  for (const LayoutName& row : kLayoutNames) {
    // Part numbers are the layout constants, so they run 1, 2, 15, 16 with gaps. AddSlide builds
    // the same path from Slide::Layout(), and the two must change together.
    const std::string part = "ppt/slideLayouts/slideLayout" + std::to_string(row.layout) + ".xml";
    // A throwaway slide supplies the placeholders, so a layout has the same ones in the same
    // places as a new slide made from it.
    const Slide model(row.layout);
    package.AddXmlPart(part, ContentType("slideLayout"),
                       PartXml("sldLayout", std::string(" type=\"") + row.type + "\" preserve=\"1\"",
                               ShapeTreeXml(model.Content(), package, part, row.name) + std::string(kMasterColours)));
    package.Relate(part, "slideMaster", master);
    layoutIds += "<p:sldLayoutId id=\"" + std::to_string(id++) + "\" r:id=\"" +
                 package.Relate(master, "slideLayout", part) + "\"/>";
  }
  package.Relate(master, "theme", "ppt/theme/theme1.xml");
  // The master needs a title and a body placeholder for the others to inherit from, and this
  // layout has just those two.
  const Slide titleAndText(ppLayoutText);
  const std::string styles = "<p:txStyles><p:titleStyle>" + LevelStyles(nullptr) + "</p:titleStyle><p:bodyStyle>" +
                             LevelStyles("\xE2\x80\xA2") + "</p:bodyStyle><p:otherStyle/></p:txStyles>";
  package.AddXmlPart(master, ContentType("slideMaster"),
                     PartXml("sldMaster", "",
                             ShapeTreeXml(titleAndText.Content(), package, master) + std::string(kColourMap) +
                                 "<p:sldLayoutIdLst>" + layoutIds + "</p:sldLayoutIdLst>" + styles));
  return master;
}

std::string AddNotesMaster(Package& package) {
  const std::string master = "ppt/notesMasters/notesMaster1.xml";
  package.AddXmlPart("ppt/theme/theme2.xml", "application/vnd.openxmlformats-officedocument.theme+xml", ThemeXml());
  package.Relate(master, "theme", "ppt/theme/theme2.xml");
  const NotesPage model;
  package.AddXmlPart(
      master, ContentType("notesMaster"),
      PartXml("notesMaster", "", ShapeTreeXml(model.Content(), package, master) + std::string(kColourMap)));
  return master;
}

// A notes page that was merely asked for, or whose notes placeholder is empty or deleted, does not
// count. The kind is tested before the text because a picture has no text frame.
bool HasNotes(const Slide& slide) {
  if (!slide.Notes()) return false;
  for (const Shape* shape : slide.Notes()->Content().Live())
    if (shape->Placeholder() == PlaceholderKind::kNotes && !shape->GetTextFrame()->IsEmpty()) return true;
  return false;
}

// An empty notesMaster is fine for a slide without notes, since the function returns before using
// it. The slide and its notes slide refer to each other, so both relationships are made.
void AddSlide(Package& package, const Slide& slide, int number, const std::string& notesMaster) {
  const std::string part = "ppt/slides/slide" + std::to_string(number) + ".xml";
  package.Relate(part, "slideLayout", "ppt/slideLayouts/slideLayout" + std::to_string(slide.Layout()) + ".xml");
  package.AddXmlPart(part, ContentType("slide"),
                     PartXml("sld", "", ShapeTreeXml(slide.Content(), package, part) + std::string(kMasterColours)));
  if (!HasNotes(slide)) return;
  const std::string notes = "ppt/notesSlides/notesSlide" + std::to_string(number) + ".xml";
  package.Relate(part, "notesSlide", notes);
  package.Relate(notes, "notesMaster", notesMaster);
  package.Relate(notes, "slide", part);
  package.AddXmlPart(
      notes, ContentType("notesSlide"),
      PartXml("notes", "", ShapeTreeXml(slide.Notes()->Content(), package, notes) + std::string(kMasterColours)));
}

}  // namespace

Package PresentationPackage(const Presentation& presentation) {
  Package package;
  const std::string main = "ppt/presentation.xml";
  package.Relate("", "officeDocument", main);
  const std::string master = AddMaster(package);
  const std::string masterIds = "<p:sldMasterIdLst><p:sldMasterId id=\"2147483648\" r:id=\"" +
                                package.Relate(main, "slideMaster", master) + "\"/></p:sldMasterIdLst>";
  const Slides& slides = presentation.Content();
  bool anyNotes = false;
  // Uses the same test as AddSlide. If the two differed, a notes slide could be related to a notes
  // master that was never added.
  for (int i = 1; i <= slides.Count(); ++i) anyNotes = anyNotes || HasNotes(*slides.Item(i));
  std::string notesIds;
  const std::string notesMaster = anyNotes ? AddNotesMaster(package) : std::string();
  if (anyNotes)
    notesIds = "<p:notesMasterIdLst><p:notesMasterId r:id=\"" + package.Relate(main, "notesMaster", notesMaster) +
               "\"/></p:notesMasterIdLst>";
  std::string slideIds;
  for (int i = 1; i <= slides.Count(); ++i) {
    AddSlide(package, *slides.Item(i), i, notesMaster);
    // Slide ids start at 256, the lowest the format allows: slide 1 gets 255 + 1. The order of
    // these entries is the order in which the slides are shown.
    slideIds += "<p:sldId id=\"" + std::to_string(255 + i) + "\" r:id=\"" +
                package.Relate(main, "slide", "ppt/slides/slide" + std::to_string(i) + ".xml") + "\"/>";
  }
  // With no slides the list is left out altogether. The lists joined below keep the schema's
  // order: masters, notes masters, slides, then the sizes. Notes pages use the slide's measures
  // swapped, 540 wide by 720 high, and so stand upright.
  if (!slideIds.empty()) slideIds = "<p:sldIdLst>" + slideIds + "</p:sldIdLst>";
  package.Relate(main, "theme", "ppt/theme/theme1.xml");
  package.AddXmlPart(main, ContentType("presentation.main"),
                     PartXml("presentation", "",
                             masterIds + notesIds + slideIds + "<p:sldSz cx=\"" + Emu(kSlideWidth) + "\" cy=\"" +
                                 Emu(kSlideHeight) + "\" type=\"screen4x3\"/><p:notesSz cx=\"" + Emu(kSlideHeight) +
                                 "\" cy=\"" + Emu(kSlideWidth) + "\"/>"));
  return package;
}

}  // namespace office
