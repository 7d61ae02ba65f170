// Every string id the program names has its text in the string table of its module: an id
// without one shows as an empty status text, caption or message.

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "groundwork/ResourceUtil.h"
#include "lv/LvStrings.h"
#include "lv/MainWindowStrings.h"
#include "platform/base/Utf.h"
#include "testkit/TestFiles.h"

namespace {

struct NamedId {
  std::string name;
  unsigned id = 0;
};

// The enumerators "IDS_... = <number>" of a strings header.
std::vector<NamedId> DeclaredIds(const std::string& header) {
  const std::string text = lvtest::ReadAll(lvtest::SourceFile(header));
  std::vector<NamedId> ids;
  static const std::regex kEntry(R"(\b(IDS_\w+) = (\d+)\b)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kEntry); it != std::sregex_iterator(); ++it)
    ids.push_back({(*it)[1].str(), static_cast<unsigned>(std::stoul((*it)[2].str()))});
  return ids;
}

TEST(StringIds, EveryDeclaredIdHasItsText) {
  struct Table {
    const char* header;
    const char* module;
    // Ids that are never loaded alone, each for its reason below.
    std::set<std::string> without;
  };
  const Table tables[] = {
      // The clearing status id has no text by design; the function ids are bases that the
      // formula catalogue adds each function's number to; the separator marks a place in
      // the ballot's warning list.
      {"lv/LvStrings.h",
       kLvModule,
       {"IDS_STATUS_CLEAR", "IDS_FUNC_NAME_BASE", "IDS_FUNC_DESC_BASE", "IDS_BALLOT_WARN_SEPARATOR"}},
      {"lv/MainWindowStrings.h", kLvModule, {}},
      // The libraries' tables, by the module names their headers declare (the headers
      // cannot share a source with the program's: their enumerators meet).
      {"core/CoreStrings.h", "core.dll", {}},
      {"servicehub/ServicehubStrings.h", "servicehub.dll", {}},
      {"presenters/PresentersStrings.h", "presenters.dll", {}},
  };
  for (const Table& table : tables) {
    const std::vector<NamedId> ids = DeclaredIds(table.header);
    EXPECT_FALSE(ids.empty()) << table.header << " was not read";
    for (const NamedId& entry : ids) {
      const std::u16string text = groundwork::GetResourceString(entry.id, table.module);
      if (!table.without.contains(entry.name)) {
        EXPECT_FALSE(text.empty()) << entry.name << " (" << entry.id << ") has no text in " << table.module;
      }
    }
  }
}

// The process map's status hints come from the table (they showed as an empty status bar).
TEST(StringIds, TheProcessMapsStatusHintsHaveTheirTexts) {
  EXPECT_EQ(platform::ToUtf8(LoadLvString(IDS_FLOW_MULTIPLE_SHAPES_HINT)),
            "Hold down Ctrl key when adding shapes to enable multiple shape insertion");
  EXPECT_EQ(platform::ToUtf8(LoadLvString(IDS_FLOW_LANE_RESIZE_HINT)),
            "When resizing, press [Alt] to hold shapes in same position within a phase or department");
  EXPECT_EQ(LoadLvString(IDS_STATUS_CLEAR), u"");
}

}  // namespace
