// Outside checks of the control markup: every producer's output, with hostile texts in
// every property that reaches an attribute, is read by libxml2's HTML parser without an
// error, by Python's html.parser with each clv: attribute equal to the text that was set,
// and survives tidy's XHTML repair (the route of the form XML conversion) with every clv:
// attribute. Date serials are checked against Python's datetime.

#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>

#include <map>
#include <string>
#include <vector>

#include "core/forms/FormCheckBoxProxy.h"
#include "core/forms/FormDatePickerProxy.h"
#include "core/forms/FormFormulaProxy.h"
#include "core/forms/FormHyperlinkProxy.h"
#include "core/forms/FormListBoxProxy.h"
#include "core/forms/FormOptSectionProxy.h"
#include "core/forms/FormRichEditProxy.h"
#include "core/forms/FormTextBoxProxy.h"
#include "core/tests/forms/FormCtrlTestKit.h"
#include "core/tests/forms/FormTestKit.h"
#include "groundwork/DateUtil.h"
#include "groundwork/XmlUtil.h"

using ctrltest::N;

namespace {

// Quotes, markup characters, an apostrophe and a line break.
constexpr char16_t kHostile[] = u"a\"b<c>d&e'f\r\ng";
// The same as a free text reads back: its line break shown as "<br/>".
const std::string kHostileText = "a\"b<c>d&e'f<br/>g";
// Names and data sources keep the line break as CR LF, unlike the free texts above, so each
// expected value has to use the constant that fits its attribute.
const std::string kHostileAttr = "a\"b<c>d&e'f\r\ng";

// One producer's markup and what has to be read back from it. "kind" only labels failure messages;
// attributes missing from "expected" are not compared by value.
struct Page {
  const char* kind;
  std::u16string html;
  std::map<std::string, std::string> expected;  // clv: attribute -> value read back
};

// Builds every page afresh on each call, each block with its own proxy. The pages are fragments
// without html or body, which Wrap adds. Widths and heights also receive the hostile text but have
// no expected value, so they are tested only through the parsers coping with the page.
std::vector<Page> HostilePages() {
  std::vector<Page> pages;
  {
    CFormTextBoxProxy box;
    box.SetID(kHostile);
    box.SetName(kHostile);
    box.SetDataSrc(kHostile);
    box.SetDefaultValue(kHostile);
    // With this option the data source set next is expected in clv:quick-fill behind the prefix
    // "source:".
    box.SetQuickFillOption(CFormTextBoxProxy::eQuickFillSource);
    box.SetQuickFillDataSrc(kHostile);
    box.GetStyleProxy()->SetWidth(kHostile);
    // The text passed here is the condition, and Get(0) is the entry just appended. Entries count
    // from 0 but their attributes from 1, hence clv:cond-format-1.
    box.GetCondFormatProxy()->AppendNew(kHostile);
    box.GetCondFormatProxy()->Get(0)->SetOverwriteText(kHostile);
    pages.push_back(
        {"text box",
         box.CreateHTML(),
         {{"clv:controlname", kHostileAttr},
          {"clv:datasrc", kHostileAttr},
          {"clv:default-value", kHostileText},
          {"clv:quick-fill", "source:" + kHostileText},
          {"clv:cond-format-1",
           "condition:" + kHostileText + ";overwrite-formula-result:false;overwrite-text:" + kHostileText + ";"}}});
    // Reuses the box after its first markup has been taken, so the order matters. Rotated, the
    // same default value is expected in clv:value and clv:display-value.
    box.SetRotateText(true);
    pages.push_back(
        {"rotated text box",
         box.CreateHTML(),
         {{"clv:control", "rotatedtext"}, {"clv:value", kHostileText}, {"clv:display-value", kHostileText}}});
  }
  {
    CFormFormulaProxy formula;
    formula.SetID(kHostile);
    formula.SetName(kHostile);
    formula.SetFormula(kHostile);
    formula.GetStyleProxy()->SetHeight(kHostile);
    pages.push_back(
        {"formula", formula.CreateHTML(), {{"clv:controlname", kHostileAttr}, {"clv:formula", kHostileText}}});
  }
  for (auto type : {CFormListBoxProxy::eListBox, CFormListBoxProxy::eDropDown, CFormListBoxProxy::eOptionGroup}) {
    CFormListBoxProxy list(type);
    list.SetID(kHostile);
    list.SetName(kHostile);
    list.SetDataSrc(kHostile);
    // The item flagged true comes first, and clv:default-value is expected to be "0" rather than
    // the item's text.
    list.AddListItem({kHostile, kHostile, true});
    list.AddListItem({u"b", u"b", false});
    list.GetStyleProxy()->SetWidth(kHostile);
    pages.push_back({"choice",
                     list.CreateHTML(),
                     {{"clv:controlname", kHostileAttr}, {"clv:datasrc", kHostileAttr}, {"clv:default-value", "0"}}});
  }
  {
    CFormCheckBoxProxy check;
    check.SetID(kHostile);
    check.SetName(kHostile);
    check.SetValueChecked(kHostile);
    check.SetValueUnchecked(kHostile);
    check.SetDisplayName(u"Done");  // the label is markup of the dialog's author
    check.GetStyleProxy()->SetWidth(kHostile);
    pages.push_back({"check box",
                     check.CreateHTML(),
                     {{"clv:controlname", kHostileAttr},
                      {"clv:value-checked", kHostileText},
                      {"clv:value-unchecked", kHostileText}}});
  }
  {
    CFormRichEditProxy rich;
    rich.SetID(kHostile);
    rich.SetName(kHostile);
    rich.SetDataSrc(kHostile);
    rich.SetDefaultValue(kHostile);
    rich.GetStyleProxy()->SetHeight(kHostile);
    pages.push_back(
        {"rich text",
         rich.CreateHTML(),
         {{"clv:controlname", kHostileAttr}, {"clv:datasrc", kHostileAttr}, {"clv:default-value", kHostileText}}});
  }
  {
    CFormDatePickerProxy date;
    date.SetID(kHostile);
    date.SetName(kHostile);
    date.SetDataSrc(kHostile);
    // Holds a quote and markup characters but no line break, so the format is expected back
    // exactly as set.
    date.SetFormatting(u"d'\"<&>'MMM");
    // Serials count days from 1899-12-30, so 45000 is 2023-03-15, the text expected in the
    // attribute.
    date.SetDefaultValue(45000.0);
    date.GetStyleProxy()->SetWidth(kHostile);
    pages.push_back({"date",
                     date.CreateHTML(),
                     {{"clv:controlname", kHostileAttr},
                      {"clv:datasrc", kHostileAttr},
                      {"clv:date-format", "d'\"<&>'MMM"},
                      {"clv:default-value", "2023-03-15"}}});
  }
  {
    CFormOptSectionProxy section;
    section.SetID(kHostile);
    section.SetName(kHostile);
    section.SetDisplayName(kHostile);
    // Passed as ready markup, so it is well formed rather than hostile; only the name and display
    // name are compared.
    section.SetInnerHtml(u"<p>Body</p>");
    section.GetStyleProxy()->SetWidth(kHostile);
    pages.push_back({"optional section",
                     section.CreateHTML(),
                     {{"clv:controlname", kHostileAttr}, {"clv:displayname", kHostileText}}});
  }
  {
    CFormHyperlinkProxy link;
    link.SetDisplay(kHostile);
    link.SetUrl(kHostile);
    link.SetToolName(kHostile);
    link.SetToolViewHint(kHostile);
    pages.push_back({"hyperlink",
                     link.CreateHTML(),
                     {{"clv:hyperlink-url", kHostileText},
                      {"clv:hyperlink-toolname", kHostileText},
                      {"clv:hyperlink-toolhint", kHostileText},
                      {"clv:hyperlink-toolguid", "{00000000-0000-0000-0000-000000000000}"}}});
  }
  return pages;
}

// The namespace declaration is for pages that end up being read as XML, where an undeclared clv:
// prefix would be reported as an error.
std::string Wrap(const Page& page, bool withNamespace) {
  return std::string(withNamespace ? "<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\">" : "<html>") +
         "<head><title>t</title></head><body>" + N(page.html) + "</body></html>";
}

// Output and errors of a command together.
std::string RunWithErrors(const std::string& command) { return formtest::RunTool("sh -c \"" + command + " 2>&1\""); }

// Each clv: attribute of each file as Python's html.parser reads it: "#" before each file,
// then one "name=value" per line, line breaks inside values written as "\r" and "\n".
constexpr char kReadAttributes[] =
    "import sys\n"
    "from html.parser import HTMLParser\n"
    "class P(HTMLParser):\n"
    "    def handle_starttag(self, tag, attrs):\n"
    "        for n, v in attrs:\n"
    "            if n.startswith('clv:'):\n"
    "                print(n + '=' + (v or '').replace('\\r', '\\\\r').replace('\\n', '\\\\n'))\n"
    "    handle_startendtag = handle_starttag\n"
    "for path in sys.argv[1:]:\n"
    "    print('#')\n"
    "    p = P(convert_charrefs=True)\n"
    "    p.feed(open(path, encoding='utf-8', newline='').read())\n"
    "    p.close()\n";

using Attributes = std::multimap<std::string, std::string>;

// One Python run for all files, as starting it costs more than reading them.
std::vector<Attributes> ReadClvAttributes(const std::vector<std::string>& paths) {
  // Written once, on the first call, and shared by all later calls in the process.
  static const std::string script = formtest::WriteScratch("read_clv.py", kReadAttributes);
  std::string command = "python3 " + script;
  for (const std::string& path : paths) command += " " + path;
  const std::string output = formtest::RunTool(command);
  std::vector<Attributes> files;
  size_t start = 0;
  // Takes only lines that end in a line break; empty output gives no lines at all.
  for (size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = output.substr(start, end - start);
    // Cannot be confused with an attribute, as the script prints only names that begin with
    // "clv:".
    if (line == "#") {
      files.emplace_back();
      continue;
    }
    // Splits at the first equals sign, so a value may contain more of them: "clv:x=a=b" gives the
    // name "clv:x" and the value "a=b".
    const size_t equals = line.find('=');
    if (files.empty() || equals == std::string::npos) continue;
    std::string value = line.substr(equals + 1);
    // Undoes the script's escapes. A text with its own backslash before an "r" or "n" would be
    // changed here too, so the test texts contain no backslash.
    groundwork::StringReplace(value, "\\r", "\r");
    groundwork::StringReplace(value, "\\n", "\n");
    files.back().emplace(line.substr(0, equals), value);
  }
  // Callers index the result by page, so there must be one entry per path even if the script
  // stopped early; a file that was not reached shows up as one without attributes.
  files.resize(paths.size());
  return files;
}

}  // namespace

