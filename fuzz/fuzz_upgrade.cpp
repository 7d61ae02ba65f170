// A project file of an earlier format handed to the upgrade: the bytes are a file on disk
// (a zip package or bare contents XML) that is classified and, where it can be, upgraded
// into a new package. Whatever the file holds, nothing may crash or run away, an answer of
// true means a complete package with its contents part, and the related documents that
// were extracted lie directly in the upgrade folder under safe names. Every step of the
// chain also runs over the contents, whatever their format says, and stamps the latest
// format on their root; contents without a root element are refused as no project file.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XmlUtil.h"
#include "groundwork/Zip.h"
#include "upgrade/FileUpgrade.h"
#include "upgrade/PackageUpgrade.h"
#include "upgrade/Upgrade.h"
#include "upgrade/UpgradeFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > (1 << 20)) return 0;
  static const std::string path = fuzz::ScratchFolder() + "Old.lvp";
  static const std::u16string widePath = groundwork::FromUtf8(path);
  static const std::u16string newPath = groundwork::FromUtf8(fuzz::ScratchFolder() + "Upgraded.lvp");
  if (!fuzz::WriteFile(path, fuzz::Bytes(data, size))) return 0;

  Upgrade::ForgetUpgradeFolder();
  const int code = Upgrade::CanUpgradeFile(widePath.c_str());
  FUZZ_CHECK(code >= Upgrade::ucNoFormat && code <= Upgrade::ucTooNew);
  std::error_code ignored;
  std::filesystem::remove(groundwork::ToUtf8(newPath), ignored);
  const bool upgraded = Upgrade::UpgradeFile(widePath.c_str(), newPath.c_str());
  FUZZ_CHECK(!upgraded || code == Upgrade::ucUpgradable);
  if (upgraded) {
    groundwork::CUnZip result;
    FUZZ_CHECK(result.Open(newPath.c_str()) && result.GetPartIndex(u"Contents.xml") >= 0);
  } else {
    FUZZ_CHECK(!std::filesystem::exists(groundwork::ToUtf8(newPath)));
  }
  // Every step the chain has, over whatever contents the file holds.
  xmlDoc* contents = nullptr;
  Upgrade::LoadFileDocuments(widePath.c_str(), &contents, nullptr, nullptr);
  if (contents) {
    Upgrade::CFileUpgrade::Instance().RunUpgradeCases(contents, nullptr, 2, 0);
    // Contents that parse to no root element (only a comment, say) have no format to
    // stamp: such a file is no project file, and nothing upgrades it.
    if (GetXMLRoot(contents))
      FUZZ_CHECK(GetNodeAttrib(GetXMLRoot(contents), "format") == "20110228");
    else
      FUZZ_CHECK(code == Upgrade::ucNoFormat && !upgraded);
    FreeXMLDoc(contents);
  }

  const std::string folder = Upgrade::UpgradeFolder();
  if (!folder.empty())
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      FUZZ_CHECK(entry.is_regular_file() && !entry.is_symlink());
      FUZZ_CHECK(Upgrade::IsSafeRelatedFileName(groundwork::FromUtf8(entry.path().filename().string())));
    }
  return 0;
}
