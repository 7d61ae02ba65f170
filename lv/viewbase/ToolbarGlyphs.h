#pragma once
// The pictures of the main window's toolbar buttons, drawn with the canvas so that they
// show wherever the window paints (offscreen too). One image list per window; a glyph's
// number is its index there. Their lines and letters are drawn in the ink of the palette
// the list is made under (ToolbarGlyphInk), so that they show in a dark colour scheme too;
// there a fill that would vanish in the dark bar is drawn lighter, and a light part (a
// page, a note) keeps a dark outline, so that what the light scheme shows stays apart.

#include "platform/vcl/Types.h"

namespace vcl {
class TComponent;
class TImageList;
}  // namespace vcl

// clang-format off
enum EToolbarGlyph : int {
  glOpen, glSave, glPrint, glCut, glCopy, glPaste, glUndo, glRedo, glPanWindow, glAutoPan,
  glBold, glItalic, glUnderline, glAlignLeft, glAlignCenter, glAlignRight, glNumbers, glBullets,
  glIndentDecrease, glIndentIncrease, glFontColor, glLineColor, glFillColor, glBorder, glPainter,
  glSelect, glMultiInsert, glProcess, glDecision, glTerminator, glConnector, glDocument, glData,
  glStorage, glDelay, glDisplay, glDiskStorage, glTransport, glAlternate,
  glLineStraight, glLineRightAngle, glLineStraightArrow, glLineRightAngleArrow, glLineStraightArrows,
  glLineRightAngleArrows, glTextBox, glDepartment, glPhase, glGrid, glIdea, glAffinity,
  glFirst, glPrevious, glNext, glLast, glFullScreen, glNewSlide, glPicture, glFreehand, glOval,
  glRectangle, glWord, glPowerPoint, glDesign, glFillOut, glCheck, glOption, glList, glDropDown,
  glDate, glBarChart, glPareto, glScatter, glGantt, glFormula, glRichEdit, glOptionalSection,
  glNumeric, glHyperlink, glLayoutTable, glDataTable, glMetrics, glMilestones, glVariables,
  glTimeline, glInventory, glFactory, glTruck, glKanban, glKaizen, glOperator, glInformation,
  glCoach,
  glGlyphCount
};
// clang-format on

// The ink of the glyphs' lines on the palette's buttons: a dark grey on a light button
// face; on a dark one (a dark colour scheme), where dark lines would vanish, the palette's
// button text.
vcl::TColor ToolbarGlyphInk();
// A new image list owned by `owner` holding every glyph, 16 by 16, in today's ink.
vcl::TImageList* MakeToolbarImages(vcl::TComponent* owner);
// The same glyphs, drawn once for the process and each ink, for image lists that copy a
// few of them: each new frame or module copies what it shows instead of drawing every
// glyph again. Never freed; user-interface thread only.
const vcl::TImageList& SharedToolbarImages();
