#pragma once
// Builders of project files of earlier formats for the upgrade tests: contents documents,
// zip packages and bare XML files, written into the test HOME.

#include <string>
#include <utility>
#include <vector>

#include "groundwork/StringUtil.h"
#include "groundwork/Zip.h"
#include "testkit/TestFiles.h"

namespace upgradetest {

using Parts = std::vector<std::pair<std::u16string, std::string>>;

// A contents document of the format; an empty format text is written as given, a null
// one leaves the attribute out.
inline std::string ContentsXml(const char* format, const char* version = "2", const std::string& body = "") {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Package";
  if (version) xml += std::string(" version=\"") + version + "\"";
  if (format) xml += std::string(" format=\"") + format + "\"";
  return xml + ">" + body + "</Package>\n";
}

inline const std::string kDefinitions =
    "<?xml version=\"1.0\"?>\n<DataDefinitions><Field name=\"a\"/></DataDefinitions>\n";

inline std::u16string Path(const std::string& name) {
  return groundwork::FromUtf8(lvtest::FreshPath("upgrade/" + name));
}

inline std::u16string MakePackage(const std::string& name, const Parts& parts) {
  const std::u16string path = Path(name);
  groundwork::CZip zip;
  zip.Open(path.c_str(), /*append=*/false);
  for (const auto& [part, bytes] : parts) zip.AddPart(part.c_str(), bytes.data(), static_cast<unsigned>(bytes.size()));
  zip.Close();
  return path;
}

inline std::u16string MakeBare(const std::string& name, const std::string& xml) {
  const std::u16string path = Path(name);
  lvtest::WriteAll(path, xml);
  return path;
}

inline std::vector<std::u16string> PartNames(const std::u16string& package) {
  groundwork::CUnZip zip;
  std::vector<std::u16string> names;
  if (!zip.Open(package.c_str())) return names;
  for (int i = 0; i < zip.Count(); ++i) names.push_back(zip.GetPartName(i));
  return names;
}

inline std::string PartText(const std::u16string& package, const std::u16string& part) {
  groundwork::CUnZip zip;
  std::string bytes;
  if (zip.Open(package.c_str())) zip.ReadPart(zip.GetPartIndex(part.c_str()), bytes, 1 << 20);
  return bytes;
}

}  // namespace upgradetest
