#pragma once
// Which editing commands apply to the selection of a document in the browser control and
// what formatting it has, worked out in one call for the menus and toolbars of the form
// and metrics views. Nothing is kept between calls; a missing document leaves the record
// reset.

#include <string>

#include "platform/base/WinTypes.h"
#include "platform/html/mshtml/MsHtml.h"

struct CHtmlEditStatus {
  // Format group.
  bool canInsertBreak = false;
  bool canFormatText = false;
  bool isBold = false, isItalic = false, isUnderline = false;
  std::u16string fontName;
  int fontSize = 0;
  COLORREF textColor = 0;
  bool canAlign = false;
  int textAlign = 0;
  bool canNumber = false;
  bool isNumbered = false, isBulleted = false;
  bool canIndent = false, canOutdent = false;
  bool canSetBorders = false;
  COLORREF borderColor = 0;
  bool canSetShading = false;
  COLORREF backgroundColor = 0xFFFFFF;
  bool canQuickFormat = false;
  bool canShowProperties = false;
  // Clipboard group.
  bool canPaste = false, canCopy = false, canCopyForm = false;
  bool canCut = false, canDelete = false, canSelectAll = false;
  // Undo group.
  bool canUndo = false, canRedo = false;
  // Table group.
  bool canInsertLayoutTable = false, canInsertDataTable = false;
  bool canInsertRow = false, canInsertColumn = false;
  bool canDeleteTable = false, canDeleteRow = false, canDeleteColumn = false;
  bool canMergeCells = false, canSplitCell = false;
  bool canSelectTable = false, canSelectRow = false, canSelectColumn = false, canSelectCell = false;
  bool canSetRepeatingColumn = false, canRemoveRepeatingColumn = false;
  bool canSortColumn = false, canPopulateFromClipboard = false;
  bool canSetColumnWidth = false, canDistributeColumns = false;
  bool canSetRowHeight = false, canDistributeRows = false;
  bool isInDataTable = false;
  bool canDeleteDataTableRows = false, canDeleteDataTableColumns = false;
  // Set on every call.
  bool canInsertControl = false, canInsertOptionalSection = false, canInsertSymbol = false;
  bool canInsertPicture = false, canInsertHyperlink = false, canInsertPageBreak = false;
  bool canEditHyperlink = false, canOpenHyperlink = false, canRemoveHyperlink = false;
  bool canConditionalFormat = false;
  bool isFormControlSelected = false;
};

// The groups of GetHtmlEditStatus, as bits.
enum EEditStatusGroup : int { kStatusFormat = 1, kStatusClipboard = 2, kStatusUndo = 4, kStatusTable = 8 };
enum class TEditMode { kFillOut, kDesign };

// Overwrites every field: those of the groups not asked for keep their reset values.
// Layout tables take at most kMaxLayoutRows x kMaxLayoutColumns, data tables
// kMaxDataRows x kMaxDataColumns.
void GetHtmlEditStatus(IDispatch* document, CHtmlEditStatus* status, TEditMode mode, int groups);

constexpr int kMaxLayoutRows = 100, kMaxLayoutColumns = 50;
constexpr int kMaxDataRows = 20, kMaxDataColumns = 60;
