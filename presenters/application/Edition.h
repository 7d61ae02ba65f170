#pragma once
// The two editions of the program, fixed once at start-up.

namespace presenters {

enum ESKUType : int {
  skuTraditional = 0,  // the desktop edition: files on disk or in SharePoint
  skuTessarin = 1,     // the server edition: files in the dashboard server's repository
  skuUnknown = 2,      // anything else; every factory answers it with nothing
};

// The "FileVersion" part of every package the server edition saves holds exactly this.
inline constexpr char kTessarinPackageFileVersion[] = "{18729777-9BA9-407f-BB97-556C8A7BC22D}";

}  // namespace presenters
