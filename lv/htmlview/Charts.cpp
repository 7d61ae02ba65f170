/*
 * Redraws the charts of a form page in two steps: the walk turns each chart's inner markup into
 * XML, has it drawn from the form data and queues the result, and ApplyGraphUpdates then writes
 * the queue into the page and into open viewer windows. Nothing in the page changes during the
 * walk itself. SetGraphManager has to come before ApplyGraphUpdates if viewers are to follow.
 */
#include "lv/htmlview/Charts.h"

#include "core/charts/GraphCtrl.h"
#include "groundwork/ClvNamespace.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/HtmlRepair.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/htmlview/ElementMarkup.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/Utf.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlControlState.h"

namespace {

std::u16string Text(const ATL::CComBSTR& text) {
  return text.m_str ? std::u16string(text.m_str, text.Length()) : std::u16string();
}

std::u16string IdOf(IHTMLElement* element) {
  ATL::CComBSTR id;
  element->get_id(&id.m_str);
  return Text(id);
}

}  // namespace

void FixGraphXml(std::string& result, const std::string& xml) {
  std::u16string text = platform::FromUtf8(xml);
  // These declarations come with the browser's own markup and are not valid XML. They can go, as
  // the root element made by GraphXmlOf already binds the prefix "v".
  groundwork::StringReplace(text, u"<?xml:namespace prefix = v ns = \"urn:schemas-microsoft-com:vml\" />", u"");
  groundwork::StringReplace(text, u"<?xml:namespace prefix = v />", u"");
  result.clear();
  // Markup that cannot be repaired gives no chart XML; the chart is then drawn afresh.
  if (!FixXml(platform::ToUtf8(text).c_str(), result, nullptr)) result.clear();
}

bool IsGraphBlank(const char* chartXml) {
  const std::string text = chartXml ? chartXml : "";
  groundwork::XmlDocHandle doc(ParseXML(text.c_str(), static_cast<int>(text.size())));
  // XML that cannot be parsed, or that has no such rectangle, counts as not blank; in design mode
  // such a chart is therefore left alone.
  if (!doc) return false;
  _xmlNode* rect = DoXPath("/*/v:group/v:rect[1]", doc.get());
  if (!rect) return false;
  // The chart models fill the background through a "v:fill" child rather than the
  // attribute; either counts as drawn.
  _xmlNode* fill = DoXPath("v:fill[1]", rect);
  return GetNodeAttrib(rect, "fillcolor").empty() && (!fill || GetNodeAttrib(fill, "color").empty());
}

std::string GraphXmlOf(const std::u16string& innerHtml) {
  // The inner markup may have several top elements and uses prefixes it does not declare, so it
  // gets one root that binds both "v" and "clv".
  const std::string xml = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") +
                          "<Graph xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:clv=\"" +
                          groundwork::kClvNamespaceURI + "\">" + platform::ToUtf8(innerHtml) + "</Graph>";
  std::string fixed;
  FixGraphXml(fixed, xml);
  return fixed;
}

CHtmlUpdateGraphs::CHtmlUpdateGraphs(_xmlDoc* dataXml, EMode mode) : m_dataXml(dataXml), m_mode(mode) {
  m_TagNames = {u"DIV"};
}

void CHtmlUpdateGraphs::SetGraphManager(IGraphViewers* viewers) {
  // A null is ignored and keeps the viewers set before.
  if (viewers) m_viewers = viewers;
}

bool CHtmlUpdateGraphs::OnElementFound(IHTMLElement* element) {
  if (GetHTMLNodeAttributeText(element, u"clv:control") != u"graph") return true;
  const std::string kind = platform::ToUtf8(GetHTMLNodeAttributeText(element, u"clv:graphtype"));
  ATL::CComBSTR inner;
  element->get_innerHTML(&inner.m_str);
  IHTMLStyle* style = nullptr;
  if (FAILED(element->get_style(&style)) || !style) return true;
  style->Release();
  if (inner.Length() == 0) return true;
  const std::string chartXml = GraphXmlOf(Text(inner));
  if (chartXml.empty()) return true;
  const bool blank = IsGraphBlank(chartXml.c_str());
  // Design mode draws a chart only once, while it is still blank; fill-out mode draws it at every
  // walk.
  if (m_mode == EMode::kDesign && !blank) return true;
  CGraphSizeInfoByElement size(element);
  const std::string markup =
      UpdateGraphicControl(m_dataXml, chartXml.c_str(), kind.c_str(), &size, m_mode == EMode::kDesign);
  m_updates.push_back({platform::ComPtr<IHTMLElement>(element), platform::FromUtf8(markup), blank});
  return true;
}

void CHtmlUpdateGraphs::ApplyGraphUpdates() {
  for (const Update& update : m_updates) {
    // The hash is taken from the markup as generated, not from the page, because the browser may
    // write the same markup differently when it is read back. A blank chart is written even when
    // the hashes agree.
    const std::u16string hash = groundwork::HashString(update.markup.c_str());
    if (hash == GetHTMLNodeAttributeText(update.chart.get(), u"clv:graph-hash") && !update.blank) continue;
    update.chart->put_innerHTML(ATL::CComBSTR(update.markup.c_str()));
    SetHTMLNodeAttribute(update.chart.get(), u"clv:graph-hash", hash.c_str());
    RefreshGraphViewer(update.chart.get());
  }
  // Releases the held elements and keeps a second call from writing the same updates again.
  m_updates.clear();
}

void ReplaceChartMarkup(IHTMLDocument3* page, const std::u16string& id, const std::u16string& outerHtml) {
  if (!page) return;
  IHTMLElement* shown = nullptr;
  page->getElementById(ATL::CComBSTR(id.c_str()), &shown);
  auto held = platform::ComPtr<IHTMLElement>::Adopt(shown);
  if (held) held->put_outerHTML(ATL::CComBSTR(SanitizedMarkup(outerHtml).c_str()));
}

void CHtmlUpdateGraphs::RefreshGraphViewer(IHTMLElement* chart) {
  if (m_mode == EMode::kDesign || !m_viewers) return;
  const std::u16string id = IdOf(chart);
  // Read after ApplyGraphUpdates has written the new drawing and hash, so the viewer receives the
  // current chart. If it comes back empty, the viewer keeps its old drawing but is still raised
  // and shown.
  const std::u16string outer = OuterHtml(chart);
  if (!m_viewers->HasViewer(id)) return;
  if (!outer.empty()) ReplaceChartMarkup(m_viewers->GetViewerPage(id), id, outer);
  // The user is typing in the form: the viewer comes to the front but keeps no focus.
  m_viewers->RaiseViewer(id);
  m_viewers->ShowViewer(id);
}
