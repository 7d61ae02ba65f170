#pragma once
// The team list as an HTML page: the page frame, the row template of one member and the
// fill of a member's values, in the "Table" layout (one row per member, one cell per
// visible column) or the "Memo" layout (label and value rows per member). The view puts
// them together (TTeamView::BuildMarkup) for copying, its picture, printing and saving.
//
// Every member value and every custom column caption shown as text is HTML-escaped; the
// captions that name a placeholder ("<!--" + caption + "-->") are written as they are, so
// that the fill finds them again.

#include <string>
#include <vector>

// The written widths of the visible columns of the table layout, broken into printed
// pages of `pageWidth` pixels (below 1: 640): a column that does not fit the space left
// on a page, together with the next one, fills the rest of that page, and a column wider
// than a page is written a page wide. The first page adds 10 pixels to such a width, the
// later ones 20.
std::vector<int> TeamPrintedColumnWidths(const std::vector<int>& widths, int pageWidth);

// The page width used for every output but printing.
inline constexpr int kTeamDefaultPageWidth = 640;

// The page frame's markers, filled by TTeamView::BuildMarkup.
inline constexpr char16_t kTeamProjectNameMarker[] = u"<!--Project Name-->";
inline constexpr char16_t kTeamStyleMarker[] = u"<!--Style-->";
inline constexpr char16_t kTeamBodyMarker[] = u"<!--Body-->";

// The style element of the team pages.
const std::u16string& TeamPageStyle();
