// Clipboard content of any bytes pasted into a page: the fragment of an "HTML Format"
// block is found by its markers and pasted through the paste command (sanitised), the
// same bytes are pasted as text and through a text range's pasteHTML, and the result is
// copied and undone.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/Utf.h"
#include "platform/html/dom/Serializer.h"
#include "platform/html/mshtml/EditEngine.h"
#include "platform/html/mshtml/HtmlEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  static html::MemoryClipboard clip;
  html::SetClipboard(&clip);
  clip.SetHtml(std::string(bytes));
  clip.SetText(platform::FromUtf8(bytes));
  IHTMLDocument2* doc = nullptr;
  if (html::LoadDocument("<p id=a>one <b>two</b> three</p><p><input id=i value=x></p>", &doc) != S_OK) return 0;
  IOleCommandTarget* cmd = nullptr;
  doc->QueryInterface(IID_IOleCommandTarget, reinterpret_cast<void**>(&cmd));
  cmd->Exec(&CGID_MSHTML, IDM_SELECTALL, 0, nullptr, nullptr);
  cmd->Exec(&CGID_MSHTML, IDM_PASTE, 0, nullptr, nullptr);
  IHTMLElement* body = nullptr;
  doc->get_body(&body);
  IHTMLBodyElement* b = nullptr;
  body->QueryInterface(IID_IHTMLBodyElement, reinterpret_cast<void**>(&b));
  IHTMLTxtRange* r = nullptr;
  b->createTextRange(&r);
  std::u16string text = platform::FromUtf8(bytes);
  BSTR markup = platform::SysAllocStringLen(text.data(), UINT(text.size()));
  r->pasteHTML(markup);
  r->put_text(markup);
  platform::SysFreeString(markup);
  cmd->Exec(&CGID_MSHTML, IDM_SELECTALL, 0, nullptr, nullptr);
  cmd->Exec(&CGID_MSHTML, IDM_COPY, 0, nullptr, nullptr);
  while (cmd->Exec(&CGID_MSHTML, IDM_UNDO, 0, nullptr, nullptr) == S_OK) {
  }
  r->Release();
  b->Release();
  body->Release();
  cmd->Release();
  doc->Release();
  html::SetClipboard(nullptr);
  return 0;
}
