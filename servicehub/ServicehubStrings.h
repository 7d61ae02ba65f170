#pragma once
// The texts of servicehub's string table (servicehub/servicehub.strings), registered under
// the module name "servicehub.dll".

#include <string>

#include "groundwork/ResourceUtil.h"

inline constexpr const char* kServicehubModule = "servicehub.dll";

enum ServicehubStringId : unsigned int {
  IDS_DOWNLOAD_FAILED = 101,  // "%s": the address
  IDS_ERROR_SAVING = 102,     // "%s": the target path
  IDS_PROJECT_LEADER = 103,
  IDS_UNRECOVERABLE_SAVE = 105,   // "%s1": the target path
  IDS_UPGRADE_FAILED = 109,       // "%s": the file
  IDS_UPLOAD_FAILED = 110,        // "%s": the address, "%m": the library's message
  IDS_NOT_A_FILE = 111,           // "%s": the path (a folder, a pipe, a device)
  IDS_DAMAGED_FILE = 112,         // "%s": the file, of which only a part was read
  IDS_NO_TEMP_FOLDER = 114,       // "%s": the file, "%t": the private temporary folder
  IDS_TEMP_FOLDER_FULL = 115,     // "%s": the file not saved, "%t": the private temporary folder
  IDS_SAVE_NO_SPACE = 116,        // "%f": the folder whose disk is full
  IDS_SAVE_FOLDER_GONE = 117,     // "%f": the folder that is not there
  IDS_SAVE_NO_PERMISSION = 118,   // "%f": the folder that may not be written
  IDS_SAVE_READ_ONLY_DISK = 119,  // "%f": the folder on a disk that is only read
  IDS_SAVE_SYSTEM_ERROR = 124,    // "%m": the system's text of the error
  IDS_SAVE_FAILED_WHY = 125,      // "%s": the target path, "%r": the reason
  IDS_TEMP_FOLDER_REFUSED = 126,  // "%s": the file not saved, "%t": the folder, "%r": the reason
  IDS_STORED_COPY_MISSING = 127,  // "%s": the related documents, one a line
  IDS_SYNC_TITLE = 120,           // the progress of copying the workgroup templates
  IDS_SYNC_CANCELLING = 121,
  IDS_SYNC_DURATION = 122,
  IDS_SYNC_FILE = 123,  // "%s": the template's file name
};

inline std::u16string ServicehubString(ServicehubStringId id) {
  return groundwork::GetResourceString(id, kServicehubModule);
}
