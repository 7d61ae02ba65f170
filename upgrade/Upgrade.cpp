/*
 * Answers version questions about a project file and passes upgrade requests on to
 * UpgradeFileToFormat. CanUpgradeFile reads the format text through GetFileVersion and ranks it
 * with UpgradeCodeForFormat against the limits of the step chain. DocumentVersion applies the same
 * reading to documents that are already parsed, so an upgrade can classify a file without opening
 * it again.
 */
#include "upgrade/Upgrade.h"

#include <cmath>
#include <limits>

#include "groundwork/LVFileHelper.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XmlUtil.h"
#include "upgrade/FileUpgrade.h"
#include "upgrade/PackageUpgrade.h"

namespace Upgrade {

// Contents take precedence over custom data definitions; with neither document, both strings stay
// as they were.
void DocumentVersion(xmlDoc* contents, xmlDoc* customDataDefs, std::u16string& version, std::u16string& format) {
  if (contents) {
    xmlNode* root = GetXMLRoot(contents);
    version = groundwork::FromUtf8(GetNodeAttrib(root, "version"));
    format = groundwork::FromUtf8(GetNodeAttrib(root, "format"));
  } else if (customDataDefs) {
    format = GetLatestFormat();
  }
}

int UpgradeCodeForFormat(const std::u16string& format) {
  if (format.empty()) return ucNoFormat;
  const int number = groundwork::BaseStrToInt(format.c_str(), 0);
  const CFileUpgrade& chain = CFileUpgrade::Instance();
  if (number < chain.GetMinFormat()) return ucTooOld;
  if (number > chain.GetMaxFormat()) return ucTooNew;
  // The number need not appear in the step table: 20061001 lies within the limits and counts as
  // upgradable.
  return number == chain.GetMaxFormat() ? ucCurrent : ucUpgradable;
}

void GetFileVersion(const char16_t* path, std::u16string& version, std::u16string& format) {
  try {
    // The contents' root start tag alone tells the version: a project of many megabytes is
    // not unpacked and parsed whole only to read two attributes.
    {
      // The inner scope destroys this helper before LoadFileDocuments opens the same path with its
      // own.
      CLVFileHelper file;
      std::string rootVersion, rootFormat;
      if (path && file.Open(path) && file.ReadRootAttributes(CLVFileHelper::xffContents, rootVersion, rootFormat)) {
        // Both conversions finish before either swap, so an exception in one leaves the caller's
        // two strings unchanged.
        std::u16string readVersion = groundwork::FromUtf8(rootVersion), readFormat = groundwork::FromUtf8(rootFormat);
        version.swap(readVersion);
        format.swap(readFormat);
        return;
      }
    }
    groundwork::XmlDocHandle contents, customDataDefs;
    LoadFileDocuments(path, &contents, &customDataDefs, nullptr);
    DocumentVersion(contents.get(), customDataDefs.get(), version, format);
  } catch (...) {
    // Out of memory while reading: the strings keep what they held, and the handles free
    // what was read.
  }
}

int CanUpgradeFile(const char16_t* path) {
  std::u16string version, format;
  // A file that cannot be read leaves the format empty, which yields ucNoFormat.
  GetFileVersion(path, version, format);
  return UpgradeCodeForFormat(format);
}

bool UpgradeFile(const char16_t* path, const char16_t* newPath) { return UpgradeFileToFormat(path, newPath, 0); }

bool UpgradeFileTo(const char16_t* path, const char16_t* newPath, const char16_t* format) {
  int target = 0;
  double value = 0;
  // The range is checked before the cast because converting an out-of-range double to int is
  // undefined. "20070918" becomes that target, while "2147483648" fails the check and leaves 0,
  // the latest format.
  if (format && groundwork::IsInteger(format, groundwork::eRawFormat) &&
      groundwork::StrToDouble(format, &value, groundwork::eRawFormat) &&
      std::fabs(value) <= std::numeric_limits<int>::max())
    target = static_cast<int>(value);
  return UpgradeFileToFormat(path, newPath, target);
}

std::u16string GetLatestFormat() { return groundwork::BaseIntToStr(CFileUpgrade::Instance().GetMaxFormat(), 10); }

void InitUpgradeCompletedCallback(UpgradeCompletedCallback callback) {
  CFileUpgrade::Instance().SetCompletedCallback(callback);
}

}  // namespace Upgrade
