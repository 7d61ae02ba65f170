#pragma once
// Helpers for tests of chart XML: the two roots that callers wrap a chart in, parsing a
// wrapped chart, and an outside check with xmllint.

#include <string>

#include "groundwork/XmlUtil.h"
#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"

namespace charttest {

// The chart dialogs' root and the form view's root.
inline std::string WrapDialog(const std::string& chart) {
  return "<Graph xmlns:v=\"microsoft-vml\" xmlns:clv=\"corvanta-clv\">" + chart + "</Graph>";
}
inline std::string WrapForm(const std::string& chart) {
  return "<Graph xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:clv=\"http://schemas.corvanta.com/clv/2005\">" +
         chart + "</Graph>";
}

// The options document the form view hands over for a chart control: the declaration, then
// the control's inner markup in the form view's root.
inline std::string FormOptionsDocument(const std::string& inner) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + WrapForm(inner);
}

inline groundwork::XmlDocHandle Parse(const std::string& xml) {
  return groundwork::XmlDocHandle(ParseXML(xml.c_str(), static_cast<int>(xml.size())));
}

// xmllint accepts the chart in either root; true also when xmllint is missing.
inline bool PassesXmllint(const std::string& chart, const std::string& name) {
  if (!lvtest::RequireTool("xmllint")) return true;
  for (const std::string& doc : {WrapDialog(chart), WrapForm(chart)}) {
    const std::string path = lvtest::FreshPath(name + ".xml");
    lvtest::WriteAll(path, doc);
    if (lvtest::RunCommand("xmllint --noout " + path).status != 0) return false;
  }
  return true;
}

}  // namespace charttest
