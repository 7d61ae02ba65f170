// The heap blocks a long table takes as it is parsed and laid out, counted by this binary's
// own plain new and delete (testkit/HeapBlocks.h replaces them for the whole binary), as
// the blocks a row more takes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/gfx/RecordingSurface.h"
#include "platform/html/dom/Parser.h"
#include "platform/html/layout/LitehtmlLayout.h"
// g++ takes the counting delete, inlined into gtest's making of a test, for one that does not
// match its new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include "testkit/HeapBlocks.h"

namespace {

// A table as a metric's page has it: a shaded cell, a date field and a value field a row,
// laid out as the markup comes (white space between the cells).
std::string TableOf(int rows) {
  std::string markup = "<body><table style='border-collapse:collapse'>\n";
  for (int r = 0; r < rows; ++r)
    markup += "<tr clv:repeatrowindex='" + std::to_string(r + 1) +
              "'>\n  <td style='background-color:silver'></td>\n"
              "  <td><span id='date|M" +
              std::to_string(r) +
              "' class='datepicker' clv:control='date' contenteditable='true'>2011-01-01</span></td>\n"
              "  <td clv:repeatcolindex='1'><span id='M" +
              std::to_string(r) +
              "|V1' class='textbox' clv:control='text' clv:datatype='decimal' contenteditable='true'>" +
              std::to_string(r) + "</span></td>\n</tr>\n";
  return markup + "</table></body>";
}

struct Blocks {
  long made = 0, kept = 0;
};

// The blocks `work` makes and keeps for a row more, from 100 rows to 200.
Blocks PerRow(const std::function<std::pair<long, long>(int)>& work) {
  const std::pair<long, long> few = work(100), more = work(200);
  return {(more.first - few.first) / 100, ((more.first - more.second) - (few.first - few.second)) / 100};
}

std::pair<long, long> ParseBlocks(int rows) {
  const std::string markup = TableOf(rows);
  html::Ref<html::Document> doc;
  return lvtest::HeapBlocksOf([&] { doc = html::ParseDocument(markup); });
}

std::pair<long, long> LayoutBlocks(int rows) {
  html::Ref<html::Document> doc = html::ParseDocument(TableOf(rows));
  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(800, 600));
  html::LitehtmlLayout layout(*doc, surface, 800, 600);
  return lvtest::HeapBlocksOf([&] { layout.PageHeight(); });
}

// Parsed, a row's elements take their lists of children in one block each (gumbo tells how
// many are coming) and an attribute's name no block of its own to be put in lower case: a
// row of three cells made 67 blocks so, 57 now.
TEST(PageHeap, AParsedRowMakesOneBlockForEachListOfChildren) {
  if (!lvtest::kHeapBlocksCounted) GTEST_SKIP() << "the sanitizer's build keeps its own allocator";
  EXPECT_LT(PerRow(ParseBlocks).made, 62);
}

// Laid out, reading the styles makes no block for a look-up of a property by its name
// (litehtml made a text of the name at each, a block for each of the longer names: some
// fifty properties for every box, and again for each box around an inherited one), and a
// text of one piece keeps its piece's index in its own entry. A row made 612 blocks and kept
// 104 so; 443 and 96 now.
TEST(PageHeap, ALaidOutRowMakesNoBlockForAPropertyLookedUp) {
  if (!lvtest::kHeapBlocksCounted) GTEST_SKIP() << "the sanitizer's build keeps its own allocator";
  const Blocks row = PerRow(LayoutBlocks);
  EXPECT_LT(row.made, 520);
  EXPECT_LT(row.kept, 100);
}

// Laid out, a row's boxes, its texts and their pieces are found by address in flat maps:
// no block is made or kept for an entry. A row kept 97 blocks and made 443 with a heap
// block for every entry of each map (boxes by node, nodes by box, pieces by box, pieces
// by text); 70 and 417 now.
TEST(PageHeap, ALaidOutRowKeepsNoBlockForFindingItsBoxes) {
  if (!lvtest::kHeapBlocksCounted) GTEST_SKIP() << "the sanitizer's build keeps its own allocator";
  const Blocks row = PerRow(LayoutBlocks);
  EXPECT_LT(row.kept, 80);
  EXPECT_LT(row.made, 430);
}

}  // namespace
