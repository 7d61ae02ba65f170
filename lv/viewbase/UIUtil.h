#pragma once
// Small jobs that many windows share: numbers and dates as text in the user's locale or in
// a fixed format, the key filter of numeric edit boxes, splitting and rewriting texts,
// rich text between edit controls and streams, a table from the clipboard, and switching
// whole dialogs to read-only or disabled. Texts are UTF-16 throughout (UTF-8 where bytes
// are stored); numbers go through the locale layer of the platform, never the C library.
// None of the routines shows a message. User-interface thread only.

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"
#include "platform/vcl/Types.h"

namespace vcl {
class TBitmap;
class TCanvas;
class TControl;
class TCustomForm;
class TCustomRichEdit;
class TTreeNode;
}  // namespace vcl

// User format: the separators of the user's locale; fixed format: US English (a point).
// True with the value (when `value` is given) for a number of the format whose magnitude
// is zero or within the normal range of a double; false for any other text.
bool TryParseDouble(const std::u16string& text, double* value, bool userFormat);
bool IsDoubleText(const std::u16string& text, bool userFormat);
// A number of the user format with no fractional part.
bool IsIntegerText(const std::u16string& text);
// Up to 15 significant digits, trailing zeros dropped; the exponent form ("1e+15",
// "1e-05") when the decimal exponent is below -4 or at least 15; "inf", "-inf", "nan".
std::u16string FormatDouble(double value, bool userFormat);

// Dates are days since 30 December 1899, the time the fraction of a day, read and written
// in the user's locale. False (out untouched) for a null text or one that is no date.
bool TryParseDate(const char16_t* text, double& date);
// With a date or time picture of the locale layer ("dd.MM.yyyy", "HH:mm"), or a date in
// the named forms "ddddd" (short) and "dddddd" (long); null takes the locale's short form. False when the value or the
// picture cannot be written.
bool FormatDate(double date, const char16_t* format, std::u16string& out);
bool FormatTime(double time, const char16_t* format, std::u16string& out);

// Splits at every character of `delimiters` that lies outside a pair of `quote`
// characters (which stay in the pieces). A delimiter ends a piece, empty ones too; with
// `mergeDelimiters` a run of delimiters ends one piece only; the rest after the last
// delimiter is a piece unless the text ends with a delimiter. False only without a list.
bool SplitDelimitedText(std::vector<std::u16string>* list, const std::u16string& text, const std::u16string& delimiters,
                        bool mergeDelimiters, char16_t quote);
// Every "&" doubled, so that the text shows as itself in a menu caption.
std::u16string EscapeMenuAmpersands(const std::u16string& text);

// The key filter of numeric edit boxes: sets `key` to 0 when it must not be typed into
// `text` with the selection [selStart, selEnd): digits (not before a leading "-"), one "-"
// at the start, one decimal separator of the user's locale, Backspace and Ctrl+C, V, X.
void IsNumericKeyAllowed(char16_t& key, const std::u16string& text, int selStart, int selEnd, bool noDecimals,
                         bool noNegatives);

// Streams RTF in; when the control cannot read it, the stream is set back and read again
// as plain text (UTF-8). True when the last attempt worked.
bool LoadRichEditFromStream(vcl::TCustomRichEdit& edit, std::istream& in);
bool SaveRichEditToStream(vcl::TCustomRichEdit& edit, std::ostream& out);
// Clears the control; a text holding "{\rtf1" is loaded as RTF, any other as UTF-8.
void SetEditTextOrRtf(const std::string& stored, vcl::TCustomRichEdit& edit);
// The content as RTF bytes; empty for no control or no content.
std::string GetRichEditRtf(vcl::TCustomRichEdit* edit);

// Appends the rows of the clipboard's text (lines at line feeds, empty lines left out;
// cells at tabs, empty cells kept; trimmed of blanks with `trimCells`), then pads every
// row of the list to the widest row just read. Nothing happens without text.
void ReadClipboardTable(std::vector<std::vector<std::u16string>>& rows, bool trimCells);
// The same for a text given.
void ReadTableText(const std::u16string& text, std::vector<std::vector<std::u16string>>& rows, bool trimCells);

// Edits, lists and date pickers disabled on the button-face colour; OK hidden, Cancel
// captioned "Close"; other buttons disabled unless captioned "Help"; check boxes and
// radio buttons disabled.
void SetFormReadOnly(vcl::TCustomForm& form);
// Enables or disables the control (and a label's focus control), colours windowed
// controls that show a background, and with `children` goes down the child controls.
void EnableControlTree(vcl::TControl* control, bool enable, bool children);

// The sort order of lists of tree nodes: by the index among their siblings; 0 when either
// is null.
int CompareTreeNodesByIndex(const vcl::TTreeNode* a, const vcl::TTreeNode* b);

// The rich edit's content laid out into a bitmap: the diagram library's routine
// (lv/diagram/Flowhelpers.h), which the program's windows reach through this header too.
void RenderRichEditToBitmap(vcl::TCustomRichEdit* edit, vcl::TRect& rect, vcl::TBitmap* bitmap);

// The text with the marker ("<!--Body-->") replaced by the value, or by the fallback when
// the value is empty; `flags` (rfReplaceAll, rfIgnoreCase) and `wholeWord` as for
// Corvanta::WideStringReplace.
std::u16string ReplaceHtmlMarker(const std::u16string& text, const std::u16string& marker, const std::u16string& value,
                                 const std::u16string& fallback, unsigned flags, bool wholeWord);

// Markup with what may not enter a trusted page removed: scripts, handler attributes and
// script addresses. Every text of a project that a program page takes as markup (memo
// fields, charts copied into their window) goes through it.
std::u16string SanitizedMarkup(const std::u16string& markup);

// Sizes a resizable dialog while it is made: its size and its minimum size scaled by the
// screen's pixel density, with nothing inside moved by the change; afterwards each paint
// box (the size grip's) sits at the right edge of its parent. The dialog is borrowed.
class CResizeDialog {
 public:
  explicit CResizeDialog(vcl::TControl* dialog) : m_dialog(dialog) {}
  // `width` and `height` are the dialog's minimum size in 96-dpi units, times `factor`
  // (truncated). The window layer scales 96-dpi units to the screen, so a dialog's own
  // sizes take no factor.
  void Resize(int width, int height, double factor = 1.0);

 private:
  void SaveAnchors(vcl::TControl* control);
  void RestoreAnchors();

  vcl::TControl* m_dialog;
  std::map<vcl::TControl*, unsigned> m_anchors;
};

// The system's size grip drawn into the rectangle.
void DrawSizeGrip(vcl::TCanvas& canvas, int left, int top, int right, int bottom);
