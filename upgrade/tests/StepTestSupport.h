#pragma once
// Runs one upgrade step over a contents fragment and checks the result by XPath: the text
// of the first node, or the number of nodes. Storage documents are checked after parsing
// their text, as a reader of the upgraded file would.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "groundwork/XmlUtil.h"
#include "upgrade/UpgradeCases.h"
#include "upgrade/UpgradeOperations.h"

namespace upgradetest {

struct Check {
  Check(std::string xpath, std::string expected, std::string storage = {})
      : xpath(std::move(xpath)), expected(std::move(expected)), storage(std::move(storage)) {}
  std::string xpath;
  std::string expected;  // the first node's text; "#n" for the number of nodes
  std::string storage;   // when set: the XPath of a "Data" element whose document is checked
};

struct StepCase {
  const char* what;
  int step;
  std::string input;  // the children of "Package"
  std::vector<Check> checks;
};

// The namespaces of form stylesheets: XSLT, the program's own ("clv") and VML ("v").
inline const std::string kClv = "xmlns:xsl='http://www.w3.org/1999/XSL/Transform' xmlns:clv='urn:clv' xmlns:v='urn:v'";
inline constexpr char kStylesheet[] = "//Storage[Name='contents-xslt']/Data";

// A storage of the given name holding the text as CDATA, in the given document kind.
inline std::string Storage(const std::string& owner, const std::string& name, const std::string& text) {
  return "<" + owner + "><Document><Storages><Storage><Name>" + name + "</Name><Data><![CDATA[" + text +
         "]]></Data></Storage></Storages></Document></" + owner + ">";
}

// A form whose stylesheet storage holds the body.
inline std::string Form(const std::string& body) {
  return Storage("Form", "contents-xslt", "<xsl:stylesheet " + kClv + ">" + body + "</xsl:stylesheet>");
}

class StepRun {
 public:
  explicit StepRun(int step, const std::string& input)
      : m_doc(ParseXML(("<Package version=\"2\" format=\"2\">" + input + "</Package>").c_str(), -1)) {
    EXPECT_NE(m_doc, nullptr) << input;
    const Upgrade::UpgradeCaseHandler handler = Upgrade::GetUpgradeCaseHandler(step);
    EXPECT_NE(handler, nullptr) << "step " << step;
    if (m_doc && handler) handler(m_doc, nullptr);
  }
  ~StepRun() { FreeXMLDoc(m_doc); }
  StepRun(const StepRun&) = delete;
  StepRun& operator=(const StepRun&) = delete;

  xmlDoc* Doc() const { return m_doc; }

  void Verify(const Check& check, const std::string& label) const {
    xmlDoc* target = m_doc;
    xmlDoc* storage = nullptr;
    if (!check.storage.empty()) {
      const Upgrade::NodeList data = Upgrade::XPathNodes(check.storage.c_str(), m_doc);
      ASSERT_FALSE(data.empty()) << label << ": no storage " << check.storage;
      const std::string text = Upgrade::GetStorageText(data.front());
      storage = ParseXML(text.c_str(), -1);
      ASSERT_NE(storage, nullptr) << label << ": storage text is no XML: " << text;
      target = storage;
    }
    const Upgrade::NodeList nodes = Upgrade::XPathNodes(check.xpath.c_str(), target);
    if (!check.expected.empty() && check.expected[0] == '#')
      EXPECT_EQ(std::to_string(nodes.size()), check.expected.substr(1)) << label << ": " << check.xpath;
    else if (nodes.empty())
      ADD_FAILURE() << label << ": nothing at " << check.xpath;
    else
      EXPECT_EQ(GetNodeValue(nodes.front()), check.expected) << label << ": " << check.xpath;
    FreeXMLDoc(storage);
  }

 private:
  xmlDoc* m_doc;
};

inline void RunStepCases(const std::vector<StepCase>& cases) {
  for (const StepCase& c : cases) {
    const StepRun run(c.step, c.input);
    const std::string label = "step " + std::to_string(c.step) + ", " + c.what;
    for (const Check& check : c.checks) run.Verify(check, label);
  }
}

}  // namespace upgradetest
