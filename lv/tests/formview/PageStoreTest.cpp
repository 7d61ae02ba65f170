// Storing a form page: placeholders in elements that must not be dropped, and the charts
// document judged by xmllint and python's XML reader.

#include <gtest/gtest.h>

#include <fstream>

#include "core/forms/FormCheckBoxProxy.h"
#include "core/forms/FormDataXml.h"
#include "core/forms/FormDatePickerProxy.h"
#include "core/forms/FormFormulaProxy.h"
#include "core/forms/FormHyperlinkProxy.h"
#include "core/forms/FormListBoxProxy.h"
#include "core/forms/FormOptSectionProxy.h"
#include "core/forms/FormRichEditProxy.h"
#include "core/forms/FormTextBoxProxy.h"
#include "lv/formview/PageStore.h"
#include "lv/tests/formview/FormViewTestKit.h"
#include "testkit/TestFiles.h"
#include "webtext/io/HtmlStreams.h"

namespace {

using formviewtest::N;
using formviewtest::Page;
using formviewtest::TextOf;
using formviewtest::W;
using formviewtest::Walk;

TEST(CTidyWorkAround, EmptyElementsHoldThePlaceholderOnlyWhileStored) {
  Page page(
      "<div id=body clv:control=optionalsectionbody></div><span id=rot clv:control=rotatedtext></span>"
      "<select clv:control=list><option id=empty></option><option id=full>Kept</option></select>"
      "<select><option id=plain></option></select>");
  CTidyWorkAround tidy;
  tidy.SetMode(CTidyWorkAround::kFillPlaceholders);
  Walk(page, tidy);
  for (const char16_t* id : {u"body", u"rot", u"empty"}) EXPECT_EQ(TextOf(page, id), kFormOptionalSectionMarker);
  EXPECT_EQ(TextOf(page, u"full"), "Kept");
  EXPECT_EQ(TextOf(page, u"plain"), "");  // not an option of a list control
  tidy.SetMode(CTidyWorkAround::kRemovePlaceholders);
  Walk(page, tidy);
  for (const char16_t* id : {u"body", u"rot", u"empty"}) EXPECT_EQ(TextOf(page, id), "");
  EXPECT_EQ(TextOf(page, u"full"), "Kept");
}

// The markup of one control of each kind as the form editor inserts it, inside a data
// table's cell where a control can stand.
std::string EveryControlKind() {
  std::u16string body;
  auto add = [&body](auto&& proxy, const char16_t* id) {
    proxy.SetID(id);
    body += proxy.CreateHTML();
  };
  add(CFormTextBoxProxy(), u"text");
  add(CFormRichEditProxy(), u"rich");
  add(CFormCheckBoxProxy(), u"check");
  add(CFormFormulaProxy(), u"formula");
  add(CFormDatePickerProxy(), u"date");
  for (auto [kind, id] : {std::pair{CFormListBoxProxy::eListBox, u"list"},
                          {CFormListBoxProxy::eDropDown, u"drop"},
                          {CFormListBoxProxy::eOptionGroup, u"group"}}) {
    CFormListBoxProxy list(kind);
    list.AddListItem({u"Say \"yes\"", u"a\"b'c", false});
    list.AddListItem({u"", u"<none>", false});
    add(list, id);
  }
  add(CFormOptSectionProxy(), u"section");
  CFormHyperlinkProxy link;
  link.SetDisplay(u"Go");
  link.SetUrl(u"https://example.org/?a=1&b=\"2\"");
  body += link.CreateHTML();
  return "<html><body>" + N(body) +
         "<span id=turned clv:control=rotatedtext></span>"
         "<div id=chart clv:control=graph><v:group><v:rect></v:rect></v:group></div>"
         "<table clv:datatable=table><tbody clv:datatable=body><tr clv:repeatrowindex=1><td>"
         "<span id=cell clv:control=text contenteditable=true>in a row</span></td></tr></tbody></table>"
         "</body></html>";
}

// A page stored with every kind of control reads in an outside HTML parser: each control
// is found with its id, list items keep their values with quotes and their texts, and the
// empty elements that the store fills hold the placeholder.
TEST(CTidyWorkAround, AStoredPageWithEveryControlKindReadsInHtml5lib) {
  if (lvtest::RunCommand("/usr/bin/python3 -c 'import html5lib'").status != 0)
    return lvtest::ReportMissingTool("python3 with html5lib (python3-html5lib)");
  Page page(EveryControlKind());
  CTidyWorkAround tidy;
  tidy.SetMode(CTidyWorkAround::kFillPlaceholders);
  Walk(page, tidy);
  std::string stored;
  ASSERT_EQ(SaveToStream(page.doc.get(), stored, TSaveEnd::kNoTerminator), S_OK);
  tidy.SetMode(CTidyWorkAround::kRemovePlaceholders);
  Walk(page, tidy);
  const std::string file = lvtest::Scratch("stored-form.html");
  std::ofstream(file, std::ios::binary) << stored;
  const std::string script = lvtest::Scratch("stored-form.py");
  std::ofstream(script) << "import sys, html5lib\n"
                           "parser = html5lib.HTMLParser(namespaceHTMLElements=False)\n"
                           "doc = parser.parse(open(sys.argv[1], 'rb').read())\n"
                           "print([e[1] for e in parser.errors if 'doctype' not in e[1]])\n"
                           "for e in doc.iter():\n"
                           "    kind = e.get('clv:control')\n"
                           "    if kind in ('optionalsectionbody', 'rotatedtext'):\n"
                           "        print(kind, ''.join(e.itertext())[:9])\n"
                           "    elif kind:\n"
                           "        print(kind, e.get('id'))\n"
                           "    if e.tag == 'option' or e.get('type') == 'radio':\n"
                           "        print(' ', e.get('value'), ''.join(e.itertext())[:9])\n";
  EXPECT_EQ(lvtest::RunTool("/usr/bin/python3 " + lvtest::ShellQuoted(script) + " " + lvtest::ShellQuoted(file)),
            "[]\n"
            "text text\nrichtext rich\ncheck check\ncheckbutton check_1\nformula formula\ndate date\n"
            "list list\n  a\"b'c Say \"yes\"\n  <none> Temporary\n"
            "dropdown drop\n  a\"b'c Say \"yes\"\n  <none> Temporary\n"
            "optiongroup group\noptionbutton group_1\n  a\"b'c \noptionbutton group_2\n  <none> \n"
            "optionalsection section\noptionalsectionbody Temporary\nhyperlink None\nrotatedtext Temporary\n"
            "graph chart\ntext cell\n")
      << stored;
}

TEST(GetGraphsXml, ChartsInPageOrderWithIdsEscaped) {
  Page page(
      "<div id='a\"b&amp;c' clv:control=graph><?xml:namespace prefix = v /><v:group><v:rect></v:rect></v:group></div>"
      "<div id=second clv:control=graph><v:group></v:group></div><div id=other>no chart</div>");
  CHtmlSaveOffGraphContents graphs;
  Walk(page, graphs);
  std::string xml;
  GetGraphsXml(xml, graphs);
  EXPECT_EQ(xml.find("<?xml:namespace"), std::string::npos) << xml;
  const std::string file = lvtest::Scratch("graphs.xml");
  std::ofstream(file) << xml;
  if (lvtest::HaveTool("xmllint")) {
    EXPECT_EQ(lvtest::RunCommand("xmllint --noout " + lvtest::ShellQuoted(file)).status, 0) << xml;
  } else {
    lvtest::ReportMissingTool("xmllint");
  }
  const std::string ids = lvtest::RunTool(
      "/usr/bin/python3 -c 'import sys, xml.etree.ElementTree as E; "
      "print(\"|\".join(g.get(\"id\") for g in E.parse(sys.argv[1]).getroot()))' " +
      lvtest::ShellQuoted(file));
  EXPECT_EQ(ids, "a\"b&c|second\n");

  Page empty("<p>no charts</p>");
  CHtmlSaveOffGraphContents none;
  Walk(empty, none);
  GetGraphsXml(xml, none);
  EXPECT_NE(xml.find("Graphs"), std::string::npos);
  EXPECT_EQ(xml.find("<Graph "), std::string::npos);
}

}  // namespace
