// Stored form data XML from project files through the synchronisation with a new no-data
// XML and the single-value reads and writes. The input is the new no-data XML, a NUL, the
// old data XML, a NUL and an address line "id|table|section|row|column|value".

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/forms/FormXMLSync.h"
#include "core/forms/FormXMLUpdate.h"
#include "fuzz/FuzzSupport.h"
#include "groundwork/XmlUtil.h"
#include "platform/base/Diagnostics.h"

namespace {

std::vector<std::string> SplitAt(const std::string& text, char separator) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == separator) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 16)) return 0;
  fuzz::ToleratePreconditionAsserts();
  std::vector<std::string> parts = SplitAt(std::string(reinterpret_cast<const char*>(data), size), '\0');
  parts.resize(3);
  std::string synced = parts[1];
  SyncFormXMLData(parts[0].c_str(), synced);

  std::vector<std::string> address = SplitAt(parts[2], '|');
  address.resize(6);
  groundwork::XmlDocHandle doc(ParseXML(synced.c_str(), -1));
  if (!doc) return 0;
  const int row = std::atoi(address[3].substr(0, 6).c_str()) % 1000;
  const int column = std::atoi(address[4].substr(0, 6).c_str()) % 1000;
  for (int type = fxctNone; type <= fxctRotatedText; ++type) {
    std::vector<CListItemInfo> items;
    bool disabled = false;
    std::u16string error;
    GetFormXMLData(doc.get(), static_cast<EFormXMLControlType>(type), address[0].c_str(), address[1].c_str(),
                   address[2].c_str(), row, column, items, &disabled, &error);
    UpdateFormXMLData(doc.get(), static_cast<EFormXMLControlType>(type), address[0].c_str(), address[5].c_str(),
                      address[1].c_str(), address[2].c_str(), row, column, 2, nullptr);
  }
  return 0;
}
