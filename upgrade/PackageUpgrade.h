#pragma once
// Reading the documents of a project file and writing its upgraded package.
//
// The new package holds, in this order: every "RelatedDocuments/" part of the old package
// with its bytes, the parts that steps add, "Contents.xml" (the upgraded contents) and
// "CustomDataDef.xml" (when the old file had one). It is written beside the target and
// takes the target's place only once complete; on any failure nothing reaches the target
// and the old file is untouched.

#include <libxml/tree.h>

#include <string>

#include "groundwork/XmlUtil.h"

namespace groundwork {
class CZip;
}

namespace Upgrade {

// Opens the file and sets each output that is not null: the zip flag, the contents and the
// custom data definitions (null when missing), and whether either document parsed only in
// recovery mode. Nothing is touched when the file is no project file. The documents
// belong to the caller's handles, also when the reading of the second one throws.
void LoadFileDocuments(const char16_t* path, groundwork::XmlDocHandle* contents,
                       groundwork::XmlDocHandle* customDataDefs, bool* isZipped, bool* damaged = nullptr);

// The version and format texts that the loaded documents give (GetFileVersion's reading),
// and CanUpgradeFile's code for such a format text.
void DocumentVersion(xmlDoc* contents, xmlDoc* customDataDefs, std::u16string& version, std::u16string& format);
int UpgradeCodeForFormat(const std::u16string& format);

// Writes "Contents.xml" and then "CustomDataDef.xml", each when its document is there, into
// the package, or into a new package at newPath when none is given (closed again). True
// when every part (and the package of its own) was written completely.
bool WritePackageDocuments(const char16_t* newPath, xmlDoc* contents, xmlDoc* customDataDefs,
                           groundwork::CZip* package);

// Upgrades the file to targetFormat (0: the latest) as a new package at newPath. True only
// when the steps ran and the new package stands complete at newPath. False, with nothing
// written there, for a file that cannot be upgraded (CanUpgradeFile is not 2), a damaged
// contents document, a step that the chain does not provide, a related part that cannot
// be copied whole, any write that fails, or an exception.
bool UpgradeFileToFormat(const char16_t* path, const char16_t* newPath, int targetFormat);

}  // namespace Upgrade
