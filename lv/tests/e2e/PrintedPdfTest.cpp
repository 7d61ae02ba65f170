// Views printed into a PDF file through File > Print and the PDF file destination, read by
// poppler: the pages drawn by pdftoppm, the pictures listed and taken out by pdfimages.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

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

}  // namespace printed_pdf
