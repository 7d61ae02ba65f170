#pragma once
// Pages on and off the clipboard: a page as one "HTML Format" block, one element copied by
// the browser itself, the clipboard pasted into a hidden page and cleaned, and the
// fragment of an "HTML Format" text.
//
// A paste of the program's own "LV HTML Format" hands that block to the browser's paste
// through a clipboard of its own for that one command; the user's clipboard is never
// written. A paste from another program goes through the browser's paste of the user's
// clipboard, which it leaves as it was, and its markup is cleaned: classes, styles,
// event handlers, controls, links, scripts, Office namespaces and VML shapes go (see
// CleanForeignPasteText). Nothing reports failure; a paste that yields an empty body
// writes nothing. User-interface thread only.

#include <string>
#include <string_view>

#include "platform/html/mshtml/MsHtml.h"

// The "HTML Format" block of a page (UTF-8, a byte-order mark is dropped) with its
// fragment between two character positions of the decoded page; with 0 and 0 the
// fragment is the content of the body (the whole page when it has no BODY tags). Ends
// with one zero byte.
std::string MakeHtmlFormatBlock(std::string_view page, int fragmentStart, int fragmentEnd);
// The block on the clipboard under "HTML Format", replacing the clipboard outside an open
// bracket.
void HtmlCopyToClipboard(std::string_view page, int fragmentStart, int fragmentEnd);
// Loads the page into a hidden browser, gives the element of `elementId` the id `newId`,
// selects its text and lets the browser copy it. Nothing when there is no such element.
void HtmlCopyToClipboardWithSelection(std::string_view page, const std::u16string& elementId,
                                      const std::u16string& newId);
// Pastes the clipboard into a hidden page loaded from `stream` and appends the cleaned
// HTML of its body (UTF-8, no byte-order mark, no terminator) to `stream`.
void HtmlPasteFromClipboard(std::string& stream);
// The text between the first "<!--StartFragment-->" and the first "<!--EndFragment-->"
// after it; empty when either is missing or they are out of order.
std::u16string ExtractHtmlFromClipFmtHtml(const std::u16string& text);
// Fixed layout with the measured column widths in COL elements (span 1), and cells added
// to rows that end short of the grid.
void NormalizePastedTable(IHTMLTable* table);
// The text clean-up of markup pasted from another program: tags of the Office prefixes
// "o:" and "st1:", of hyperlinks (by whole tag name, so ABBR, ADDRESS, AREA ... stay),
// "<?xml" declarations, script elements with their content, namespace and "xd:"
// attributes, VML shape types (each up to its own end tag) and shapes, "o:href" and the
// end tags of VML image data; VML image data become IMG elements. Linear in the text's
// length for every step.
std::string CleanForeignPasteText(std::string html);

// The registered name of the program's private clipboard format.
inline constexpr const char16_t* kPrivateHtmlFormat = u"LV HTML Format";
// The width a pasted column keeps when no row has a cell to measure it by.
constexpr int kPastedColumnStartWidth = 5;
