// The project-file container over crafted files: a zip package of parts or one bare XML
// file, told apart by the content. Every kind of part is looked up, parsed and read as
// text, whatever the package's directory or the bare document claims.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "groundwork/LVFileHelper.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XmlUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const std::string path = fuzz::ScratchFolder() + "Container.lvp";
  static const std::u16string widePath = groundwork::FromUtf8(path);
  if (!fuzz::WriteFile(path, fuzz::Bytes(data, size))) return 0;

  CLVFileHelper helper;
  if (!helper.Open(widePath.c_str())) {
    FUZZ_CHECK(!helper.IsZipped());
    return 0;
  }
  for (const auto kind : {CLVFileHelper::xffContents, CLVFileHelper::xffCustomDataDef, CLVFileHelper::xffFileVersion}) {
    const int index = helper.GetPartIndex(kind);
    FUZZ_CHECK(helper.IsZipped() || index == -1);
    const bool has = helper.HasXmlDoc(kind);
    FUZZ_CHECK(!helper.IsZipped() || has == (index >= 0));
    // Twice: a bare document is handed over once and loaded anew the second time.
    for (int round = 0; round < 2; ++round) {
      bool recovered = false;
      if (_xmlDoc* doc = helper.GetXmlDoc(kind, &recovered)) {
        FUZZ_CHECK(has);
        FreeXMLDoc(doc);
      }
    }
    std::string text = "unchanged";
    helper.GetXml(kind, text);
    FUZZ_CHECK(has || text == "unchanged");
  }
  helper.Init();
  FUZZ_CHECK(!helper.IsZipped() && !helper.HasXmlDoc(CLVFileHelper::xffContents));
  return 0;
}
