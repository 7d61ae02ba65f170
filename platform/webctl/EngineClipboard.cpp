/*
 * Carries the page engine's copy and paste calls to the program's clipboard, and its selection
 * calls to the separate primary selection. The bridge keeps no state of its own: the engine is
 * given its address once and the data lives in the two clipboard objects.
 */
#include "platform/webctl/EngineClipboard.h"

#include <cstdint>
#include <string>
#include <vector>

#include "platform/html/mshtml/EditEngine.h"
#include "platform/vcl/Clipbrd.h"

namespace vcl {
namespace {

class TClipboardBridge final : public html::ClipboardAdapter {
 public:
  void Write(const std::string& htmlFormat, const std::u16string& text) override {
    // Both formats go in between one Open and Close, and Clear runs before either is set, since a
    // later Clear would drop it.
    TClipboard& clipboard = Clipboard();
    clipboard.Open();
    clipboard.Clear();
    clipboard.SetBuffer(RegisterClipboardFormat(u"HTML Format"),
                        std::vector<std::uint8_t>(htmlFormat.begin(), htmlFormat.end()));
    clipboard.SetAsText(text);
    clipboard.Close();
  }
  bool ReadHtml(std::string& htmlFormat) override {
    auto block = Clipboard().GetBuffer(RegisterClipboardFormat(u"HTML Format"));
    if (!block) return false;
    htmlFormat.assign(block->begin(), block->end());
    return true;
  }
  bool ReadText(std::u16string& text) override {
    if (!Clipboard().HasFormat(CF_UNICODETEXT)) return false;
    text = Clipboard().AsText();
    return true;
  }
  bool HoldsContent() override {
    return Clipboard().HasFormat(CF_UNICODETEXT) || Clipboard().HasFormat(RegisterClipboardFormat(u"HTML Format"));
  }
  void WriteSelection(const std::u16string& text) override { PrimarySelection().SetAsText(text); }
  bool ReadSelection(std::u16string& text) override {
    if (!PrimarySelection().HasFormat(CF_UNICODETEXT)) return false;
    text = PrimarySelection().AsText();
    // An empty selection counts as none, though `text` has been overwritten by then.
    return !text.empty();
  }
};

}  // namespace

void InstallEngineClipboard() {
  // Static because the engine is handed its address; a repeated call passes the same object.
  static TClipboardBridge bridge;
  html::SetClipboard(&bridge);
}

}  // namespace vcl
