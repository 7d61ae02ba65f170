// Views printed into a PDF file through File > Print and the PDF file destination, read by
// poppler: the pages drawn by pdftoppm, the pictures listed and taken out by pdfimages.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/tasks/Task.h"
#include "lv/taskview/TaskView.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "testkit/TestFiles.h"

namespace printed_pdf {

using namespace vcl;

using PrintedPdf = e2e::E2eTest;

// What the first page of a PDF shows of the priority pictures, drawn by pdftoppm at 150
// dots an inch: the pixels of the red of the high priorities and the blue of the low ones,
// and those where the pictures' transparent key colour (magenta) shows through, mixed into
// an edge; and of the pictures pdfimages takes out of the file, how many there are and how
// many hold the key colour in any pixel, hidden by a mask or not.
struct PrintedPictures {
  int red = 0, blue = 0, keyed = 0;
  int pictures = 0, keyedPictures = 0;
};
PrintedPictures ReadPictures(const std::string& pdf) {
  const std::string page = pdf + "-page", parts = lvtest::FreshFolder("pdf-pictures");
  lvtest::RunTool("pdftoppm -r 150 -f 1 -l 1 -png -singlefile " + lvtest::ShellQuoted(pdf) + " " +
                  lvtest::ShellQuoted(page));
  lvtest::RunTool("pdfimages -png " + lvtest::ShellQuoted(pdf) + " " + lvtest::ShellQuoted(parts + "/picture"));
  const std::string script =
      "import sys, glob\n"
      "from PIL import Image\n"
      "near = lambda p, c: all(abs(a - b) < 45 for a, b in zip(p, c))\n"
      "keyed = lambda p: p[0] > p[1] + 50 and p[2] > p[1] + 50\n"
      "px = list(Image.open(sys.argv[1]).convert('RGB').getdata())\n"
      "print(sum(near(p, (220, 30, 30)) for p in px), sum(near(p, (40, 90, 210)) for p in px),\n"
      "      sum(keyed(p) for p in px))\n"
      "pictures = [Image.open(f) for f in sorted(glob.glob(sys.argv[2] + '/picture-*.png'))]\n"
      "pictures = [p for p in pictures if p.mode == 'RGB']\n"
      "print(len(pictures), sum(any(keyed(p) for p in q.getdata()) for q in pictures))\n";
  std::istringstream counts(lvtest::RunTool("/usr/bin/python3 -c " + lvtest::ShellQuoted(script) + " " +
                                            lvtest::ShellQuoted(page + ".png") + " " + lvtest::ShellQuoted(parts)));
  PrintedPictures read;
  counts >> read.red >> read.blue >> read.keyed >> read.pictures >> read.keyedPictures;
  return read;
}

// The sample's five tasks at Highest, High, Low, Lowest and High priority, without tool
// links: each row's priority picture prints whole in its own colours, with no fringe of
// the key colour at its edges, and the rows' blank tool pictures, which show nothing, are
// not in the file (a reader ignoring masks showed them as magenta squares).
TEST_F(PrintedPdf, TheTaskListsPriorityPicturesPrintInTheirColoursWithoutTheirKeyColour) {
  if (!lvtest::RequireTool("pdftoppm") || !lvtest::RequireTool("pdfimages")) return;
  Start();
  DoubleClickTreeNode(u"Tasks");
  auto& view = dynamic_cast<TTaskView&>(*ActiveView());
  auto& grid = vcltest::Find<TNextGrid>(view, u"gvTasks");
  ASSERT_EQ(grid.RowCount(), 5);
  const int priorities[] = {1, 2, 4, 5, 2};
  for (int row = 0; row < grid.RowCount(); ++row) view.RowTask(row)->SetPriority(priorities[row]);
  const std::string pdf = folder + "tasks.pdf";
  PrintIntoPdfFile(pdf);
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const PrintedPictures read = ReadPictures(pdf);
  const std::string list = lvtest::RunTool("pdfimages -list " + lvtest::ShellQuoted(pdf));
  // A priority picture is a disc of 16 by 16 pixels, drawn at 150 dots an inch from the
  // page's 96: three red ones and the header's, two blue.
  EXPECT_GT(read.red, 4 * 60) << list;
  EXPECT_GT(read.blue, 2 * 60) << list;
  EXPECT_EQ(read.keyed, 0) << "the key colour shows at the pictures' edges\n" << list;
  EXPECT_EQ(read.pictures, 2 + 5) << "the header's two and the rows' five priorities\n" << list;
  EXPECT_EQ(read.keyedPictures, 0) << "pictures hold the key colour under their masks\n" << list;
}

// The words a task list printed into a PDF file holds, as pdftotext reads them, its text
// composed (NFC): for each word, whether the text holds it as typed; whether any character
// of the text is a presentation form; and, drawn by pdftoppm at 150 dots an inch, the
// strokes of the first word, which joins its letters.
std::string ReadWords(const std::string& pdf, const std::vector<std::string>& words) {
  const std::string page = pdf + "-words";
  lvtest::RunTool("pdftoppm -r 150 -f 1 -l 1 -gray -singlefile " + lvtest::ShellQuoted(pdf) + " " +
                  lvtest::ShellQuoted(page));
  const std::string script =
      "import sys, subprocess, unicodedata, re, html\n"
      "from PIL import Image\n"
      "pdf, page, words = sys.argv[1], sys.argv[2], sys.argv[3:]\n"
      "run = lambda *a: subprocess.run(a, capture_output=True, text=True).stdout\n"
      "text = unicodedata.normalize('NFC', run('pdftotext', '-enc', 'UTF-8', pdf, '-'))\n"
      "out = ['found' if w in text else 'lost' for w in words]\n"
      "forms = [c for c in text if 0xFB00 <= ord(c) <= 0xFDFF or 0xFE70 <= ord(c) <= 0xFEFE]\n"
      "out.append('forms' if forms else 'noforms')\n"
      "boxes = re.findall(r'xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)<',\n"
      "                   run('pdftotext', '-enc', 'UTF-8', '-bbox', '-f', '1', '-l', '1', pdf, '-'))\n"
      "letters = [(float(x0), float(y0), float(x1), float(y1)) for x0, y0, x1, y1, w in boxes\n"
      "           if w.strip() and set(unicodedata.normalize('NFKC', html.unescape(w))) <= set(words[0])]\n"
      "strokes = 0\n"
      "if letters:\n"
      "  line = [b for b in letters if abs(b[1] - letters[0][1]) < 1]\n"
      "  s = 150 / 72\n"
      "  x0, y0 = min(b[0] for b in line) * s, min(b[1] for b in line) * s\n"
      "  x1, y1 = max(b[2] for b in line) * s, max(b[3] for b in line) * s\n"
      "  box = Image.open(page + '.pgm').crop((int(x0), int(y0), int(x1) + 1, int(y1) + 1))\n"
      "  inked = [any(box.getpixel((x, y)) < 128 for y in range(box.height)) for x in range(box.width)]\n"
      "  strokes = sum(1 for i, a in enumerate(inked) if a and (i == 0 or not inked[i - 1]))\n"
      "out.append('strokes=%d' % strokes)\n"
      "print(' '.join(out))\n";
  std::string command = "/usr/bin/python3 -c " + lvtest::ShellQuoted(script) + " " + lvtest::ShellQuoted(pdf) + " " +
                        lvtest::ShellQuoted(page);
  for (const std::string& word : words) command += " " + lvtest::ShellQuoted(word);
  return lvtest::RunTool(command);
}

// Tasks named in Arabic, Hebrew and Chinese and one with an emoji, printed into a PDF file:
// a search of the file for each word as typed finds it. Arabic was extracted as the presentation forms of its
// joined letters (U+FExx), which a search for the letters typed does not find; it still
// prints joined, a word of three strokes (the first four letters joined, then two that
// stand alone), never six letters apart.
TEST_F(PrintedPdf, TasksInArabicHebrewAndChineseAreFoundInThePdfAsTyped) {
  if (!lvtest::RequireTool("pdftotext") || !lvtest::RequireTool("pdftoppm")) return;
  Start();
  DoubleClickTreeNode(u"Tasks");
  auto& view = dynamic_cast<TTaskView&>(*ActiveView());
  const std::vector<std::u16string> subjects = {
      u"\u0645\u0633\u062A\u0648\u062F\u0639",  // a store room
      u"\u0633\u0644\u0627\u0645",              // peace: its lam and alef one ligature
      u"\u05DE\u05D7\u05E1\u05DF",              // a store room, in Hebrew
      u"\u4ED3\u5E93",                          // and in Chinese
  };
  std::vector<std::string> words;
  for (size_t i = 0; i < subjects.size(); ++i) {
    view.RowTask(static_cast<int>(i))->SetSubject(subjects[i].c_str());
    words.push_back(e2e::Utf8(subjects[i]));
  }
  // A character beyond U+FFFF, two units of UTF-16, in the last task.
  view.RowTask(static_cast<int>(subjects.size()))->SetSubject(u"Ship it \U0001F600");
  words.push_back("\U0001F600");
  const std::string pdf = folder + "tasks.pdf";
  PrintIntoPdfFile(pdf);
  ASSERT_TRUE(std::filesystem::exists(pdf));
  std::istringstream read(ReadWords(pdf, words));
  for (const std::string& word : words) {
    std::string found;
    read >> found;
    EXPECT_EQ(found, "found") << word << ":\n"
                              << lvtest::RunTool("pdftotext -enc UTF-8 " + lvtest::ShellQuoted(pdf) + " -");
  }
  std::string forms, strokes;
  read >> forms >> strokes;
  EXPECT_EQ(forms, "noforms");
  EXPECT_EQ(strokes, "strokes=3") << "the Arabic word is not drawn joined";
  EXPECT_EQ(lvtest::RunCommand("pdfinfo " + lvtest::ShellQuoted(pdf) + " 2>&1 | grep -ci error").output, "0\n")
      << lvtest::RunTool("pdfinfo " + lvtest::ShellQuoted(pdf) + " 2>&1");
}

}  // namespace printed_pdf
