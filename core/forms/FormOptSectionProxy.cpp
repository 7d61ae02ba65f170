/*
 * Appends the outer div, the body div and both closing tags to one string; the inner HTML goes in
 * raw, so its own tags must balance for those closing tags to match.
 */
#include "core/forms/FormOptSectionProxy.h"

#include <iterator>

#include "core/CoreStrings.h"

namespace {

// The words are indexed by the enum's value, so their order must match it: 3 gives "table", while
// 8 falls back to the first word.
const char16_t* IconWord(CFormOptSectionProxy::EOptSectionIcon icon) {
  // clang-format off
  static constexpr const char16_t* kWords[] = {u"orange-arrow", u"help",  u"edit",  u"table",
                                               u"check",        u"calc",  u"graph", u"warning"};
  // clang-format on
  return icon < std::size(kWords) ? kWords[icon] : kWords[0];
}

}  // namespace

CFormOptSectionProxy::CFormOptSectionProxy() : m_displayName(CoreString(IDS_OPTIONAL_SECTION)) {
  m_style.SetWidth(u"100%");
}

std::u16string CFormOptSectionProxy::CreateHTML() {
  // The new id stays in the member, so later calls write the same one.
  if (m_id.empty()) m_id = CreateNewControlID();
  std::u16string html = u"<div class=\"clv-optsection\" contenteditable=\"false\" ";
  html += u"id=\"" + EscapeCLVAttribValue(m_id) + u"\" ";
  AppendCLVAttrib(html, u"controlname", EscapeCLVAttribValue(m_name));
  AppendCLVAttrib(html, u"control", u"optionalsection");
  AppendCLVAttrib(html, u"displayname", EscapeCLVText(m_displayName));
  AppendCLVAttrib(html, u"opt-section-icon", IconWord(m_icon));
  AppendCLVAttrib(html, u"opt-section-hidden", CLVBoolText(m_hidden));
  // The caller's style comes last, so in CSS it overrides a fixed declaration such as display.
  html += u"style=\"padding:5px; padding-bottom:20px; display:inline; " +
          EscapeCLVAttribValue(m_style.CreateStyleString()) + u"\" >";
  html += u"<div contenteditable=\"true\" ";
  AppendCLVAttrib(html, u"control", u"optionalsectionbody");
  html += u"style=\"display:block; height:100%\">";
  html += m_innerHtml;
  html += u"</div></div>";
  return html;
}
