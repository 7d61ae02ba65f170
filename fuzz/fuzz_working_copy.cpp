// The names a related document's working copy and its package part are built from, with
// the link text of a project file: whatever the link, the file name is one safe name, the
// working copy lies directly in the process folder and the part directly below
// "RelatedDocuments/". The stored copy then goes the whole way: out of a package holding
// the input's bytes as that part, into the working copy, and back into a new package.
//
// Input: a flags byte, the link (UTF-8), a NUL, the stored bytes.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>

#include "core/document/RelatedWorkingCopy.h"
#include "fuzz/FuzzSupport.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/Zip.h"

namespace {

constexpr GUID kTag{0x5A1E5A1E, 0x1234, 0x4321, {0x80, 1, 2, 3, 4, 5, 6, 7}};

bool IsSafeName(const std::u16string& name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  for (char16_t c : name)
    if (c < 0x20 || c == 0x7F || c == u'/' || c == u'\\') return false;
  return true;
}

std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > (1 << 16)) return 0;
  fuzz::Reader in(data, size);
  const uint8_t flags = in.Byte();
  const std::u16string link = groundwork::FromUtf8(in.Text());
  const std::string bytes = in.Rest();

  const std::u16string name = CRelatedWorkingCopy::GenerateFileName(link.c_str());
  const std::u16string prefix = groundwork::GUIDToString(kTag, false) + u"_";
  const std::u16string internal = CRelatedWorkingCopy::GenerateInternalLink(kTag, link.c_str());
  const std::u16string part = CRelatedWorkingCopy::GenerateZipPartName(kTag, link.c_str());
  if (name.empty()) {
    FUZZ_CHECK(internal.empty() && part.empty());
    return 0;
  }
  FUZZ_CHECK(IsSafeName(name));
  FUZZ_CHECK(groundwork::ToUtf8(prefix + name).size() <= 255);
  const std::u16string folder = CRelatedWorkingCopy::ProcessFolder();
  FUZZ_CHECK(!folder.empty() && internal == folder + prefix + name);
  FUZZ_CHECK(part == u"RelatedDocuments/" + prefix + name);
  if (!(flags & 1)) return 0;

  // The stored copy out of a package and into the next one.
  static const std::string package = fuzz::ScratchFolder() + "stored.lvp";
  static const std::string next = fuzz::ScratchFolder() + "next.lvp";
  static const std::u16string widePackage = groundwork::FromUtf8(package);
  static const std::u16string wideNext = groundwork::FromUtf8(next);
  // The stored package holds the part; the next one, as the project service starts it,
  // its contents.
  for (const auto& [path, name, content] :
       {std::tuple(widePackage, part, bytes),
        std::tuple(wideNext, std::u16string(u"Contents.xml"), std::string("<Package/>"))}) {
    groundwork::CZip zip;
    if (!zip.Open(path.c_str(), false)) return 0;
    zip.AddPart(name.c_str(), content.data(), static_cast<unsigned int>(content.size()));
    if (!zip.Close()) return 0;
  }
  CRelatedWorkingCopy copy;
  FUZZ_CHECK(copy.PrepareTemporaryPath(kTag, link.c_str()) == internal);
  FUZZ_CHECK(copy.ExtractFromPackage(kTag, link.c_str(), widePackage.c_str()));
  const std::string working = groundwork::ToUtf8(internal);
  FUZZ_CHECK(ReadAll(working) == bytes);
  FUZZ_CHECK(!copy.IsUpdated(kTag, link.c_str()));
  FUZZ_CHECK(copy.SaveToPackage(kTag, link.c_str(), wideNext.c_str(), widePackage.c_str()) ==
             CRelatedWorkingCopy::EStoredCopy::kWritten);
  groundwork::CUnZip saved;
  FUZZ_CHECK(saved.Open(wideNext.c_str()));
  const int index = saved.GetPartIndex(part.c_str());
  FUZZ_CHECK(index >= 0 && saved.GetPartSize(index) == static_cast<int>(bytes.size()));
  std::string back(bytes.size() + 1, '\0');
  FUZZ_CHECK(saved.GetPart(index, back.data(), static_cast<int>(back.size())) == static_cast<int>(bytes.size()));
  back.resize(bytes.size());
  FUZZ_CHECK(back == bytes);
  saved.Close();
  ::unlink(working.c_str());
  ::unlink(next.c_str());
  return 0;
}