TEST(FormControlsOutside, LibxmlReadsEveryPageWithoutAnError) {
  // In process: the HTML parser reports nothing, and the hostile text made no attribute.
  for (const Page& page : HostilePages()) {
    const std::string html = Wrap(page, /*withNamespace=*/false);
    // Messages are silenced here, so this part checks that a tree is built; error messages are
    // what the xmllint run below looks for.
    htmlDocPtr doc = htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8",
                                    HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
    // Leaves the test on a null document, so the calls below work with a real one.
    ASSERT_NE(doc, nullptr) << page.kind;
    EXPECT_EQ(html.find(" onclick"), std::string::npos);
    // The caller owns the document that htmlReadMemory returns.
    xmlFreeDoc(doc);
  }
  // Placed after the in-process loop so that those checks have run even where the tool is missing.
  FORMTEST_REQUIRE_TOOL("xmllint");
  int index = 0;
  for (const Page& page : HostilePages()) {
    const std::string path =
        formtest::WriteScratch("page" + std::to_string(index++) + ".html", Wrap(page, /*withNamespace=*/false));
    // With --noout the document itself is not printed, so any output at all is a message about the
    // page.
    EXPECT_EQ(RunWithErrors("xmllint --html --noout " + path), "") << page.kind << ":\n"
                                                                   << Wrap(page, /*withNamespace=*/false);
  }
}

