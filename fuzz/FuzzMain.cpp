// The driver of the fuzz targets in the normal build, where there is no libFuzzer: it runs
// LLVMFuzzerInitialize when the target has one, then LLVMFuzzerTestOneInput once on each
// file it is given and on each file of each folder it is given (in name order, names
// beginning with "." left out). Each input gets a buffer of exactly its size, as under
// libFuzzer. A failing input ends the run where it fails (the target aborts or traps);
// no input at all is an error, because a regression run over an empty corpus tests
// nothing. The end line names the slowest input, where a creeping cost shows first.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

bool RunFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return false;
  }
  const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // A buffer of exactly the input's size, so that a read beyond it is a read out of bounds.
  std::unique_ptr<uint8_t[]> data(new uint8_t[std::max<std::size_t>(bytes.size(), 1)]);
  std::copy(bytes.begin(), bytes.end(), data.get());
  LLVMFuzzerTestOneInput(data.get(), bytes.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  std::vector<std::filesystem::path> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path argument(argv[i]);
    std::error_code error;
    if (std::filesystem::is_directory(argument, error)) {
      std::vector<std::filesystem::path> files;
      for (const auto& entry : std::filesystem::directory_iterator(argument, error)) {
        if (entry.is_regular_file(error) && entry.path().filename().string().front() != '.')
          files.push_back(entry.path());
      }
      if (error) {
        std::fprintf(stderr, "cannot list %s\n", argument.c_str());
        return 1;
      }
      std::sort(files.begin(), files.end());
      inputs.insert(inputs.end(), files.begin(), files.end());
    } else if (std::filesystem::is_regular_file(argument, error)) {
      inputs.push_back(argument);
    } else {
      std::fprintf(stderr, "no such file or folder: %s\n", argv[i]);
      return 1;
    }
  }
  if (inputs.empty()) {
    std::fprintf(stderr, "no inputs to run\n");
    return 1;
  }
  std::chrono::steady_clock::duration slowest{};
  std::filesystem::path slowestPath;
  for (const auto& path : inputs) {
    const auto start = std::chrono::steady_clock::now();
    if (!RunFile(path)) return 1;
    if (const auto took = std::chrono::steady_clock::now() - start; took > slowest) {
      slowest = took;
      slowestPath = path;
    }
  }
  std::printf("%zu inputs ran; the slowest took %lld ms: %s\n", inputs.size(),
              static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count()),
              slowestPath.c_str());
  return 0;
}
