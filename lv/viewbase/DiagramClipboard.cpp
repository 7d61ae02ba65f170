#include "lv/viewbase/DiagramClipboard.h"

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/mainwindow/UIUtil.h"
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
    if (const auto block = clipboard.GetBuffer(richTextFormat))
      chart.Editor().SetSelText(platform::FromUtf8({reinterpret_cast<const char*>(block->data()), block->size()}));
  } else if (clipboard.HasFormat(vcl::CF_UNICODETEXT)) {
    chart.Editor().SetSelText(clipboard.AsText());
  }
}