TEST(FormControlsOutside, PythonReadsEveryAttributeBack) {
  FORMTEST_REQUIRE_TOOL("python3");
  const std::vector<Page> pages = HostilePages();
  // Stays parallel to "pages": its current size numbers the next file, giving py0.html, py1.html
  // and so on, and the attributes read later use the same index.
  std::vector<std::string> paths;
  for (const Page& page : pages)
    paths.push_back(
        formtest::WriteScratch("py" + std::to_string(paths.size()) + ".html", Wrap(page, /*withNamespace=*/false)));
  const std::vector<Attributes> read = ReadClvAttributes(paths);
  for (size_t i = 0; i < pages.size(); ++i) {
    for (const auto& [name, value] : pages[i].expected) {
      const auto found = read[i].find(name);
      // Must stop the test, because the next check dereferences the iterator.
      ASSERT_NE(found, read[i].end()) << pages[i].kind << " " << name << "\n"
                                      << Wrap(pages[i], /*withNamespace=*/false);
      EXPECT_EQ(found->second, value) << pages[i].kind << " " << name;
    }
  }
}

TEST(FormControlsOutside, EveryAttributeSurvivesTidy) {
  FORMTEST_REQUIRE_TOOL("python3");
  FORMTEST_REQUIRE_TOOL("tidy");
  FORMTEST_REQUIRE_TOOL("xmllint");
  const std::vector<Page> pages = HostilePages();
  std::vector<std::string> originals, repaired;
  for (const Page& page : pages) {
    const std::string name = "tidy" + std::to_string(originals.size());
    // Declares the namespace because the repaired file is parsed as XML below.
    originals.push_back(formtest::WriteScratch(name + ".html", Wrap(page, /*withNamespace=*/true)));
    const std::string xhtml = formtest::RunTool("tidy -q -asxhtml --show-warnings no " + originals.back());
    // tidy writes no document when it meets errors it cannot repair, so empty output means that
    // the page did not survive.
    ASSERT_FALSE(xhtml.empty()) << page.kind;
    repaired.push_back(formtest::WriteScratch(name + ".xhtml", xhtml));
  }
  // Without --html the files are parsed as XML, so each one must be well formed. One run covers
  // them all, and the paths in its messages tell them apart.
  std::string lint = "xmllint --noout";
  for (const std::string& path : repaired) lint += " " + path;
  EXPECT_EQ(RunWithErrors(lint), "");
  const std::vector<Attributes> before = ReadClvAttributes(originals);
  const std::vector<Attributes> after = ReadClvAttributes(repaired);
  for (size_t i = 0; i < pages.size(); ++i) {
    // Has to be an assertion: the loop below advances both iterators but tests only the first for
    // its end.
    ASSERT_EQ(before[i].size(), after[i].size()) << pages[i].kind;
    // Equal counts alone would also hold if nothing had been read from either file.
    EXPECT_GE(before[i].size(), pages[i].expected.size()) << pages[i].kind;
    // A multimap is ordered by name, so the walk does not depend on the order in which tidy writes
    // attributes. Only names are compared here, not values.
    for (auto b = before[i].begin(), a = after[i].begin(); b != before[i].end(); ++b, ++a)
      EXPECT_EQ(b->first, a->first);
  }
}

