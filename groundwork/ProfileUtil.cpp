#include "groundwork/ProfileUtil.h"

#include <sstream>

#include "groundwork/FileUtil.h"
#include "groundwork/StringUtil.h"

namespace groundwork {

namespace {

constexpr std::size_t kMaxProfileBytes = 1 << 20;

std::u16string Name(const std::u16string& text) { return ToLower(Trim(text.c_str()).c_str()); }

}  // namespace

std::u16string ReadProfileString(const std::u16string& file, const std::u16string& section, const std::u16string& key) {
  const std::string content = ReadTextFile(file.c_str());
  if (content.size() > kMaxProfileBytes) return std::u16string();
  std::istringstream lines(content);
  const std::u16string wantedSection = Name(section);
  const std::u16string wantedKey = Name(key);
  bool inSection = false;
  for (std::string line; std::getline(lines, line);) {
    std::u16string text = Trim(FromUtf8(line).c_str());
    if (!text.empty() && text[0] == u'\xFEFF') text = Trim(text.c_str() + 1);
    if (text.empty() || text[0] == u';') continue;
    if (text[0] == u'[') {
      const std::size_t end = text.find(u']');
      inSection = end != std::u16string::npos && Name(text.substr(1, end - 1)) == wantedSection;
      continue;
    }
    const std::size_t equals = text.find(u'=');
    if (inSection && equals != std::u16string::npos && Name(text.substr(0, equals)) == wantedKey)
      return Trim(text.substr(equals + 1).c_str());
  }
  return std::u16string();
}

}  // namespace groundwork
