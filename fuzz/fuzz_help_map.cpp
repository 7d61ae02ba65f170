// The help set's files that the help window reads as it shows pages: the first byte picks
// the reader (0 the help map, 1 a topic XML of the context panel, 2 the skip words, 3 a
// link of the pages), the rest is the file or the link.
//
// Checked: a map entry is one line's value (no line break); the context panel's markup
// holds no markup of the topic's texts (every "<" it has is its own link's); the skip-word
// text begins and ends with a comma; a help link's context id stays within its bound.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "lv/startpage/HelpLinks.h"
#include "platform/base/Utf.h"

namespace {

std::size_t Count(std::u16string_view text, char16_t c) {
  std::size_t n = 0;
  for (char16_t x : text) n += x == c;
  return n;
}

void Map(std::string_view file) {
  const std::string path = fuzz::ScratchFolder() + "helpmap.ini";
  FUZZ_CHECK(fuzz::WriteFile(path, file));
  const std::optional<CHelpMap> map = CHelpMap::Open(platform::FromUtf8(path));
  FUZZ_CHECK(map.has_value());
  for (int context : {0, 1, 1000, 1621, 99999999}) {
    const std::u16string page = map->Page(context);
    FUZZ_CHECK(page.find(u'\n') == std::u16string::npos);
    FUZZ_CHECK(map->ContextTopic(context).find(u'\n') == std::u16string::npos);
  }
}

void Topic(std::string_view file) {
  const std::optional<SHelpTopicPanel> panel = ReadHelpTopicPanel(std::string(file));
  if (!panel) return;
  FUZZ_CHECK(Count(panel->conceptHtml, u'<') <= 2);  // " <a href=...>" and "</a>"
  FUZZ_CHECK(Count(panel->conceptHtml, u'<') == Count(panel->conceptHtml, u'>'));
}

void Link(std::string_view text) {
  const std::u16string url = platform::FromUtf8(std::string(text));
  const std::optional<SHelpLink> link = ParseHelpLink(url);
  if (!link) return;
  FUZZ_CHECK(link->argument.size() < url.size());
  if (const std::optional<int> context = ParseHelpContextId(link->argument))
    FUZZ_CHECK(*context >= 0 && *context <= kMaxHelpContextId);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0: Map(rest); break;
    case 1: Topic(rest); break;
    case 2: {
      const std::u16string skip = HelpSkipWordText(std::string(rest));
      FUZZ_CHECK(skip.front() == u',' && skip.back() == u',');
      break;
    }
    default: Link(rest); break;
  }
  return 0;
}