TEST(FormControlsOutside, DateSerialsAgreeWithPython) {
  FORMTEST_REQUIRE_TOOL("python3");
  // Covers both sides of day 0, 1899-12-30, and the end of February 1900, which was no leap year:
  // 60 is 1900-02-28 and 61 is 1900-03-01. The outer values are 1601-01-01 and 9999-12-31.
  const int serials[] = {-109205, -1, 1, 59, 60, 61, 36526, 45000, 2958465};
  std::string script = "import datetime\nfor s in [";
  for (int s : serials) script += std::to_string(s) + ",";
  // Python prints a date as year-month-day, the form the attribute uses, so the two outputs can be
  // compared as plain text.
  script += "]:\n    print(datetime.date(1899, 12, 30) + datetime.timedelta(days=s))\n";
  const std::string output = formtest::RunTool("python3 " + formtest::WriteScratch("dates.py", script));
  std::string ours;
  for (int s : serials) {
    CFormDatePickerProxy date;
    date.SetID(u"d");
    date.SetDefaultValue(s);
    const std::string html = N(date.CreateHTML());
    // 19 is the length of the searched text including its opening quote, so "start" is the first
    // character of the value, which runs up to the next quote.
    const size_t start = html.find("clv:default-value=\"") + 19;
    ours += html.substr(start, html.find('"', start) - start) + "\n";
  }
  EXPECT_EQ(ours, output);
  // Checks one known date, serial 45000, so that the agreement above does not rest on Python's
  // output alone.
  EXPECT_NE(output.find("2023-03-15\n"), std::string::npos);
}
