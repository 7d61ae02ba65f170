// The C heap's blocks a long page's parse takes and gives back, counted by this binary's own
// malloc and free (they forward to the C library's and count on this thread while asked):
// what gumbo builds and lets go, and what our model keeps.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>

#include "platform/html/dom/Parser.h"
#include "platform/html/dom/Serializer.h"

#ifndef __SANITIZE_ADDRESS__
extern "C" {
void* __libc_malloc(std::size_t size);
void __libc_free(void* block);
}

namespace {
thread_local bool t_counting = false;
thread_local long t_taken = 0, t_given = 0;
}  // namespace

extern "C" void* malloc(std::size_t size) {
  if (t_counting) ++t_taken;
  return __libc_malloc(size);
}

extern "C" void free(void* block) {
  if (t_counting && block) ++t_given;
  __libc_free(block);
}
#endif

namespace {

// A metric's table as its page has it: a date field and two value fields a row.
std::string TableOf(int rows) {
  std::string markup = "<body><table id='MetricTable'>\n";
  for (int r = 0; r < rows; ++r) {
    const std::string id = "M" + std::to_string(r);
    markup += "<tr clv:repeatrowindex='" + std::to_string(r + 1) + "'>\n  <td><span id='date|" + id +
              "' class='datepicker' clv:control='date' contenteditable='true'>2011-01-01</span></td>\n";
    for (int v = 1; v <= 2; ++v)
      markup += "  <td clv:repeatcolindex='" + std::to_string(v) + "'><span id='" + id + "|V" + std::to_string(v) +
                "' clv:control='text' clv:datatype='decimal' contenteditable='true'>" + std::to_string(r * v) +
                "</span></td>\n";
    markup += "</tr>\n";
  }
  return markup + "</table></body>";
}

#ifndef __SANITIZE_ADDRESS__
// The blocks taken and given back while `markup` is parsed (the document kept).
std::pair<long, long> ParseBlocks(const std::string& markup, html::Ref<html::Document>& doc) {
  t_taken = t_given = 0;
  t_counting = true;
  doc = html::ParseDocument(markup);
  t_counting = false;
  return {t_taken, t_given};
}
#endif

// Gumbo's tree is cut from a few large blocks and let go with them: a row more no longer
// takes a block for each of gumbo's nodes, attributes, lists and texts and gives it back
// once converted (a row of three fields gave back 226 blocks so; 28 now, the texts our side
// makes on the way). What our model keeps of a row, and the page, are as before.
TEST(ParseHeap, GumbosTreeTakesNoBlocksOfItsOwnForARowMore) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizer's build keeps its own allocator";
#else
  html::Ref<html::Document> few, more;
  const std::pair<long, long> a = ParseBlocks(TableOf(100), few), b = ParseBlocks(TableOf(200), more);
  const long givenPerRow = (b.second - a.second) / 100,
             keptPerRow = ((b.first - b.second) - (a.first - a.second)) / 100;
  EXPECT_LT(givenPerRow, 40) << "blocks given back a row";
  EXPECT_GT(keptPerRow, 0) << "the model's own blocks are counted";
  const std::u16string page = html::OuterHtml(*more->DocumentElement());
  EXPECT_NE(page.find(u"<SPAN id=\"M199|V2\" clv:control=\"text\" clv:datatype=\"decimal\" "
                      u"contenteditable=\"true\">398</SPAN></TD>\n</TR>\n</TBODY></TABLE>"),
            std::u16string::npos);
#endif
}

// A page larger than one of the arena's blocks, and one with texts and lists longer than a
// block, parse as they did.
TEST(ParseHeap, LongTextsAndListsParseWhole) {
  const std::string longText(200000, 'x');
  std::string manyChildren;
  for (int i = 0; i < 5000; ++i) manyChildren += "<b>" + std::to_string(i) + "</b>";
  const html::Ref<html::Document> doc = html::ParseDocument("<p>" + longText + "</p><div>" + manyChildren + "</div>");
  const std::u16string body = html::InnerHtml(*doc->Body());
  EXPECT_EQ(body.size(), std::u16string(u"<P></P><DIV></DIV>").size() + longText.size() + manyChildren.size());
  EXPECT_NE(body.find(u"<B>4999</B></DIV>"), std::u16string::npos);
}

}  // namespace
