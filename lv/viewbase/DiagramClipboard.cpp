/*
 * Brings text into a chart, over the editor's selection or as a centred, selected shape, and reads
 * the clipboard as rows so that a caller can tell a table from plain text.
 */
#include "lv/viewbase/DiagramClipboard.h"

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/diagram/FlowShape.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Clipbrd.h"

TClipboardRows ReadClipboardRows() {
  TClipboardRows rows;
  ReadClipboardTable(rows, /*trimCells=*/false);
  return rows;
}

bool IsClipboardTable(const TClipboardRows& rows) {
  return rows.size() > 1 || (!rows.empty() && rows.front().size() > 1);
}

void PasteIntoEditor(TFlowChart& chart, unsigned richTextFormat) {
  vcl::TClipboard& clipboard = vcl::Clipboard();
  if (clipboard.HasFormat(richTextFormat)) {
    // A rich text format that is present but yields no buffer pastes nothing: the plain text is
    // not tried then.
    if (const auto block = clipboard.GetBuffer(richTextFormat))
      chart.Editor().SetSelText(platform::FromUtf8({reinterpret_cast<const char*>(block->data()), block->size()}));
  } else if (clipboard.HasFormat(vcl::CF_UNICODETEXT)) {
    chart.Editor().SetSelText(clipboard.AsText());
  }
}

void PlaceTextShape(TFlowChart& chart, TFlowShape& shape, const std::string& utf8, int x, int y) {
  shape.BeginUpdate();
  shape.ResetDefaultSize();
  const vcl::TPoint size = shape.GetDefaultSize();
  shape.SetWidth(size.X);
  shape.SetHeight(size.Y);
  // In a view 1000 wide, x 200 and a shape 300 wide give 500 + 200 - 150 = 550, a centre at 700.
  shape.SetLeft(chart.ViewWidth() / 2 + x - size.X / 2);
  shape.SetTop(chart.ViewHeight() / 2 + y - size.Y / 2);
  shape.SetText(utf8);
  shape.EndUpdate();
  chart.SetSelected(&shape);
}
