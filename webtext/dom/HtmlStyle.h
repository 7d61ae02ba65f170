#pragma once
// Formatting carried between an element's inline style (IHTMLStyle), the text selection of
// a document (its editing commands) and the formatting record CStyle. Four groups read
// from and write to one element's style: font, paragraph, background and border; two act
// on the selection: its font and its numbering. A reader (…ToCStyle) fills a record; with
// forceMask it also marks every attribute of its group, else only the attributes whose
// value changed. A writer (…FromCStyle) writes only the attributes whose mask bit is set.
// Font sizes are in points, indents, spacings and border widths in twips. Lengths taken
// from the page are cut toward zero and held to the int range.

#include "core/document/Style.h"
#include "platform/html/mshtml/MsHtml.h"

// Attribute mask bits of the groups.
namespace webtext::style_mask {
inline constexpr uint32_t kBackground = 0x1;
inline constexpr uint32_t kBorderTop = 0x2, kBorderBottom = 0x4, kBorderLeft = 0x8, kBorderRight = 0x10;
inline constexpr uint32_t kBorderColor = 0x20, kBorderWidth = 0x40, kBorderStyle = 0x80;
inline constexpr uint32_t kBorderGroup = 0xFE;
inline constexpr uint32_t kColor = 0x100, kFontName = 0x200, kFontSize = 0x400, kItalic = 0x800, kBold = 0x1000,
                          kStrikeThrough = 0x2000, kUnderline = 0x4000;
inline constexpr uint32_t kFontGroup = 0x7F00;
inline constexpr uint32_t kTextAlign = 0x8000, kVerticalAlign = 0x10000, kLineSpacing = 0x200000, kNumbering = 0x400000,
                          kIndentRight = 0x800000, kIndentLeft = 0x1000000, kIndentFirst = 0x2000000,
                          kSpacingBefore = 0x4000000, kSpacingAfter = 0x8000000;
inline constexpr uint32_t kParagraphGroup = 0xFA18000;
}  // namespace webtext::style_mask

// Copies the source's inline style text to the target; an empty source changes nothing.
void CloneStyle(IHTMLElement* source, IHTMLElement* target);

void HtmlFontStyleToCStyle(IHTMLStyle* style, CStyle* record, bool forceMask);
void HtmlFontStyleFromCStyle(IHTMLStyle* style, CStyle* record);
void HtmlParaStyleToCStyle(IHTMLStyle* style, CStyle* record, bool forceMask);
void HtmlParaStyleFromCStyle(IHTMLStyle* style, CStyle* record);
// An empty or "transparent" background reads as CStyle::clNone and is never marked.
void HtmlBackgroundStyleToCStyle(IHTMLStyle* style, CStyle* record, bool forceMask);
void HtmlBackgroundStyleFromCStyle(IHTMLStyle* style, CStyle* record);
// The colour from the left side, the width from the border width, the style from the first
// side (left, right, top, bottom) whose style is not "none"; a side has a border when its
// style is neither empty nor "none".
void HtmlBorderStyleToCStyle(IHTMLStyle* style, CStyle* record, bool forceMask);
// A side bit adds or removes that side; the style bit alone restyles the sides that have a
// border now and adds none. CStyle::clDefault clears the border colour.
void HtmlBorderStyleFromCStyle(IHTMLStyle* style, CStyle* record);

// The selection's font through the document's command target (bold, italic, underline and
// strike-through as latched states, name, HTML size and colour). A command that fails
// leaves its attribute unmarked. Applying toggles only the states that differ.
void HtmlRangeSelFontToCStyle(IDispatch* document, CStyle* record, bool forceMask);
void HtmlRangeSelFontFromCStyle(IDispatch* document, CStyle* record);
// Bullets (unordered list) or numbers (ordered list) at the selection.
void HtmlNumberingToCStyle(IDispatch* document, CStyle* record, bool forceMask);
void HtmlNumberingFromCStyle(IDispatch* document, CStyle* record);

// The runtime style of the document's body; S_FALSE (and null) without a document or body.
HRESULT GetBodyRuntimeStyle(IDispatch* document, IHTMLStyle** style);
// No scroll bars and no border on the document's body.
void HideBrowserScrollbarsAndBorder(IDispatch* document);
