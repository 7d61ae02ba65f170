#pragma once
// Clipboard steps the diagram views share: pasting into the in-place text editor, and the
// clipboard's text read as a table (rows at line breaks, cells at tabs).

#include <string>
#include <vector>

class TFlowChart;
class TFlowShape;

// The clipboard format of rich text that the diagram views register to paste it.
inline constexpr const char16_t* kRichTextClipboardFormat = u"Rich Text Format";

using TClipboardRows = std::vector<std::vector<std::u16string>>;

// The clipboard text as rows of untrimmed cells.
TClipboardRows ReadClipboardRows();

// More than one cell: more than one row, or a first row of more than one cell.
bool IsClipboardTable(const TClipboardRows& rows);

// Puts the clipboard's RTF block (read as UTF-8), else its text, in place of the editor's
// selected text; nothing without either.
void PasteIntoEditor(TFlowChart& chart, unsigned richTextFormat);

// Gives a shape just added to the chart its default size, its centre offset by x, y twips
// from the centre of the chart's client area, and the text (UTF-8); then selects it.
void PlaceTextShape(TFlowChart& chart, TFlowShape& shape, const std::string& utf8, int x, int y);
