#pragma once
// Outside checks of the HTML tables that the task and team lists print: the page passes
// xmllint's HTML parser, and Python's html.parser finds one table whose rows and cells,
// entities decoded, are the texts expected. A date cell is given as its automation day
// number and checked against Python's own date arithmetic in the locale's short form
// (en-US "M/D/YYYY", de-DE "DD.MM.YYYY"); 0 means an empty cell.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"

namespace lvtest {

// One expected cell: its text, or the day number of a date cell.
struct ExpectedCell {
  std::string text;
  bool isDate = false;
};
using ExpectedRow = std::vector<ExpectedCell>;

inline void CheckListMarkupOutside(const std::string& name, const std::string& html,
                                   const std::vector<ExpectedRow>& rows, const std::string& locale) {
  if (!RequireTool("xmllint") || !RequireTool("python3")) return;
  const std::string folder = FreshFolder("list-markup-" + name);
  WriteAll(folder + "page.html", html);
  EXPECT_EQ(RunCommand("xmllint --html --noout --nonet '" + folder + "page.html'").status, 0) << html;

  // Cells apart by US, rows by RS; a date cell starts with "#".
  std::string expected;
  for (const ExpectedRow& row : rows) {
    for (const ExpectedCell& cell : row) expected += (cell.isDate ? "#" : "") + cell.text + "\x1f";
    expected += "\x1e";
  }
  WriteAll(folder + "expected.txt", expected);
  WriteAll(folder + "check.py",
           "import sys, datetime\n"
           "from html.parser import HTMLParser\n"
           "class Table(HTMLParser):\n"
           "    def __init__(self):\n"
           "        super().__init__(convert_charrefs=True)\n"
           "        self.tables, self.rows, self.cell = 0, [], None\n"
           "    def handle_starttag(self, tag, attrs):\n"
           "        if tag == 'table': self.tables += 1\n"
           "        elif tag == 'tr': self.rows.append([])\n"
           "        elif tag == 'td': self.cell = ''\n"
           "    def handle_endtag(self, tag):\n"
           "        if tag == 'td': self.rows[-1].append(self.cell); self.cell = None\n"
           "    def handle_data(self, data):\n"
           "        if self.cell is not None: self.cell += data\n"
           "def date_text(days, locale):\n"
           "    d = datetime.datetime(1899, 12, 30) + datetime.timedelta(days=float(days))\n"
           "    if float(days) == 0: return ''\n"
           "    return '%02d.%02d.%d' % (d.day, d.month, d.year) if locale == 'de-DE' else '%d/%d/%d' % (d.month, "
           "d.day, d.year)\n"
           "html, want, locale = sys.argv[1], sys.argv[2], sys.argv[3]\n"
           "page = Table()\n"
           "page.feed(open(html, 'rb').read().decode('utf-8'))\n"
           "rows = [r.split('\\x1f')[:-1] for r in open(want, 'rb').read().decode('utf-8').split('\\x1e')[:-1]]\n"
           "rows = [[date_text(c[1:], locale) if c.startswith('#') else c for c in r] for r in rows]\n"
           "if page.tables != 1: print('tables: %d' % page.tables)\n"
           "elif page.rows != rows: print('rows differ: %r against %r' % (page.rows, rows))\n"
           "else: print('ok')\n");
  EXPECT_EQ(
      RunTool("python3 '" + folder + "check.py' '" + folder + "page.html' '" + folder + "expected.txt' " + locale),
      "ok\n");
}

}  // namespace lvtest
