#include "upgrade/PackageUpgrade.h"

#include <string>
#include <string_view>
#include <vector>

#include "groundwork/LVFileHelper.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XmlUtil.h"
#include "groundwork/Zip.h"
#include "upgrade/FileUpgrade.h"
#include "upgrade/Upgrade.h"
#include "upgrade/UpgradeFolder.h"

namespace Upgrade {

namespace {

constexpr std::u16string_view kRelatedPrefix = u"RelatedDocuments/";

// A new package that is dropped unless it was closed completely.
class CNewPackage {
 public:
  ~CNewPackage() {
    if (!m_closed) m_zip.Discard();
  }
  groundwork::CZip& Zip() { return m_zip; }
  bool Close() {
    m_closed = true;
    return m_zip.Close();
  }

 private:
  groundwork::CZip m_zip;
  bool m_closed = false;
};

// The document is serialised straight into its part, never held whole as text.
bool AddDocument(groundwork::CZip& package, const char16_t* name, xmlDoc* doc) {
  std::size_t written = 0;
  return package.AddPartStreamed(name, [&](const groundwork::CZip::PartWriter& write) {
    return WriteXML(doc, [&](const char* bytes, std::size_t size) {
      written += size;
      return write(bytes, size);
    });
  }) && written > 0;
}

int RootFormat(xmlDoc* contents) {
  const std::string format = GetNodeAttrib(GetXMLRoot(contents), "format");
  return groundwork::BaseStrToInt(groundwork::FromUtf8(format).c_str(), 0);
}

bool UpgradeOnce(const char16_t* path, const char16_t* newPath, int targetFormat) {
  if (!path || !newPath || !*newPath) return false;
  groundwork::XmlDocHandle contents, customDataDefs;
  bool zipped = false, damaged = false;
  LoadFileDocuments(path, &contents, &customDataDefs, &zipped, &damaged);
  // Classified from the documents read once (as CanUpgradeFile does); a damaged file is
  // never upgraded from a partial tree.
  std::u16string version, format;
  DocumentVersion(contents.get(), customDataDefs.get(), version, format);
  if (UpgradeCodeForFormat(format) != ucUpgradable || !contents.get() || damaged) return false;

  const CFileUpgrade& chain = CFileUpgrade::Instance();
  const int fileFormat = RootFormat(contents.get());
  for (const std::size_t i : chain.CasesToRun(fileFormat, targetFormat))
    if (!chain.GetCases()[i].handler) return false;

  // Whatever an earlier upgrade or another program left in the folder is no part of this
  // file; without a folder the related documents are carried but not extracted.
  FreshUpgradeFolder();

  groundwork::CUnZip old;
  if (zipped && !old.Open(path)) return false;

  CNewPackage package;
  if (!package.Zip().Open(newPath, /*append=*/false)) return false;

  // The related documents travel with their bytes, in their order.
  std::vector<std::pair<int, std::u16string>> related;
  for (int i = 0; i < old.Count(); ++i) {
    const std::u16string name = old.GetPartName(i);
    if (name.compare(0, kRelatedPrefix.size(), kRelatedPrefix) != 0) continue;
    if (!package.Zip().AddPartFromZip(name.c_str(), old, i)) return false;
    related.emplace_back(i, name.substr(kRelatedPrefix.size()));
  }
  // Extracted for the project service; a name that is no single safe file name (a further
  // folder, "..") is carried in the package but not extracted, and a failed extraction
  // loses nothing.
  for (const auto& [index, name] : related)
    if (IsSafeRelatedFileName(name)) ExtractUpgradeFile(name, old, index);
  old.Close();

  chain.RunUpgradeCases(contents.get(), &package.Zip(), fileFormat, targetFormat);

  return WritePackageDocuments(newPath, contents.get(), customDataDefs.get(), &package.Zip()) && package.Close();
}

}  // namespace

void LoadFileDocuments(const char16_t* path, groundwork::XmlDocHandle* contents,
                       groundwork::XmlDocHandle* customDataDefs, bool* isZipped, bool* damaged) {
  CLVFileHelper file;
  if (!path || !file.Open(path)) return;
  if (isZipped) *isZipped = file.IsZipped();
  bool recovered = false;
  if (contents) {
    bool contentsRecovered = false;
    contents->reset(file.GetXmlDoc(CLVFileHelper::xffContents, &contentsRecovered));
    recovered = recovered || (*contents && contentsRecovered);
  }
  if (customDataDefs) {
    bool definitionsRecovered = false;
    customDataDefs->reset(file.GetXmlDoc(CLVFileHelper::xffCustomDataDef, &definitionsRecovered));
    recovered = recovered || (*customDataDefs && definitionsRecovered);
  }
  if (damaged) *damaged = recovered;
}

bool WritePackageDocuments(const char16_t* newPath, xmlDoc* contents, xmlDoc* customDataDefs,
                           groundwork::CZip* package) {
  if (!package) {
    CNewPackage own;
    return own.Zip().Open(newPath, /*append=*/false) &&
           WritePackageDocuments(newPath, contents, customDataDefs, &own.Zip()) && own.Close();
  }
  if (contents && !AddDocument(*package, u"Contents.xml", contents)) return false;
  return !customDataDefs || AddDocument(*package, u"CustomDataDef.xml", customDataDefs);
}

bool UpgradeFileToFormat(const char16_t* path, const char16_t* newPath, int targetFormat) {
  try {
    return UpgradeOnce(path, newPath, targetFormat);
  } catch (...) {
    // The new package was dropped on the way out; the old file was only read.
    return false;
  }
}

}  // namespace Upgrade
