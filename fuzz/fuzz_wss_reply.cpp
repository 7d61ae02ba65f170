// Answers of a SharePoint server: the reply reader and the value picker.
#include <cstddef>
#include <cstdint>
#include <string>

#include "groundwork/WssReply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string answer(reinterpret_cast<const char*>(data), size);
  groundwork::CWssErrorInfo info;
  groundwork::WssReadServerReply(answer.c_str(), &info);
  groundwork::WssGetServerReturnValue(answer.c_str(), "webUrl");
  groundwork::WssTextNamesUser(answer, "alice");
  return 0;
}
