// Forms parse as browsers parse them: the text, inline elements and comments before a
// form's end tag stay in the form. Each shape is checked against html5lib, which runs
// the HTML5 parsing algorithm, element structure and text alike.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/html/dom/Parser.h"
#include "platform/html/dom/Serializer.h"
#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"

namespace {

using html::Document;
using html::Node;
using html::NodeType;
using html::Ref;

// The markup goes to both parsers; the name appears just in the failure message.
struct Shape {
  const char* name;
  const char* markup;
};

// A new row is all that a new case needs: the test below makes a file and a tree for each entry,
// and the array index ties the two results together.
const Shape kShapes[] = {
    {"a radio button and its label", "<form id=f><input type=radio name=r value=2>No</form><p>next</p>"},
    {"text before the end and after it", "<form>a &amp; b</form>after"},
    {"white space before the end", "<form>\n  <input name=a>\n</form>\n<p>x</p>"},
    {"an inline element, then text", "<form>a<b>bold</b>tail</form>x"},
    {"an inline element left open", "<form><b>bold</form>after</b>more"},
    {"a comment before the end", "<form>a<!-- c --></form>x"},
    {"text after a comment", "<form><!-- c -->label</form>x"},
    {"a table nested in the form", "<form><table><tr><td>cell</td></tr></table>below</form>x"},
    {"tables nested in tables in the form",
     "<form><table><tr><td><table><tr><td>inner</td></tr></table>after inner</td></tr></table>tail</form>"},
    {"a form inside a table cell", "<table><tr><td><form><input type=checkbox>Yes</form></td><td>2</td></tr></table>"},
    {"a form between the rows of a table", "<table><form><tr><td>x</td></tr>text</form><tr><td>y</td></tr></table>"},
    {"two forms in a row", "<form>one</form><form>two</form>three"},
    {"a form in a form", "<form>outer<form>inner</form>rest</form>end"},
    {"an end tag without a form", "<p>a</form>b</p>"},
    {"the end tag in capitals with a space", "<FORM><label>L</label>text</FORM >x"},
    {"the end tag's name in a comment, a script and a text area",
     "<form><!-- </form> -->a<script>var s = '</form>';</script>b<textarea></form></textarea>c</form>d"},
    {"a form in a list item", "<ul><li><form>item</form>tail</li></ul>"},
};

// Keeps a value on one line, so that trees can be compared as lines: a, a quote and a line feed
// come out as "a\"\n". Escaping the backslash keeps a real line feed apart from the two characters
// \n. Working on UTF-8 bytes is sound, because no byte of a longer sequence equals one of these
// ASCII characters.
std::string Quoted(const std::u16string& text) {
  std::string out = "\"";
  for (char c : platform::ToUtf8(text)) {
    if (c == '\\' || c == '"')
      out += '\\', out += c;
    else if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else
      out += c;
  }
  return out + "\"";
}

// The tree in html5lib_tree.py's notation.
void Dump(const Node& node, int depth, std::string& out) {
  // Nodes other than elements, text and comments add no line, so a difference in them goes
  // unnoticed.
  for (const Ref<Node>& child : node.Children()) {
    // Two blanks a level, counted from the document's children at 0: html has none, body 2, a form
    // in it 4 and the form's text 6.
    std::string indent(2 * depth, ' ');
    // The cast helper takes a non-const pointer, hence the const_cast; nothing is written through
    // it.
    if (const html::Element* e = html::As<html::Element>(const_cast<Node*>(child.get()))) {
      // Our tag names are in capitals, the notation's are small, so the name is folded here.
      // Attributes keep the order in which the element holds them.
      out += indent + "<" + platform::ToUtf8(html::AsciiLower(e->TagName()));
      for (const Ref<html::Attr>& a : e->Attributes())
        out += " " + platform::ToUtf8(a->Name()) + "=" + Quoted(a->Value());
      out += ">\n";
      Dump(*e, depth + 1, out);
    } else if (child->Type() == NodeType::Text) {
      out += indent + Quoted(static_cast<const html::CharacterData&>(*child).Data()) + "\n";
    } else if (child->Type() == NodeType::Comment) {
      out += indent + "<!--" + Quoted(static_cast<const html::CharacterData&>(*child).Data()) + "-->\n";
    }
  }
}

// A python3 that has html5lib: Debian's, or the first on PATH.
std::string PythonWithHtml5lib() {
  // The import exits with status 0 only where the module is found. An empty result means that
  // neither interpreter has it, and the caller then reports a missing tool.
  for (const char* python : {"/usr/bin/python3", "python3"})
    if (lvtest::RunCommand(std::string(python) + " -c 'import html5lib'").status == 0) return python;
  return "";
}

TEST(FormParseTest, FormsParseAsHtml5libParsesThem) {
  std::string python = PythonWithHtml5lib();
  if (python.empty()) return lvtest::ReportMissingTool("python3 with html5lib (python3-html5lib)");
  std::string command = python + " " + lvtest::ShellQuoted(lvtest::DataFile("html5lib_tree.py"));
  std::vector<std::string> ours;
  // One file a shape, all passed to a single command, so Python starts once. The order of the
  // arguments is the order of the trees that come back.
  for (size_t i = 0; i < std::size(kShapes); ++i) {
    std::string path = lvtest::HomeDir() + "form" + std::to_string(i) + ".html";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // command reads it; binary mode keeps the line feeds as written.
    std::ofstream(path, std::ios::binary) << kShapes[i].markup;
    command += " " + lvtest::ShellQuoted(path);
    std::string tree;
    Dump(*html::ParseDocument(kShapes[i].markup), 0, tree);
    ours.push_back(tree);
  }
  lvtest::CommandResult result = lvtest::RunCommand(command);
  ASSERT_EQ(result.status, 0) << "html5lib could not parse the shapes";
  // Starts with one empty tree that the lines fill, and every "#end" opens the next. Two shapes
  // thus leave three entries, the last of them empty, which is why one is popped after the loop.
  std::vector<std::string> theirs(1);
  std::istringstream lines(result.output);
  for (std::string line; std::getline(lines, line);) {
    if (line == "#end")
      theirs.emplace_back();
    else
      theirs.back() += line + "\n";
  }
  theirs.pop_back();
  // Must stop the test on a mismatch, as the loop below indexes both lists with one counter.
  ASSERT_EQ(theirs.size(), ours.size());
  for (size_t i = 0; i < ours.size(); ++i)
    EXPECT_EQ(ours[i], theirs[i]) << kShapes[i].name << ": " << kShapes[i].markup;
}

TEST(FormParseTest, TheLastTextStaysInItsFormThroughAFragmentAndARoundTrip) {
  Ref<Document> doc = html::ParseDocument("<form id=f><input type=radio name=r value=2>No</form><p>next</p>");
  std::u16string body = html::InnerHtml(*doc->Body());
  EXPECT_EQ(lvtest::Utf8(body), "<FORM id=\"f\"><INPUT type=\"radio\" name=\"r\" value=\"2\">No</FORM><P>next</P>");
  // Parsing our own output and writing it again must give the same text, which it would not if
  // "No" had moved out of the form.
  EXPECT_EQ(lvtest::Utf8(html::InnerHtml(*html::ParseDocumentText(body)->Body())), lvtest::Utf8(body));
  // Setting inner HTML goes through the same parse.
  std::vector<Ref<Node>> nodes = html::ParseFragment(*doc, u"<form>Yes</form>after", u"TD");
  // The form and the text after it, as siblings.
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(nodes[0]->TextContent(), u"Yes");
  EXPECT_EQ(nodes[1]->TextContent(), u"after");
  // Text that only the end tag parts stays one text node.
  Ref<Document> stray = html::ParseDocument("<p>a</form>b</p>");
  // The paragraph is the body's first child; "a" and "b" must have been joined in it although the
  // ignored end tag stood between them.
  EXPECT_EQ(stray->Body()->FirstChild()->Children().size(), 1u);
}

}  // namespace
