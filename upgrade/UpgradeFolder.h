#pragma once
// The upgrade folder of this process, "<application data>/Corvanta/Lumivane/Temporary
// Related Files/upgrade_<process id>": the related documents of an upgraded project are left
// in it, extracted, for the project service to take over. It is private (0700, the user's
// own) and emptied when this process first uses it, since a folder of that name may hold
// the files of an ended process with the same id. Files in it are 0600.
//
// File names come from the upgraded file and are outside input: only a single safe name
// component is ever written (IsSafeRelatedFileName), so nothing lands outside the folder.

#include <string>
#include <string_view>

namespace groundwork {
class CUnZip;
}

namespace Upgrade {

// The folder with its final '/', made private and emptied on first use; empty when it
// cannot be made private.
std::string UpgradeFolder();
// Makes the next UpgradeFolder() empty the folder again, as in a new process.
void ForgetUpgradeFolder();
// The folder made private and emptied for an upgrade that begins; empty when it cannot be
// made private or emptied.
std::string FreshUpgradeFolder();

// A name that may be used as a file of the folder: not empty, ".", or "..", no "/", "\" or
// control character, at most 255 bytes in UTF-8.
bool IsSafeRelatedFileName(std::u16string_view name);

// Writes the bytes as the file `name` of the upgrade folder, replacing a file of that
// name. False for an unsafe name or any failure; a failure leaves no partial file.
bool SaveUpgradeFile(std::u16string_view name, std::string_view bytes);
// Extracts the part of the archive as the file `name` of the upgrade folder, likewise.
bool ExtractUpgradeFile(std::u16string_view name, groundwork::CUnZip& zip, int index);

}  // namespace Upgrade
