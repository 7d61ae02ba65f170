// One word search over one word index of the help window: the first line of the input is
// the search text, the rest the index file. Checks that the ranking is ordered, that every
// scored file is an element and that each result line stays one well-formed link whatever
// the index's titles and sources hold.

#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "groundwork/XmlUtil.h"
#include "lv/startpage/HelpSearch.h"
#include "platform/base/Utf.h"

namespace {

std::size_t Count(std::u16string_view text, std::u16string_view part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::u16string_view::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t lineEnd = input.find('\n');
  const std::string_view search = input.substr(0, lineEnd);
  const std::string_view xml = lineEnd == std::string_view::npos ? std::string_view() : input.substr(lineEnd + 1);
  groundwork::XmlDocHandle index(ParseXMLRecovering(xml, nullptr, 100000));
  const std::vector<std::u16string> words = HelpSearchWords(platform::FromUtf8(std::string(search)));
  FUZZ_CHECK(words.size() <= kMaxSearchWords);
  CHelpScores scores;
  const bool matched = scores.ScoreIndex(index.get(), words);
  FUZZ_CHECK(matched == scores.Matched());
  const std::vector<SHelpHit> ranked = scores.Ranked();
  FUZZ_CHECK(matched || ranked.empty());
  for (std::size_t i = 0; i < ranked.size(); ++i) {
    FUZZ_CHECK(ranked[i].file && ranked[i].file->type == XML_ELEMENT_NODE);
    FUZZ_CHECK(i == 0 || ranked[i - 1].score >= ranked[i].score);
  }
  const std::u16string lines = HelpResultLines(ranked);
  const std::size_t links = Count(lines, u"<A href=\"");
  FUZZ_CHECK(links <= ranked.size());
  FUZZ_CHECK(Count(lines, u"</A></LI>") == links);
  FUZZ_CHECK(Count(lines, u"\"") == 6 * links);  // class, src and href, each quoted once
  return 0;
}
