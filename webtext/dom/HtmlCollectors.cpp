#include "webtext/dom/HtmlCollectors.h"

#include "platform/base/ComBSTR.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlUtil.h"

CHtmlSaveOffImgs::~CHtmlSaveOffImgs() {
  for (auto& [source, images] : m_images)
    for (IHTMLImgElement* image : images) image->Release();
}

bool CHtmlSaveOffImgs::OnElementFound(IHTMLElement* element) {
  auto image = webtext::QueryAs<IHTMLImgElement>(element, IID_IHTMLImgElement);
  if (!image) return true;
  ATL::CComBSTR source;
  if (FAILED(image->get_src(&source.m_str))) source.Empty();
  m_images[std::u16string(source.m_str ? source.m_str : u"", source.Length())].push_back(image.Detach());
  return true;
}

bool CHtmlFindPageBreaks::OnElementFound(IHTMLElement* element) {
  std::u16string kind;
  if (!GetHTMLNodeAttribute(element, u"clv:control", kind) || kind != u"pagebreak") return true;
  gfx::Rect box;
  GetElementPosition(element, &box);
  m_breaks.push_back(box.top + (box.bottom - box.top) / 2);
  return true;
}
