// The data document's page of process data.

#include <gtest/gtest.h>

#include <string>

#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataStore.h"
#include "core/processmap/ProcessVariables.h"
#include "core/project/ProjectDocument.h"
#include "core/tests/DataTestDoubles.h"
#include "testkit/TestFiles.h"

namespace {

// Checks the HTML page that the data document builds from process inputs, outputs and data items.
// One test compares the page of an empty project as text. The other fills the project, looks for
// escaped names, then saves the page for xmllint and for a Python script that counts rows and
// cells in the tables. These outside checks depend on RequireTool finding the program.
TEST(DataDocumentMarkupTest, AnEmptyProjectGivesFourHeaderRows) {
  CProjectDocument project;
  CDataDocument* doc = project.GetDataDoc();
  const std::string page = doc->GetMarkup(0);
  // A search with rfind from position 0 can match at the very start alone, so the result 0 means
  // that the page begins with this text.
  EXPECT_EQ(page.rfind("<HTML><BODY><Div id=\"XVars\">X Variables: <BR/><BR/><Table border><TR><TD>PICTURE</TD>"
                       "<TD><B>Process Map Activity</B></TD>",
                       0),
            0u);
  EXPECT_NE(page.find("<TD><B>Units</B></TD></TR>\n</Table></Div><Div id=\"YVars\">Y-Variables: <Br/><BR/>"
                      "<Table border><TR><TD><B>PICTURE</B></TD>"),
            std::string::npos);
  EXPECT_NE(page.find("<TD><B>Avg Queue</B></TD></TR></Table></Div></BODY></HTML>"), std::string::npos);
  // The document has one part, and a larger index is not refused: it gives the same page, and the
  // type is still .html.
  EXPECT_EQ(page, doc->GetMarkup(5));
  EXPECT_EQ(doc->GetMarkupType(3), ".html");
  EXPECT_EQ(doc->GetPartCount(), 1u);
}

// Rows in store order, each in its own table; names escaped; checked by outside parsers.
TEST(DataDocumentMarkupTest, RowsAndEscapedNamesPassOutsideChecks) {
  CProjectDocument project;
  CDataDocument* doc = project.GetDataDoc();
  auto* x1 = new CProcessInput();
  doc->GetProcessInputs()->Add(x1);
  x1->SetName(u"a<b>&\"c\"");
  CTestDataItem activity(u"activity");
  activity.Put(u"sequenceid", u"7");
  activity.Put(u"name", u"Weigh & pack");
  project.GetDataStore()->GetDataItems()->Add(&activity);
  auto* y1 = new CProcessOutput();
  doc->GetProcessOutputs()->Add(y1);
  y1->SetName(u"out");
  auto* x2 = new CProcessInput();
  doc->GetProcessInputs()->Add(x2);
  x2->SetName(u"second");
  const std::string page = doc->GetMarkup(0);
  // The activity is a local declared after the project and so is destroyed first. It has to leave
  // the store before that, or the store would keep a dangling pointer.
  project.GetDataStore()->GetDataItems()->Extract(&activity);

  EXPECT_NE(page.find("a&lt;b&gt;&amp;&quot;c&quot;"), std::string::npos);
  EXPECT_LT(page.find("a&lt;b"), page.find("second"));
  EXPECT_NE(page.find("Unmapped Variable"), std::string::npos);
  EXPECT_NE(page.find("Potential"), std::string::npos);
  // The line break sits five characters after the start of </TR>, so the first break on the page
  // follows the end of a row. The next check shows that there is no second one.
  EXPECT_EQ(page.find('\n'), page.find("</TR>\n") + 5);
  EXPECT_EQ(page.find('\n', page.find('\n') + 1), std::string::npos);

  const std::string path = lvtest::FreshPath("datadoc.html");
  lvtest::WriteAll(path, page);
  if (lvtest::RequireTool("xmllint")) {
    // The redirection adds the error stream to the captured output, so an empty text means that
    // xmllint had nothing to report.
    EXPECT_EQ(lvtest::RunCommand("xmllint --html --noout " + lvtest::ShellQuoted(path) + " 2>&1").output, "");
  }
  if (!lvtest::RequireTool("python3")) return;
  // Per table: its id, the number of rows, the cells of each row; then the X names.
  const std::string script =
      "import sys\n"
      "from html.parser import HTMLParser\n"
      "class P(HTMLParser):\n"
      "  def __init__(s):\n"
      "    super().__init__(); s.tables=[]; s.cell=None; s.row=None\n"
      "  def handle_starttag(s,t,a):\n"
      "    if t=='div': s.tables.append([dict(a)['id'],[]])\n"
      "    if t=='tr': s.row=[]; s.tables[-1][1].append(s.row)\n"
      "    if t=='td': s.cell=''\n"
      "  def handle_endtag(s,t):\n"
      "    if t=='td': s.row.append(s.cell); s.cell=None\n"
      "  def handle_data(s,d):\n"
      "    if s.cell is not None: s.cell+=d\n"
      "p=P(); p.feed(open(sys.argv[1],encoding='utf-8').read())\n"
      "for i,rows in p.tables: print(i,len(rows),[len(r) for r in rows])\n"
      "print([r[2] for r in p.tables[0][1][1:]])\n"
      "print([r[2] for t in p.tables[2:] for r in t[1][1:]])\n";
  const std::string scriptPath = lvtest::FreshPath("datadoc.py");
  lvtest::WriteAll(scriptPath, script);
  // The row counts include the header: two inputs give 3 rows, one output gives 2, and the
  // activity gives 2 in both of the last tables. The script skips the header with [1:] and reads
  // the name from the third cell. Its parser decodes the entities, so the escaped name comes back
  // with its original signs.
  EXPECT_EQ(lvtest::RunCommand("python3 " + lvtest::ShellQuoted(scriptPath) + " " + lvtest::ShellQuoted(path)).output,
            "XVars 3 [13, 13, 13]\n"
            "YVars 2 [8, 8]\n"
            "Process 2 [9, 9]\n"
            "Lean Data 2 [17, 17]\n"
            "['a<b>&\"c\"', 'second']\n"
            "['Weigh & pack', 'Weigh & pack']\n");
}

}  // namespace
