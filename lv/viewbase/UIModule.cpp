/*
 * Builds the user interface's data module: the constructor makes the image lists by name, fills
 * four of them with pictures and hooks up the colour set. Two pairs of parallel tables, member
 * pointers and names, drive the making of the lists, and the module owns what it makes. Pictures
 * come from the shared toolbar glyphs or from small painters here, and a picture's position in its
 * list is its number, so unused places are filled with clear images. The global pointer is set
 * last, once the lists exist, and is taken back by the destructor.
 */
#include "lv/viewbase/UIModule.h"

#include <cstddef>
#include <memory>

#include "lv/viewbase/NodeData.h"
#include "lv/viewbase/ToolbarGlyphs.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"

using namespace vcl;

TUIModule* UIModule = nullptr;

namespace {

// One cell of the palette. The colour is written red first, as on the web, and must go through
// FromRgb before a canvas or control gets it.
struct NamedColor {
  const char16_t* name;
  unsigned rgb;  // 0xRRGGBB
};

constexpr int kColorColumns = 8;
constexpr int kColorRows = 6;

// clang-format off
constexpr NamedColor kColorSet[kColorRows][kColorColumns] = {
    {{u"Black", 0x000000}, {u"Brown", 0x993300}, {u"Olive Green", 0x333300}, {u"Dark Green", 0x003300},
     {u"Dark Teal", 0x003366}, {u"Dark Blue", 0x000080}, {u"Indigo", 0x333399}, {u"Gray-80%", 0x333333}},
    {{u"Dark Red", 0x800000}, {u"Orange", 0xFF6600}, {u"Dark Yellow", 0x808000}, {u"Green", 0x008000},
     {u"Teal", 0x008080}, {u"Blue", 0x0000FF}, {u"Blue-Gray", 0x666699}, {u"Gray-50%", 0x808080}},
    {{u"Red", 0xFF0000}, {u"Light Orange", 0xFF9900}, {u"Lime", 0x99CC00}, {u"Sea Green", 0x339966},
     {u"Aqua", 0x33CCCC}, {u"Light Blue", 0x3366FF}, {u"Violet", 0x800080}, {u"Gray-40%", 0x969696}},
    {{u"Pink", 0xFF00FF}, {u"Gold", 0xFFCC00}, {u"Yellow", 0xFFFF00}, {u"Bright Green", 0x00FF00},
     {u"Turquoise", 0x00FFFF}, {u"Sky Blue", 0x00CCFF}, {u"Plum", 0x993366}, {u"Gray-25%", 0xC0C0C0}},
    {{u"Rose", 0xFF99CC}, {u"Tan", 0xFFCC99}, {u"Light Yellow", 0xFFFF99}, {u"Light Green", 0xCCFFCC},
     {u"Light Turquoise", 0xCCFFFF}, {u"Pale Blue", 0x99CCFF}, {u"Lavender", 0xCC99FF}, {u"Gray-10%", 0xE5E5E5}},
    {{u"Light Rose", 0xFFCCE5}, {u"Light Tan", 0xFFE5CC}, {u"Pale Yellow", 0xFFFFCC}, {u"Pale Green", 0xE5FFE5},
     {u"Pale Turquoise", 0xE5FFFF}, {u"Soft Blue", 0xCCE5FF}, {u"Light Lavender", 0xE5CCFF}, {u"White", 0xFFFFFF}},
};
// clang-format on

// The class library's colours hold red in the low byte.
constexpr TColor FromRgb(unsigned rgb) {
  // Swaps the red and blue bytes and leaves green in place: Orange, 0xFF6600, becomes 0x0066FF.
  // The painters below write their colours directly in the swapped order and don't call this.
  return static_cast<TColor>((rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16);
}

// The image lists in their order; the colour set sits between imlTaskPaneNavigation and
// imlExport.
// clang-format off
constexpr TImageList* TUIModule::*kImageLists[] = {
    &TUIModule::imlFlowShapes, &TUIModule::imlFlowCommon, &TUIModule::imlFlowConnectors, &TUIModule::imlFormTools,
    &TUIModule::imlFormCommon, &TUIModule::imlTeamCommon, &TUIModule::imlTaskCommon, &TUIModule::imlMetricsCommon,
    &TUIModule::imlTaskPriority, &TUIModule::imlProcessCommon, &TUIModule::imlFlowOrder, &TUIModule::imlFlowGrouping,
    &TUIModule::imlFlowAlign, &TUIModule::imlFlowSpace, &TUIModule::imlFlowSize, &TUIModule::imlFormatting,
    &TUIModule::imlToolkit, &TUIModule::imlItemImages, &TUIModule::imlStandard, &TUIModule::imlSlides,
    &TUIModule::imlWindow, &TUIModule::imlInsert, &TUIModule::imlBrainstormCommon, &TUIModule::imlTable,
    &TUIModule::imlConsensusCommon, &TUIModule::imlHelpCommon, &TUIModule::imlTaskPaneNavigation,
};
// Kept apart from the first table so that the constructor can create the colour set between the
// two groups, which fixes its place among the module's components.
constexpr TImageList* TUIModule::*kLaterImageLists[] = {
    &TUIModule::imlExport, &TUIModule::imlPictureLayout, &TUIModule::imlBorders, &TUIModule::imlVSMCommon,
    &TUIModule::imlCustomData, &TUIModule::imlVsmConnectors, &TUIModule::imlDashboard, &TUIModule::imlTessarin,
};
// MakeLists pairs these with kImageLists by position. The compiler refuses tables of different
// length, but two names in the wrong order would compile and make ImageList return the wrong list.
constexpr const char16_t* kImageListNames[] = {
    u"imlFlowShapes", u"imlFlowCommon", u"imlFlowConnectors", u"imlFormTools", u"imlFormCommon", u"imlTeamCommon",
    u"imlTaskCommon", u"imlMetricsCommon", u"imlTaskPriority", u"imlProcessCommon", u"imlFlowOrder",
    u"imlFlowGrouping", u"imlFlowAlign", u"imlFlowSpace", u"imlFlowSize", u"imlFormatting", u"imlToolkit",
    u"imlItemImages", u"imlStandard", u"imlSlides", u"imlWindow", u"imlInsert", u"imlBrainstormCommon", u"imlTable",
    u"imlConsensusCommon", u"imlHelpCommon", u"imlTaskPaneNavigation",
};
constexpr const char16_t* kLaterImageListNames[] = {
    u"imlExport", u"imlPictureLayout", u"imlBorders", u"imlVSMCommon", u"imlCustomData", u"imlVsmConnectors",
    u"imlDashboard", u"imlTessarin",
};
// clang-format on

template <std::size_t N>
void MakeLists(TUIModule& module, TImageList* TUIModule::*const (&fields)[N], const char16_t* const (&names)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    // The module as owner frees the list, so the destructor has nothing to delete.
    auto* list = new TImageList(&module);
    list->SetName(names[i]);
    module.*fields[i] = list;
  }
}

// The standard images the program's toolbars and marks use, by index, drawn as the main
// window's toolbar pictures are; an index without a picture of its own stays clear.
struct StandardImage {
  int index;
  EToolbarGlyph glyph;
};
// Indexes missing here, such as 0 and 4, are clear places. A new entry needs an index below
// kStandardImageCount, or the fill loop does not reach it.
constexpr StandardImage kStandardImages[] = {
    {1, glOpen}, {2, glSave}, {3, glPrint}, {5, glCut}, {6, glCopy}, {7, glPaste}, {8, glUndo}, {9, glRedo},
};
// Indexes 0 to 16, so the coach mark at 16 takes the last place.
constexpr int kStandardImageCount = 17;
constexpr int kCoachImage = 16;  // the coach mark, the image of Edit Coach

// A blue disc with a white question mark.
void PaintCoachImage(TCanvas& canvas) {
  canvas.Pen().SetColor(0x803000);
  canvas.Brush().SetStyle(bsSolid);
  // Blue stands in the high byte: 0xD08030 is blue 0xD0, green 0x80, red 0x30.
  canvas.Brush().SetColor(0xD08030);
  canvas.Ellipse(1, 1, 15, 15);
  canvas.Font().SetName(u"DejaVu Sans");
  canvas.Font().SetHeight(-11);
  canvas.Font().SetStyle(fsBold);
  canvas.Font().SetColor(clWhite);
  // With a solid brush the text would be drawn on a filled box that covers part of the disc.
  // Measuring comes after the font is set, since the centring depends on its size.
  canvas.Brush().SetStyle(bsClear);
  canvas.TextOut((16 - canvas.TextWidth(u"?")) / 2, (16 - canvas.TextHeight(u"?")) / 2, u"?");
}

void FillStandardImages(TImageList& standard) {
  const TImageList& glyphs = SharedToolbarImages();
  // Each pass appends one image even when nothing is drawn, which keeps image number and index
  // equal. The painter refers to the loop's index instead of copying it, so it may not be kept
  // beyond the loop.
  for (int index = 0; index < kStandardImageCount; ++index)
    standard.AddPainted([&](TCanvas& canvas) {
      for (const StandardImage& image : kStandardImages)
        if (image.index == index) glyphs.Draw(canvas, 0, 0, image.glyph);
      if (index == kCoachImage) PaintCoachImage(canvas);
    });
}

constexpr int kFirstPriorityImage = 4;
constexpr int kLastPriorityImage = 8;

// A yellow note with three lines of writing: the comment mark of diagram shapes.
void PaintCommentImage(TCanvas& canvas) {
  canvas.Pen().SetColor(0x2070A0);
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(0x80F0FF);
  canvas.Rectangle(2, 2, 14, 14);
  canvas.Pen().SetColor(0x606060);
  for (int y : {5, 8, 11}) {
    canvas.MoveTo(4, y);
    canvas.LineTo(12, y);
  }
}

// Two blue chain links: the hyperlink mark of diagram shapes.
void PaintHyperlinkImage(TCanvas& canvas) {
  canvas.Pen().SetColor(0xB05010);
  canvas.Pen().SetWidth(2);
  canvas.Brush().SetStyle(bsClear);
  canvas.RoundRect(1, 5, 10, 11, 5, 5);
  canvas.RoundRect(6, 5, 15, 11, 5, 5);
  // The other painters here set no pen width of their own, so the wide pen is not left behind on
  // the canvas.
  canvas.Pen().SetWidth(1);
}

// A disc with the priority's digit, red for the highest (1) through to grey for the lowest (5).
void PaintPriorityImage(TCanvas& canvas, int priority) {
  // Indexed by priority less one, so the priority must be 1 to 5; the digit below likewise relies
  // on a single figure. Red is the low byte here: 0x1C1CD8 has red 0xD8.
  static constexpr TColor kDiscColours[] = {0x1C1CD8, 0x1C7CF0, 0x10A8E0, 0xB07820, 0x909090};
  canvas.Pen().SetColor(0x404040);
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(kDiscColours[priority - 1]);
  canvas.Ellipse(1, 1, 15, 15);
  const std::u16string digit(1, static_cast<char16_t>(u'0' + priority));
  canvas.Font().SetName(u"DejaVu Sans");
  canvas.Font().SetHeight(-10);
  canvas.Font().SetStyle(fsBold);
  canvas.Font().SetColor(clWhite);
  canvas.Brush().SetStyle(bsClear);
  canvas.TextOut((16 - canvas.TextWidth(digit)) / 2, (16 - canvas.TextHeight(digit)) / 2, digit);
}

// The diagram control's marks by index: 0 the comment, 1 the hyperlink, 2 and 3 empty, 4 to 8
// the priorities 1 to 5 of brainstorm ideas.
void FillMarkerImages(TImageList& markers) {
  for (int index = 0; index <= kLastPriorityImage; ++index)
    markers.AddPainted([index](TCanvas& canvas) {
      if (index == 0) PaintCommentImage(canvas);
      if (index == 1) PaintHyperlinkImage(canvas);
      // Maps the index to the priority: image 4 gives 4 - 4 + 1 = 1, and image 8 gives 5. Images 2
      // and 3 match no line and stay clear.
      if (index >= kFirstPriorityImage) PaintPriorityImage(canvas, index - kFirstPriorityImage + 1);
    });
}

// The project items' and the tools' pictures by their index; glGlyphCount leaves an unused
// place clear.
// clang-format off
constexpr EToolbarGlyph kItemGlyphs[kItemImageCount] = {
    glGlyphCount, glOpen, glDate, glDepartment, glGantt, glDataTable,
    glMetrics, glOpen, glBarChart, glList, glGrid, glDocument,
};
// The position in the table is the image number, so an entry put in the middle shifts the pictures
// after it.
constexpr EToolbarGlyph kToolkitGlyphs[] = {
    glKaizen, glProcess, glFillOut, glGlyphCount, glIdea, glPhase,
    glDocument, glCheck, glNewSlide, glGlyphCount, glGlyphCount, glFactory,
};
// clang-format on

template <std::size_t N>
void AddGlyphs(TImageList& list, const EToolbarGlyph (&table)[N]) {
  const TImageList& glyphs = SharedToolbarImages();
  // An unused place still appends an image: in kToolkitGlyphs entry 3 is clear, and glIdea
  // therefore keeps number 4. Images are added after those the list already holds, so the numbers
  // match the table when the list starts empty.
  for (EToolbarGlyph glyph : table)
    list.AddPainted([&](TCanvas& canvas) {
      if (glyph != glGlyphCount) glyphs.Draw(canvas, 0, 0, glyph);
    });
}

}  // namespace

