#pragma once
// The outer face of the upgrade library: it tells the format of a project file and brings a
// file of an earlier format up to the one that the program writes now, as a new zip package
// at a path that the caller names. The old file is only read, unless the caller names it as
// the target; then the new package replaces it once complete.
//
// A project file is a zip package or a bare XML file; its contents' root "Package" carries
// "format" (2, or a date yyyymmdd from 20060731 on) and "version" (2 up to 20070912, then 3).
// Nothing here throws or shows a message; failures show in the result.

#include <string>

namespace Upgrade {

// Receives the whole contents document before and after each step that ran, as UTF-16;
// the texts are valid during the call only.
using UpgradeCompletedCallback = void (*)(const char16_t* xmlBefore, const char16_t* xmlAfter);

// The answers of CanUpgradeFile.
enum EUpgradeCode : int {
  ucNoFormat = 0,    // not a project file, or its "format" is empty or missing
  ucCurrent = 1,     // the latest format; also a file of custom data definitions only
  ucUpgradable = 2,  // oldest format <= format < latest format
  ucTooOld = 3,      // below the oldest format; a "format" that is no whole number counts as 0
  ucTooNew = 4,      // above the latest format
};

// The root's "version" and "format" of the file's contents; for a file that holds only
// custom data definitions, the latest format (version untouched). A string that is not set
// keeps what the caller put in it.
void GetFileVersion(const char16_t* path, std::u16string& version, std::u16string& format);
int CanUpgradeFile(const char16_t* path);
// Up to the latest format. True only when the new package stands complete at newPath;
// otherwise nothing was written there and the old file is as it was.
bool UpgradeFile(const char16_t* path, const char16_t* newPath);
// Up to the format given as a whole decimal number; any other text means the latest.
bool UpgradeFileTo(const char16_t* path, const char16_t* newPath, const char16_t* format);
std::u16string GetLatestFormat();
// Replaces the callback; null turns the notifications off.
void InitUpgradeCompletedCallback(UpgradeCompletedCallback callback);

}  // namespace Upgrade
