// The window messages of an HTML view: the view command message by which it defers work to
// a later turn of the message loop, the tab-as-escape switch, and the clipboard-table flag
// that every clipboard change refreshes. The clipboard tells its listeners of a change
// directly: there is no viewer chain to pass the change on or to repair.

#include <vector>

#include "lv/htmlview/HtmlView.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/vcl/Forms.h"
#include "platform/webctl/BrowserWindows.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/io/HtmlUtil.h"

namespace {

constexpr UINT kDrawClipboard = 0x308;
constexpr UINT kChangeClipboardChain = 0x30D;

}  // namespace

void THtmlView::PostViewCommand(EViewCommand command) { vcl::PostMessage(Handle(), kViewCommandMessage, command, 0); }

void THtmlView::WndProc(vcl::TMessage& message) {
  switch (message.Msg) {
    case kViewCommandMessage: return RunViewCommand(message.WParam);
    case kTabAsEscapeMessage: m_tabAsEscape = message.WParam == 1; return;
    case kDrawClipboard: return RefreshClipboardTable();
    case kChangeClipboardChain: message.Result = 0; return;
    default: return TBaseView::WndProc(message);
  }
}

void THtmlView::RunViewCommand(WPARAM command) {
  switch (command) {
    case kFocusPage: return OnBrowserFocus(nullptr);
    case kOpenRotatedText: return OpenRotatedTextEditor();
    case kCloseRotatedText: return CloseRotatedTextEditor();
    case kShowFocus: return ScrollFocusIntoView();
    default: return;
  }
}

void THtmlView::OnBrowserFocus(vcl::TObject*) {
  if (auto document = Document()) HtmlSetFocus(document.get());
}

void THtmlView::TakeKeyboardBack() {
  vcl::TWinControl* server = wbBrowser ? wbBrowser->ServerWindow() : nullptr;
  vcl::TCustomForm* main = vcl::Application ? vcl::Application->MainForm() : nullptr;
  if (!server || server->Focused() || Destroying() || !main || main->ActiveMDIChild() != this || !server->CanFocus())
    return;
  server->SetFocus();
}

void THtmlView::RefreshClipboardTable() {
  std::vector<std::vector<std::u16string>> rows;
  ReadClipboardTable(rows, /*trimCells=*/false);
  m_clipboardTable = rows.size() > 1 || (!rows.empty() && rows.front().size() > 1);
}