void AddItemImages(TImageList& list) { AddGlyphs(list, kItemGlyphs); }
void AddToolkitImages(TImageList& list) { AddGlyphs(list, kToolkitGlyphs); }

TUIModule::TUIModule(TComponent* owner) : TDataModule(owner) {
  SetName(u"UIModule");
  // Must come before the fills below, which dereference list pointers that are null until this
  // call has set them.
  MakeLists(*this, kImageLists, kImageListNames);
  FillStandardImages(*imlStandard);
  FillMarkerImages(*imlInsert);
  AddItemImages(*imlItemImages);
  AddToolkitImages(*imlToolkit);
  tbxColorSet = new TTBXColorSet(this);
  tbxColorSet->SetName(u"tbxColorSet");
  tbxColorSet->SetColCount(kColorColumns);
  tbxColorSet->SetRowCount(kColorRows);
  // The handler holds a plain pointer to the module. That holds good because the module owns the
  // colour set and frees it with itself.
  tbxColorSet->OnGetColorInfo = [this](TObject* sender, int col, std::u16string& name, TColor& color, int row) {
    OnGetColorInfo(sender, col, name, color, row);
  };
  MakeLists(*this, kLaterImageLists, kLaterImageListNames);
  UIModule = this;
}

TUIModule::~TUIModule() {
  // Leaves the pointer alone if another module has been made since and has taken it over.
  if (UIModule == this) UIModule = nullptr;
}

void TUIModule::OnGetColorInfo(TObject*, int col, std::u16string& name, TColor& color, int row) {
  if (col < 0 || row < 0 || col >= kColorColumns || row >= kColorRows) {
    name.clear();
    color = clNone;
    return;
  }
  // The table is stored by row, while the event names the column first: column 1, row 0 is Brown.
  name = kColorSet[row][col].name;
  color = FromRgb(kColorSet[row][col].rgb);
}

// Walks the module's components and takes the first image list whose name matches exactly, case
// included. Other components are passed over, so asking for tbxColorSet gives null.
TImageList* TUIModule::ImageList(std::u16string_view name) const {
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* list = dynamic_cast<TImageList*>(Components(i)); list && list->Name() == name) return list;
  return nullptr;
}
