// The zip reader over crafted archives: the directory, the lookup of each part by name and
// reading and extracting every part must stay within bounds whatever the archive claims.

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "groundwork/StringUtil.h"
#include "groundwork/Zip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/fuzz_zip_" + std::to_string(::getpid()) + ".zip";
  static const std::u16string widePath = groundwork::FromUtf8(path);
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, file);
    std::fclose(file);
  } else {
    return 0;
  }
  groundwork::CUnZip unzip;
  if (!unzip.Open(widePath.c_str())) return 0;
  std::vector<char> buffer;
  for (int i = 0; i < unzip.Count(); ++i) {
    const std::u16string name = unzip.GetPartName(i);
    const int found = unzip.GetPartIndex(name.c_str());
    if (found < 0 || found > i || unzip.GetPartName(found) != name) __builtin_trap();
    const int partSize = unzip.GetPartSize(i);
    buffer.resize(static_cast<std::size_t>(std::clamp(partSize, 0, 1 << 20)) + 1);
    const int read = unzip.GetPart(i, buffer.data(), static_cast<int>(buffer.size()));
    if (read > static_cast<int>(buffer.size())) __builtin_trap();
    // A part read whole, by either reader, is the part the stream reader gives.
    std::string whole;
    if (unzip.ReadPart(i, whole, 1 << 20) && (read != partSize || whole.size() != static_cast<std::size_t>(read) ||
                                              !std::equal(whole.begin(), whole.end(), buffer.begin())))
      __builtin_trap();
    unzip.SavePartToFile(i, u"/dev/null");
  }
  unzip.Close();
  return 0;
}
