#pragma once
// The command ids of the router (CEventHandler): one for each action of the main window's
// command table. The window makes an item per id; a view registers handlers for the ids it
// serves. An id a view serves without an action of the window is the view's own.

namespace cmd {

enum ECommandId : int {
  // File
  kPrint = 104,
  kSaveToolAs = 107,
  kSaveAsTemplate = 110,
  // Edit
  kUndo = 111,
  kRedo = 112,
  kCopy = 113,
  kCut = 114,
  kPaste = 115,
  kPasteSpecial = 116,
  kDelete = 117,
  kSelectAll = 118,
  kProperties = 121,
  kNew = 122,
  // Y metrics
  kEditMetrics = 123,
  kEditMilestones = 124,
  // Format
  kQuickFormat = 125,
  kFontName = 126,
  kFontSize = 127,
  kBold = 128,
  kItalic = 129,
  kUnderline = 130,
  kAlignLeft = 131,
  kAlignRight = 132,
  kAlignCenter = 133,
  kIndentIncrease = 135,
  kIndentDecrease = 136,
  kNumberedList = 137,
  kBulletedList = 138,
  kFontColor = 139,
  kLineColor = 140,
  kFillColor = 141,
  kFormatPainter = 142,
  kSetBorder = 143,
  // View
  kZoom = 150,
  kZoomPercent = 151,
  kSelectedMetric = 154,
  kYVariables = 156,
  kFullScreen = 157,
  kAutoPan = 158,
  kPanWindow = 159,
  // Slides
  kFirstSlide = 160,
  kPrevSlide = 161,
  kNextSlide = 162,
  kLastSlide = 163,
  kSelectSlide = 164,
  // Tools
  kProtect = 169,
  // Process maps
  kShowGrid = 170,
  kFlowSelectMode = 172,
  kFlowMultiInsert = 173,
  // Forms
  kFormDesign = 174,
  kFormFillOut = 175,
  kFormToggleMode = 176,
  kInsertLayoutTable = 177,
  kInsertDataTable = 178,
  // Process maps
  kFlowInsertShape = 179,
  kFlowInsertConnector = 180,
  kFlowInsertText = 181,
  // Slides
  kSlideInsertTextBox = 182,
  // Process maps
  kInsertDepartment = 183,
  kInsertPhase = 184,
  // Forms
  kFormInsertControl = 185,
  kFormInsertHyperlink = 186,
  // Slides
  kSlideInsertPicture = 187,
  kSlideNew = 190,
  kSlideInsertTool = 191,
  kSlideInsertLine = 192,
  kSlideInsertShape = 193,
  kSlideDrawFreehand = 194,
  kSlideSelectMode = 195,
  kSlideMultiInsert = 196,
  // Value stream maps
  kVsmInsertShape = 197,
  kVsmInsertConnector = 198,
  kVsmInsertTextBox = 199,
  kVsmSelectMode = 200,
  kVsmMultiInsert = 201,
  kVsmShowGrid = 202,
  kVsmShowTimeline = 203,
  // Export: 1 when a word processor, a presentation program is installed.
  kExportWord = 204,
  kExportPowerPoint = 205,
  // Brainstorm diagrams
  kInsertIdea = 206,
  kInsertAffinity = 207,
};

}  // namespace cmd
