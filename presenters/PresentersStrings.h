#pragma once
// The texts of presenters' string table (presenters/presenters.strings), registered under
// the module name "presenters.dll". Every view-model code is also the id of its message
// (workflows/ViewModelCodes.h); the ids below are the other texts the view models load.

#include <string>

namespace presenters {

inline constexpr const char* kPresentersModule = "presenters.dll";

enum PresentersStringId : unsigned int {
  IDS_ADD_FROM_FILE_FILTER_DESKTOP = 1403,  // vCards and the program's tool files
  IDS_ADD_FROM_FILE_FILTER_SERVER = 1404,   // vCards only
  IDS_ADD_FROM_FILE_TITLE = 1405,
  IDS_READ_ONLY_TITLE = 2006,
  IDS_READ_ONLY_QUESTION = 2007,
  IDS_PRODUCT_NAME_SERVER = 3022,
  IDS_UNTITLED = 3023,
  IDS_PRODUCT_NAME_DESKTOP = 3024,
  IDS_ERROR_CAPTION = 3029,
  IDS_RELATED_DOCUMENTS_OPEN_QUESTION = 9009,
  IDS_SAVE_PROJECT_QUESTION = 9010,  // "%s": the project's friendly path
  IDS_INFORMATION_TITLE = 9011,
  IDS_WARNING_TITLE = 9012,
  IDS_SAVE_AS_BUTTON = 9013,
  IDS_DISCARD_BUTTON = 9014,
  IDS_CONTINUE_BUTTON = 9015,
  IDS_CANCEL_BUTTON = 9016,
  IDS_SAVE_RECOVERY_FILE_BUTTON = 9017,
  IDS_TRY_AGAIN_BUTTON = 9018,
  IDS_OK_BUTTON = 9019,
  IDS_DUPLICATE_DATA_QUESTION = 9020,
  IDS_CHECKED_OUT_QUESTION = 9021,
  IDS_ITEM_DELETED_QUESTION = 9022,
  IDS_LOST_CONNECTION_QUESTION = 9023,
  IDS_NAME_EXISTS_NOTICE = 9024,
  IDS_FOLDER_DELETED_NOTICE = 9025,
  IDS_FILE_CORRUPTED_NOTICE = 9026,
  IDS_SAVE_FAILED_NOTICE = 9028,
  IDS_RECOVER_FILES_DESKTOP_QUESTION = 12000,
  IDS_RECOVER_FILES_SERVER_QUESTION = 12001,
  IDS_OPEN_BUTTON = 12002,
  IDS_DELETE_BUTTON = 12003,
};

// The text of `id` in presenters' table; empty when it has none.
std::u16string LoadPresentersString(unsigned int id);

}  // namespace presenters
