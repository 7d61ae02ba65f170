#include "webtext/dom/HtmlTable.h"

#include <string>

#include "platform/base/ComPtr.h"
#include "webtext/dom/HtmlQuery.h"

bool IsHiddenCell(IHTMLTableCell* cell) {
  platform::ComPtr<IHTMLElement> element = webtext::QueryAs<IHTMLElement>(cell, IID_IHTMLElement);
  IHTMLStyle* style = nullptr;
  if (!element || FAILED(element->get_style(&style)) || !style) return false;
  platform::ComPtr<IHTMLStyle> held = platform::ComPtr<IHTMLStyle>::Adopt(style);
  BSTR display = nullptr;
  if (FAILED(held->get_display(&display))) return false;
  const bool hidden = display && std::u16string(display, platform::SysStringLen(display)) == u"none";
  platform::SysFreeString(display);
  return hidden;
}
