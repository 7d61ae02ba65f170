#pragma once
// The document model back to HTML text, with the conventions callers search in the text:
// HTML tag names in upper case ("<TABLE", "<TR"), prefixed names as written ("<v:group"),
// attributes in their order, lower case, each value in double quotes; no end tag for the
// empty elements (BR, IMG, INPUT, COL, ...). Text is escaped (&amp; &lt; &gt;, and &nbsp;
// for the no-break space); the content of SCRIPT and STYLE is written as it stands. The
// runtime style is never written.

#include <string>
#include <vector>

#include "platform/html/dom/Node.h"

namespace html {

// The node with its markup (a document: all its children; an attribute: nothing).
std::u16string OuterHtml(const Node& node);
// The markup of the node's children.
std::u16string InnerHtml(const Node& node);
void AppendOuterHtml(std::u16string& out, const Node& node);
// The element's start tag as OuterHtml begins with it, without its content.
std::u16string StartTagHtml(const Node& node);

// Writes the markup of many nodes, one after another, keeping its work space from one
// to the next: a caller that writes many small subtrees (the cells of a table) allocates
// it once.
class MarkupWriter {
 public:
  // A node of the walk and whether its end tag is due.
  struct Item {
    const Node* node;
    bool close;
  };

  // The node with its markup, as AppendOuterHtml writes it.
  void AppendOuterHtml(std::u16string& out, const Node& node);

 private:
  std::vector<Item> stack_;
};

// Text escaped for an attribute value in double quotes, or for text content.
void AppendEscaped(std::u16string& out, std::u16string_view text, bool attribute);

}  // namespace html
