/*
 * Prepares the process for the fuzz targets and holds the helpers they call. During static
 * initialization, before main, the message box handler goes in and the user folders are pointed
 * into the scratch folder, which is made at that moment. The handler and
 * ToleratePreconditionAsserts share one flag that decides whether a failed assertion ends the run.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "groundwork/EncodingUtil.h"
#include "platform/base/Diagnostics.h"
#include "platform/base/Utf.h"

namespace fuzz {
namespace {

// A failed MASSERT is a crash here. Other message boxes (a damaged file's warning) get the
// headless answers without a line on stderr each, which would drown the fuzzer's output.
bool g_tolerateAsserts = false;

// The caption alone marks an assertion. A tolerated one falls through to the switch and is
// answered by its buttons like any other box.
int FuzzMessageBox(std::u16string_view text, std::u16string_view caption, UINT flags) {
  if (caption == u"MASSERT" && !g_tolerateAsserts) {
    const std::string line = "MASSERT failed:\n" + platform::ToUtf8(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::abort();
  }
  // The low four bits hold the button set. Icon bits above them are masked off: 0x24 gives 4,
  // which is MB_YESNO, so the answer is IDNO.
  switch (flags & 0x000F) {
    case platform::MB_YESNO:
    case platform::MB_YESNOCANCEL: return IDNO;
    case platform::MB_OKCANCEL: return IDCANCEL;
    default: return IDOK;
  }
}

// Before any input: assertions crash, and the user's folders (settings, data, caches,
// the private temporary folder) lie in the scratch folder, so that nothing a target does
// touches the real ones.
[[maybe_unused]] const bool g_ready = [] {
  platform::SetMessageBoxHandler(FuzzMessageBox);
  // ScratchFolder builds its string on the first call, so using it here does not depend on the
  // order in which globals are set up.
  const std::string home = ScratchFolder() + "home";
  const std::string run = ScratchFolder() + "run";
  const std::pair<const char*, std::string> kFolders[] = {{"HOME", home},
                                                          {"XDG_CONFIG_HOME", home + "/.config"},
                                                          {"XDG_DATA_HOME", home + "/.local/share"},
                                                          {"XDG_CACHE_HOME", home + "/.cache"},
                                                          {"XDG_RUNTIME_DIR", run}};
  for (const auto& [name, folder] : kFolders) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Without a further option, owner_all replaces the whole mode and gives 0700, as the XDG rules
    // demand of the runtime folder.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    ::setenv(name, folder.c_str(), 1);
  }
  return true;
}();

}  // namespace

// Aborts directly, not through the message box handler, so tolerated assertions never soften a
// failed check.
void CheckFailed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "fuzz check failed: %s at %s:%d\n", condition, file, line);
  std::abort();
}

std::u16string Utf16(const uint8_t* data, std::size_t size) {
  std::u16string text(size / 2, u'\0');
  // The bytes 0x34 0x12 give the unit 0x1234. Surrogates are not checked, so unpaired ones reach
  // the target.
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  return text;
}

std::u16string UpToNul(std::u16string text) {
  text.resize(text.find(u'\0') == std::u16string::npos ? text.size() : text.find(u'\0'));
  return text;
}

std::string UpToNul(std::string text) {
  text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
  return text;
}

std::u16string WithGuids(std::u16string text, const std::vector<GUID>& guids) {
  if (guids.empty()) return text;
  for (std::size_t at = 0; (at = text.find(u'{', at)) != std::u16string::npos;) {
    // A brace with fewer than two units after it stays as text. With three GUIDs, "{7}" takes
    // entry 7 % 3 = 1.
    if (at + 2 < text.size() && text[at + 1] >= u'0' && text[at + 1] <= u'9' && text[at + 2] == u'}') {
      const std::u16string id =
          groundwork::GUIDToString(guids[static_cast<std::size_t>(text[at + 1] - u'0') % guids.size()], false);
      text.replace(at, 3, id);
      // Moves past the inserted text, so that its own braces are not scanned.
      at += id.size();
    } else {
      ++at;
    }
  }
  return text;
}

// No read moves m_position beyond m_size; Rest and Left rely on that when they subtract.
uint8_t Reader::Byte() { return m_position < m_size ? m_data[m_position++] : 0; }

uint32_t Reader::Number() {
  uint32_t value = 0;
  // If only the bytes 01 02 are left, the result is 0x0201.
  for (int i = 0; i < 4; ++i) value |= uint32_t(Byte()) << (8 * i);
  return value;
}

std::string Reader::Text() {
  std::string text;
  while (m_position < m_size && m_data[m_position] != 0) text += static_cast<char>(m_data[m_position++]);
  // Steps over the NUL only if one ended the text; at the end of the input a step would leave the
  // position past the size.
  if (m_position < m_size) ++m_position;
  return text;
}

std::string Reader::Rest() {
  std::string rest(reinterpret_cast<const char*>(m_data + m_position), m_size - m_position);
  m_position = m_size;
  return rest;
}

const std::string& ScratchFolder() {
  // Held for the whole process: the handler that removes the folder runs after static
  // objects are gone.
  static const std::string* folder = [] {
    std::error_code error;
    std::string base = std::filesystem::temp_directory_path(error).string();
    if (error || base.empty()) base = "/tmp";
    std::string pattern = base + "/lv-fuzz-XXXXXX";
    // mkdtemp writes the real name over the X characters, so from here on pattern holds the
    // folder's path.
    if (!::mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      std::abort();
    }
    auto* made = new std::string(pattern + "/");
    // Runs on a normal exit. abort skips such handlers, so a failed check leaves the folder in
    // place.
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ScratchFolder(), ignored);
    });
    return made;
  }();
  return *folder;
}

bool WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushing first brings out errors of buffered writes; a failed open shows here too, as the
  // stream is then already in a failed state.
  return static_cast<bool>(file.flush());
}

// Nothing clears the flag, so one call holds for the rest of the process.
void ToleratePreconditionAsserts() { g_tolerateAsserts = true; }

}  // namespace fuzz
