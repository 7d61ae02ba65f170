#pragma once
// The markup of a hyperlink in a form: one "a" element with an empty href whose target is
// held in clv: attributes (the form view opens it by a command of its own). A link to a
// tool of the project carries the tool document's GUID text as URL, the tool's name, its
// view class and a hint; an external link carries a web address or a file path.

#include <string>

#include "core/document/Hyperlink.h"
#include "core/forms/FormCtrlMarkup.h"

class CFormHyperlinkProxy {
 public:
  // An external link with empty texts and the null view GUID.
  CFormHyperlinkProxy() = default;

  // Text setters copy their argument; null counts as empty.
  void SetDisplay(const char16_t* display) { m_display = display ? display : u""; }
  void SetUrl(const char16_t* url) { m_url = url ? url : u""; }
  void SetToolName(const char16_t* name) { m_toolName = name ? name : u""; }
  void SetToolViewHint(const char16_t* hint) { m_toolViewHint = hint ? hint : u""; }
  void SetToolViewGuid(GUID guid) { m_toolViewGuid = guid; }
  void SetType(CHyperlink::EHyperlinkTypes type) { m_type = type; }
  // The markup does not depend on it.
  void SetDesignMode(bool designMode) { m_designMode = designMode; }
  bool GetDesignMode() const { return m_designMode; }

  // One line of markup; the proxy does not change.
  std::u16string CreateHTML() const;

 private:
  std::u16string m_display;
  std::u16string m_url;
  std::u16string m_toolName;
  GUID m_toolViewGuid{};
  std::u16string m_toolViewHint;
  bool m_designMode = false;
  CHyperlink::EHyperlinkTypes m_type = CHyperlink::htExternal;
};
