#pragma once
// The names shared by everything that keeps related documents as files: the folders of
// "<application data>/Corvanta/Lumivane/Temporary Related Files/" and the file name that a
// link is reduced to. The project document, the project service and the upgrade all build
// their names here, so that what one writes the others find.
//
// Folders of a process: "<process id>" holds the working copies of the open project,
// "upgrade_<process id>" the related documents that an upgrade of a project file
// extracted, which the project service takes over once the project loaded. Paths are
// UTF-8, without a final '/', and empty when the application-data folder is unavailable.
// Nothing here creates a folder except the parent of these (see TemporaryRelatedFilesFolder).

#include <cstddef>
#include <string>

namespace groundwork {

// "<application data>/Corvanta/Lumivane/Temporary Related Files/", created when missing
// (with its parents); empty when it cannot be created.
std::string TemporaryRelatedFilesFolder();
// The folder of the working copies of this process.
std::string ProcessRelatedFilesFolder();
// The folder into which an upgrade of this process extracts related documents.
std::string UpgradeRelatedFilesFolder();

// The longest file name that RelatedDocumentFileName gives, in UTF-8 bytes: a file name is
// limited to 255 bytes, of which the "{GUID}_" prefix takes 39 and the ".carry" suffix of a
// part carried beside its working copy 6.
constexpr std::size_t kMaxRelatedFileNameBytes = 255 - 39 - 6;

// The file-name part of a link or part name (split at "/" and at "\", since links made on
// Windows carry backslashes), with control characters removed and ".mht" appended for a
// web page (a web address, or an .htm or .html file in any letter case), shortened to
// kMaxRelatedFileNameBytes without cutting its extension. Empty for a null source or a name
// that is empty, "." or "..": nothing can be stored under it.
std::u16string RelatedDocumentFileName(const char16_t* source);

}  // namespace groundwork
