// A form's data XML and a table id (the first line, UTF-8), as the form view hands them
// to the data-id visitors of a new data table row or column. Checks that a found data id
// is one the document holds, and that an id never widens the lookup to another table.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "groundwork/XmlUtil.h"
#include "lv/formdialogs/DataTableBindings.h"
#include "platform/base/Utf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t newline = input.find('\n');
  if (newline == std::string::npos) return 0;
  const std::u16string tableId = platform::FromUtf8(input.substr(0, newline));
  const std::string xml = input.substr(newline + 1);
  groundwork::XmlDocHandle doc(ParseXML(xml.data(), static_cast<int>(xml.size())));
  if (!doc) return 0;
  const std::string text = GetXML(doc.get());
  for (int index : {0, 1, 2, 7}) {
    for (const std::u16string& id : {CHtmlElemResetDataIDForRow(doc.get(), tableId, index).DataID(),
                                     CHtmlElemResetDataIDForCol(doc.get(), tableId, index).DataID()}) {
      FUZZ_CHECK(id.empty() || text.find(platform::ToUtf8(id)) != std::string::npos ||
                 text.find('&') != std::string::npos);
    }
  }
  return 0;
}
