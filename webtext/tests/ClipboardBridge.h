/*
 * Lets tests copy and paste through the class library's clipboard without touching the system one.
 * The fixture puts an in-memory store under the clipboard and registers the adapter with the
 * engine, so what the engine writes lands in that store. Tests reach the same store through
 * SetBlock and Block, and `changes` shows how often its content changed.
 */
#pragma once
// The engine's copy and paste over the class library's clipboard, as the program's
// interface layer connects them, on an in-memory store that counts its changes.

#include <gtest/gtest.h>

#include "platform/html/mshtml/EditEngine.h"
#include "platform/vcl/Clipbrd.h"

namespace webtexttest {

class ClassLibraryClipboard final : public html::ClipboardAdapter {
 public:
  void Write(const std::string& block, const std::u16string& text) override {
    vcl::TClipboard& clipboard = vcl::Clipboard();
    // Open and Close enclose both formats, so that they belong to one clipboard content.
    clipboard.Open();
    clipboard.SetBuffer(vcl::RegisterClipboardFormat(u"HTML Format"),
                        std::vector<std::uint8_t>(block.begin(), block.end()));
    clipboard.SetAsText(text);
    clipboard.Close();
  }
  bool ReadHtml(std::string& block) override {
    auto bytes = vcl::Clipboard().GetBuffer(vcl::RegisterClipboardFormat(u"HTML Format"));
    if (bytes) block.assign(bytes->begin(), bytes->end());
    return bytes.has_value();
  }
  // Leaves `text` alone when no Unicode text is present.
  bool ReadText(std::u16string& text) override {
    if (!vcl::Clipboard().HasFormat(vcl::CF_UNICODETEXT)) return false;
    text = vcl::Clipboard().AsText();
    return true;
  }
};

class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_previous = vcl::SetClipboardStore(&m_store);
    m_store.Watch([this] { ++changes; });
    html::SetClipboard(&m_bridge);
  }
  void TearDown() override {
    // The adapter and the store are members of the fixture, so both must be unhooked before it is
    // destroyed.
    html::SetClipboard(nullptr);
    vcl::SetClipboardStore(m_previous);
  }
  static void SetBlock(const char16_t* format, const std::string& bytes) {
    vcl::Clipboard().SetBuffer(vcl::RegisterClipboardFormat(format),
                               std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  }
  static std::string Block(const char16_t* format) {
    auto bytes = vcl::Clipboard().GetBuffer(vcl::RegisterClipboardFormat(format));
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<absent>";
  }

  vcl::TMemoryClipboardStore m_store;
  vcl::IClipboardStore* m_previous = nullptr;
  ClassLibraryClipboard m_bridge;
  int changes = 0;  // changes of the store's content since SetUp
};

}  // namespace webtexttest
