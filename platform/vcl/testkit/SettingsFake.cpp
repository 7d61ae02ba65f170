/*
 * Keeps toolbar settings as text in a map from key path to named values, through callbacks that
 * hold a pointer to the fake. The writers and readers share that map, so a number stored by
 * WriteInt can be read as a string too. Save splits the key paths at their backslashes into a tree
 * and writes it as nested XML elements.
 */
#include "platform/vcl/testkit/SettingsFake.h"

#include <charconv>
#include <vector>

#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"

namespace vcltest {

namespace {

// Goes through the UTF-8 bytes one at a time. That is enough because the bytes of a multi-byte
// character are all above 0x7F and cannot match a markup character. The text a<b becomes a&lt;b.
std::string Escaped(std::u16string_view text) {
  std::string out;
  for (char c : platform::ToUtf8(text)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// The key tree of the file: each key with its items and subkeys.
struct KeyNode {
  std::map<std::u16string, KeyNode> keys;
  // Borrowed from the fake's map. Null marks a key that is there only as a step on the way to its
  // subkeys.
  const std::map<std::u16string, std::u16string>* items = nullptr;
};

// Writes a key's own items before its subkeys and indents two spaces per level, so the first level
// under the root starts at depth 1.
void WriteKey(std::string& out, const KeyNode& node, int depth) {
  std::string indent(static_cast<size_t>(2 * depth), ' ');
  if (node.items)
    for (const auto& [name, value] : *node.items)
      out += indent + "<Item name=\"" + Escaped(name) + "\">" + Escaped(value) + "</Item>\n";
  for (const auto& [name, sub] : node.keys) {
    out += indent + "<Key name=\"" + Escaped(name) + "\">\n";
    WriteKey(out, sub, depth + 1);
    out += indent + "</Key>\n";
  }
}

}  // namespace

std::u16string SettingsFake::ToolbarKey(std::u16string_view toolbar) {
  return u"\\General\\Toolbars\\" + std::u16string(toolbar);
}

// The returned callback captures `this`, as those of the other three functions do, so the fake
// must outlive every control that holds one and must not be moved.
vcl::TPositionWriteIntProc SettingsFake::WriteInt() {
  return [this](std::u16string_view toolbar, std::u16string_view value, int data) {
    ++writes;
    keys[ToolbarKey(toolbar)][std::u16string(value)] = platform::FromUtf8(std::to_string(data));
  };
}

vcl::TPositionWriteStringProc SettingsFake::WriteString() {
  return [this](std::u16string_view toolbar, std::u16string_view value, std::u16string_view data) {
    ++writes;
    keys[ToolbarKey(toolbar)][std::u16string(value)] = data;
  };
}

vcl::TPositionReadIntProc SettingsFake::ReadInt() {
  return [this](std::u16string_view toolbar, std::u16string_view value, int fallback) {
    auto key = keys.find(ToolbarKey(toolbar));
    if (key == keys.end()) return fallback;
    auto item = key->second.find(std::u16string(value));
    if (item == key->second.end()) return fallback;
    std::string text = platform::ToUtf8(item->second);
    int number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text has to be a number in int's range: "12px", an empty text or an overflow gives
    // the fallback, and `reads` does not count it.
    if (error != std::errc() || end != text.data() + text.size()) return fallback;
    ++reads;
    return number;
  };
}

vcl::TPositionReadStringProc SettingsFake::ReadString() {
  return [this](std::u16string_view toolbar, std::u16string_view value, std::u16string_view fallback) {
    auto key = keys.find(ToolbarKey(toolbar));
    if (key == keys.end()) return std::u16string(fallback);
    auto item = key->second.find(std::u16string(value));
    if (item == key->second.end()) return std::u16string(fallback);
    ++reads;
    return item->second;
  };
}

bool SettingsFake::Save(const std::string& path) const {
  KeyNode root;
  for (const auto& [path16, items] : keys) {
    KeyNode* node = &root;
    size_t start = 0;
    // Empty parts are skipped, so the leading backslash makes no key. For "\General\Toolbars\Main"
    // the steps are General, Toolbars and Main; after the last one `start` passes the end and the
    // loop stops.
    while (start <= path16.size()) {
      size_t end = path16.find(u'\\', start);
      if (end == std::u16string::npos) end = path16.size();
      if (end > start) node = &node->keys[path16.substr(start, end - start)];
      start = end + 1;
    }
    // Points into `keys`, which this const method leaves alone, and the tree is gone before it
    // returns.
    node->items = &items;
  }
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Preferences version=\"1\">\n";
  WriteKey(out, root, 1);
  out += "</Preferences>\n";
  return platform::WriteFileAtomically(path, out);
}

}  // namespace vcltest
