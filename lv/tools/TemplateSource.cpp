/*
 * Turns template sources, small XML files, into STemplateSource objects and gives the helpers that
 * read their nodes. Reading loads the text, parses it into a tree, then checks the root's fields
 * and child elements. The source owns the tree and its content pointer is a node inside it, so
 * that pointer is good only while the source lives. A failed read returns null with an error text
 * that begins with the path.
 */
#include "lv/tools/TemplateSource.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "groundwork/NumberUtil.h"
#include "platform/base/Utf.h"

namespace {

// A source is a few kilobytes; anything far larger is not one of ours.
constexpr std::uintmax_t kMaxSourceBytes = 1 << 20;

// Element names accepted as a source's content; the one found also becomes its kind.
const std::set<std::string> kContentKinds = {"project", "processmap", "vsm",         "brainstorm",
                                             "form",    "ballot",     "presentation"};

std::string Narrow(const xmlChar* text) { return text ? reinterpret_cast<const char*>(text) : ""; }

bool ReadWhole(const std::string& path, std::string& text) {
  std::error_code failed;
  // The size is checked before opening, so an oversized file is not loaded; exactly 1048576 bytes
  // still passes.
  const std::uintmax_t size = std::filesystem::file_size(path, failed);
  if (failed || size > kMaxSourceBytes) return false;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  text = all.str();
  return static_cast<bool>(in) || in.eof();
}

// Strict, without entities, DTDs or the network: a source is plain data.
xmlDoc* Parse(const std::string& text, const std::string& path, std::string& error) {
  // libxml2 keeps its last error between calls; without the reset, an earlier file's error could
  // show up in this one's message.
  xmlResetLastError();
  // The two NO flags only stop libxml2 from printing; the error is still recorded for
  // xmlGetLastError below.
  xmlDoc* doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), path.c_str(), "UTF-8",
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (doc) return doc;
  const xmlError* last = xmlGetLastError();
  error = path + ":" + std::to_string(last ? last->line : 0) + ": not well-formed XML";
  if (last && last->message) {
    std::string message = last->message;
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    error += " (" + message + ")";
  }
  return nullptr;
}

// The result is always false, so a caller can set the error and leave in one return.
bool Fail(std::string& error, const std::string& path, const std::string& why) {
  error = path + ": " + why;
  return false;
}

// The root's fields and its one content element.
bool ReadFields(STemplateSource& source, std::string& error) {
  xmlNode* root = xmlDocGetRootElement(source.doc.get());
  if (!root || Narrow(root->name) != "template") return Fail(error, source.path, "the root element is not <template>");
  source.name = Attr(root, "name");
  source.key = Attr(root, "key");
  source.category = Attr(root, "category");
  source.author = Attr(root, "author");
  if (source.name.empty()) return Fail(error, source.path, "the template has no name");
  if (source.key.empty()) return Fail(error, source.path, "the template has no key");
  for (xmlNode* child : Children(root)) {
    const std::string name = Narrow(child->name);
    if (name == "description") {
      source.description = NodeText(child);
    } else if (kContentKinds.contains(name)) {
      // A second content element fails even when it is of another kind.
      if (source.content) return Fail(error, source.path, "more than one content element");
      source.content = child;
      source.kind = name;
    } else {
      return Fail(error, source.path, "unknown element <" + name + ">");
    }
  }
  // NodeText has already folded whitespace, so a description of blanks alone counts as missing.
  if (source.description.empty()) return Fail(error, source.path, "the template has no description");
  if (!source.content) return Fail(error, source.path, "the template has no content element");
  return true;
}

}  // namespace

std::unique_ptr<STemplateSource> ReadTemplateSource(const std::string& path, std::string& error) {
  std::string text;
  if (!ReadWhole(path, text)) {
    error = path + ": cannot be read";
    return nullptr;
  }
  return ParseTemplateSource(text, path, error);
}

std::unique_ptr<STemplateSource> ParseTemplateSource(const std::string& text, const std::string& path,
                                                     std::string& error) {
  auto source = std::make_unique<STemplateSource>();
  source->path = path;
  source->doc.reset(Parse(text, path, error));
  if (!source->doc || !ReadFields(*source, error)) return nullptr;
  return source;
}

std::vector<std::string> ListTemplateSources(const std::string& folder) {
  std::vector<std::string> paths;
  // A folder that cannot be opened gives an empty list, which ReadAll then reports as no sources.
  std::error_code failed;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, failed);
       !failed && it != std::filesystem::recursive_directory_iterator(); it.increment(failed))
    if (it->is_regular_file() && it->path().extension() == ".xml") paths.push_back(it->path().string());
  // Directory order is unspecified; sorting fixes which of two sources with the same name is
  // refused: the later path.
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::u16string Attr(xmlNode* node, const char* name) {
  return node ? platform::FromUtf8(GetNodeAttrib(node, name)) : std::u16string();
}

// Empty text, text without a leading number and values outside int all give the fallback.
int IntAttr(xmlNode* node, const char* name, int fallback) {
  const std::string text = node ? GetNodeAttrib(node, name) : std::string();
  if (text.empty()) return fallback;
  try {
    return std::stoi(text);
  } catch (...) {
    return fallback;
  }
}

std::u16string NodeText(xmlNode* node) {
  // xmlNodeGetContent returns an allocated copy, released with xmlFree once text holds it.
  xmlChar* content = node ? xmlNodeGetContent(node) : nullptr;
  std::string text = Narrow(content);
  xmlFree(content);
  // Sources wrap long texts over several lines: the lines run on as one paragraph.
  std::string joined;
  bool blank = false;
  for (char c : text) {
    const bool space = c == ' ' || c == '\n' || c == '\r' || c == '\t';
    if (space) {
      // A run of whitespace only sets the flag; the single space is written when the next visible
      // character arrives. Leading and trailing runs therefore vanish: "\n One\n  two \n" becomes
      // "One two".
      blank = !joined.empty();
      continue;
    }
    if (blank) joined += ' ';
    blank = false;
    joined += c;
  }
  return platform::FromUtf8(joined);
}

// Direct child elements in document order, without text or comment nodes; a null name takes every
// element. The pointers still belong to the tree.
std::vector<xmlNode*> Children(xmlNode* node, const char* name) {
  std::vector<xmlNode*> children;
  for (xmlNode* child = node ? node->children : nullptr; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE && (!name || Narrow(child->name) == name)) children.push_back(child);
  return children;
}
