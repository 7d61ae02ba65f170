#pragma once
// Helpers of the form-XML tests: fixtures, the renderer's marker replacement, parsed
// documents, and the outside tools (xmllint, xsltproc, tidy).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "core/forms/FormDataXml.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"

namespace formtest {

inline std::string Fixture(const std::string& name) {
  std::ifstream in(lvtest::DataFile("forms/" + name), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What the form document does with a transformed page.
inline std::string ReplaceMarkers(std::string page) {
  groundwork::StringReplace(page, kFormLeftBraceMarker, "{");
  groundwork::StringReplace(page, kFormRightBraceMarker, "}");
  groundwork::StringReplace(page, kFormDeleteAfterXsltMarker, "");
  return page;
}

// The page of a stylesheet over a data XML, as the form renders it.
inline std::string Render(const std::string& xslt, const std::string& dataXml) {
  return ReplaceMarkers(DoRestrictedXSLT(xslt.c_str(), dataXml.c_str()));
}

inline groundwork::XmlDocHandle Parse(const std::string& xml) {
  return groundwork::XmlDocHandle(ParseXML(xml.c_str(), -1));
}

// The first node of a namespace-free expression, and an attribute or text of it.
inline _xmlNode* Find(_xmlDoc* doc, const std::string& expression) { return SimpleDoXPath(expression.c_str(), doc); }
inline std::string Attr(_xmlDoc* doc, const std::string& expression, const char* name) {
  return GetNodeAttrib(Find(doc, expression), name);
}
inline int Count(_xmlDoc* doc, const std::string& expression) {
  std::vector<_xmlNode*> nodes;
  SimpleDoXPath(expression.c_str(), doc, nodes);
  return static_cast<int>(nodes.size());
}

// Leaves the test when the outside tool is missing (skipped, or failed under CI).
#define FORMTEST_REQUIRE_TOOL(tool)         \
  do {                                      \
    if (!lvtest::RequireTool(tool)) return; \
  } while (0)

using lvtest::RunTool;

inline std::string WriteScratch(const std::string& name, const std::string& text) {
  const std::string path = lvtest::Scratch(name);
  lvtest::WriteAll(path, text);
  return path;
}

// xmllint --noout accepts the text.
inline void ExpectWellFormedByXmllint(const std::string& xml, const std::string& name) {
  const std::string path = WriteScratch(name, xml);
  EXPECT_EQ(std::system(("xmllint --noout " + path + " 2>/dev/null").c_str()), 0) << name << ":\n" << xml;
}

// The text as it reads back: parsed (blank text dropped) and written again, so that two
// documents compare by structure, not by indentation.
inline std::string Normalised(const std::string& xml) {
  groundwork::XmlDocHandle doc = Parse(xml);
  return doc ? GetXML(doc.get()) : "unparsable: " + xml;
}

}  // namespace formtest
