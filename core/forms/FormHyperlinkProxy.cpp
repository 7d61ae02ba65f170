/*
 * Writes a hyperlink as an anchor whose real target sits in custom attributes, escaping each
 * stored text on the way into the markup.
 */
#include "core/forms/FormHyperlinkProxy.h"

#include "core/CoreStrings.h"
#include "groundwork/EncodingUtil.h"

std::u16string CFormHyperlinkProxy::CreateHTML() const {
  // Any type other than htInternal is written as external.
  const bool internal = m_type == CHyperlink::htInternal;
  // The tooltip names the tool for an internal link and shows the URL for an external one.
  const std::u16string title = CoreString(IDS_GO_TO) + u" " + (internal ? m_toolName : m_url);
  std::u16string html = u"<a style=\"cursor: pointer\" href=\"\" ";
  html += u"title=\"" + EscapeCLVText(title) + u"\" ";
  AppendCLVAttrib(html, u"hyperlink-url", EscapeCLVText(m_url));
  AppendCLVAttrib(html, u"control", u"hyperlink");
  AppendCLVAttrib(html, u"hyperlink-type", internal ? u"internal" : u"external");
  AppendCLVAttrib(html, u"hyperlink-toolname", EscapeCLVText(m_toolName));
  AppendCLVAttrib(html, u"hyperlink-toolguid",
                  EscapeCLVText(groundwork::GUIDToString(m_toolViewGuid, /*withoutBraces=*/false)));
  AppendCLVAttrib(html, u"hyperlink-toolhint", EscapeCLVText(m_toolViewHint));
  html += u">" + EscapeCLVText(m_display) + u"</a>";
  return html;
}
