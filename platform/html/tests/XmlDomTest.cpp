// The XML document object: made by its programmatic identifier, read from C++ and from page
// scripts by name, hostile XML refused as all outside XML is, and node objects that stay
// safe when the tree under them changes.
#include <gtest/gtest.h>

#include "platform/base/ComActivation.h"
#include "platform/base/Utf.h"
#include "platform/html/script/ScriptEngine.h"
#include "platform/html/tests/HtmlTestSupport.h"
#include "platform/html/xml/XmlDom.h"

namespace {

using htmltest::Bstr;
using htmltest::Com;

// The first template has no text, and the second has two attributes and the text café, so a wrong
// index or order shows up in the checks on text, attributes and markup.
const char16_t* const kStylesheet =
    u"<?xml version=\"1.0\"?>"
    u"<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
    u"<xsl:template match=\"/\"><out/></xsl:template>"
    u"<xsl:template name=\"cell\" mode=\"x\"><b>caf\u00E9</b></xsl:template>"
    u"</xsl:stylesheet>";

// Uses EXPECT because gtest's fatal assertions need a function that returns void. A failure
// therefore still returns, perhaps with a null pointer, and the caller must test the result.
Com<IXMLDOMDocument> ByProgId(const char16_t* progId) {
  CLSID clsid{};
  EXPECT_EQ(platform::CLSIDFromProgID(progId, &clsid), S_OK);
  Com<IXMLDOMDocument> doc;
  EXPECT_EQ(platform::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument, doc.OutVoid()), S_OK);
  return doc;
}

// The flag starts as VARIANT_TRUE, so only a VARIANT_FALSE that loadXML wrote itself counts as a
// refusal.
bool LoadXml(IXMLDOMDocument* doc, const char16_t* text) {
  Bstr t(text);
  VARIANT_BOOL ok = VARIANT_TRUE;
  doc->loadXML(t, &ok);
  return ok != VARIANT_FALSE;
}

std::u16string Text(IXMLDOMNode* node) {
  Bstr t;
  EXPECT_EQ(node->get_text(t.Out()), S_OK);
  return t.Str();
}

TEST(XmlDom, ReadsAStylesheetByPathAndName) {
  // The null output is reported ahead of the unknown name: the same name with a place for the
  // result gives CO_E_CLASSSTRING instead.
  EXPECT_EQ(platform::CLSIDFromProgID(u"No.Such.Class", nullptr), E_INVALIDARG);
  CLSID none{};
  EXPECT_EQ(platform::CLSIDFromProgID(u"No.Such.Class", &none), CO_E_CLASSSTRING);
  Com<IXMLDOMDocument> doc = ByProgId(u"msxml2.domdocument");  // any case
  ASSERT_TRUE(doc);
  ASSERT_TRUE(LoadXml(doc.get(), kStylesheet));

  Com<IXMLDOMElement> root;
  ASSERT_EQ(doc->get_documentElement(root.Out()), S_OK);
  Bstr name;
  root->get_nodeName(name.Out());
  EXPECT_EQ(name.Str(), u"xsl:stylesheet");
  Com<IXMLDOMNodeList> templates;
  Bstr all(u"//xsl:template");  // the document's own prefix
  ASSERT_EQ(doc->selectNodes(all, templates.Out()), S_OK);
  LONG length = 0;
  templates->get_length(&length);
  EXPECT_EQ(length, 2);
  // Held until the end of the test, because the identity check further down needs this object to
  // be alive still.
  Com<IXMLDOMNode> second;
  ASSERT_EQ(templates->item(1, second.Out()), S_OK);
  EXPECT_EQ(Text(second.get()), u"caf\u00E9");
  Com<IXMLDOMNode> beyond;
  EXPECT_EQ(templates->item(2, beyond.Out()), S_FALSE);
  EXPECT_FALSE(beyond);

  // The same node comes back as the same object.
  Com<IXMLDOMNode> named;
  Bstr byName(u"xsl:template[@name='cell']");
  ASSERT_EQ(root->selectSingleNode(byName, named.Out()), S_OK);
  // The match is by path from the root here and by index in a list above, yet both give one
  // object. That holds only while somebody keeps a reference: a released node object leaves the
  // document's table, and the next request makes a new one.
  EXPECT_EQ(named.get(), second.get());
  Com<IXMLDOMElement> element;
  ASSERT_EQ(named.Query(IID_IXMLDOMElement, element), S_OK);
  // Needs no VariantInit, since getAttribute initialises it before writing.
  VARIANT v;
  Bstr mode(u"mode"), missing(u"select");
  ASSERT_EQ(element->getAttribute(mode, &v), S_OK);
  EXPECT_EQ(std::u16string(v.bstrVal), u"x");
  // getAttribute initialises the VARIANT without freeing what it held, so the string has to be
  // freed before v is used again.
  platform::VariantClear(&v);
  EXPECT_EQ(element->getAttribute(missing, &v), S_FALSE);
  EXPECT_EQ(v.vt, VT_NULL);
  Com<IXMLDOMNode> nothing;
  Bstr absent(u"//xsl:import");
  // No match is S_FALSE with a null node, while selectNodes reports the same case as S_OK with an
  // empty list.
  EXPECT_EQ(doc->selectSingleNode(absent, nothing.Out()), S_FALSE);
  // A malformed expression is treated like one that matches nothing, not as an error.
  Bstr broken(u"//[");
  Com<IXMLDOMNodeList> empty;
  EXPECT_EQ(doc->selectNodes(broken, empty.Out()), S_OK);
  empty->get_length(&length);
  EXPECT_EQ(length, 0);

  Bstr xml;
  element->get_xml(xml.Out());
  // There is no xmlns:xsl here: the prefix is declared on the root, and the dump of an inner
  // element doesn't repeat it.
  EXPECT_EQ(xml.Str(), u"<xsl:template name=\"cell\" mode=\"x\"><b>caf\u00E9</b></xsl:template>");
  Com<IXMLDOMNamedNodeMap> attributes;
  ASSERT_EQ(element->get_attributes(attributes.Out()), S_OK);
  attributes->get_length(&length);
  EXPECT_EQ(length, 2);

  // Files and addresses are never read.
  VARIANT path;
  platform::VariantInit(&path);
  path.vt = VT_BSTR;
  path.bstrVal = platform::SysAllocString(u"/etc/hostname");
  // Preset to true, so the check below proves that load clears the flag as well as returning an
  // error.
  VARIANT_BOOL ok = VARIANT_TRUE;
  EXPECT_EQ(doc->load(path, &ok), E_ACCESSDENIED);
  EXPECT_EQ(ok, VARIANT_FALSE);
  platform::VariantClear(&path);
}

TEST(XmlDom, HostileXmlIsRefused) {
  Com<IXMLDOMDocument> doc = ByProgId(u"MSXML2.DOMDocument");
  std::u16string deep;
  for (int i = 0; i < 5000; ++i) deep += u"<a>";
  const std::u16string cases[] = {
      u"<!DOCTYPE r [<!ENTITY e \"boom\">]><r>&e;</r>",                                 // entities declared
      u"<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>",            // an outside entity
      u"<!DOCTYPE r SYSTEM \"http://127.0.0.1:9/r.dtd\"><r/>",                          // no DTD is fetched
      u"<!DOCTYPE r [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><r>&b;&b;</r>",  // expansion
      deep,                                                                             // depth
      u"<r>",                                                                           // not well-formed
  };
  // One document object takes all the cases in turn, so a refused text must also leave nothing of
  // a case that loaded before it.
  for (const std::u16string& text : cases) {
    // The first 60 characters identify the case; for the deep one that is 20 of its 5000 tags.
    SCOPED_TRACE(platform::ToUtf8(text.substr(0, 60)));
    Bstr t(text.c_str());
    VARIANT_BOOL ok = VARIANT_TRUE;
    doc->loadXML(t, &ok);
    bool loaded = ok != VARIANT_FALSE;
    // Either outcome passes, provided that no entity or DTD content reaches the text of the root.
    if (loaded) {  // a DTD that is only named may load, but nothing of it is read
      Com<IXMLDOMElement> root;
      ASSERT_EQ(doc->get_documentElement(root.Out()), S_OK);
      EXPECT_EQ(Text(root.get()), u"");
    } else {
      Com<IXMLDOMElement> root;
      EXPECT_EQ(doc->get_documentElement(root.Out()), S_FALSE);
      EXPECT_FALSE(root);
    }
  }
  // XInclude stays an element: nothing is included.
  ASSERT_TRUE(LoadXml(
      doc.get(),
      u"<r xmlns:xi=\"http://www.w3.org/2001/XInclude\"><xi:include href=\"/etc/passwd\" parse=\"text\"/></r>"));
  // With parse="text", a processed include would have put the file's content into the text of r.
  Com<IXMLDOMElement> root;
  doc->get_documentElement(root.Out());
  EXPECT_EQ(Text(root.get()), u"");
}

// Takes a child, a child list and an attribute from one root before changing it, then checks how
// each answers once its node has gone.
TEST(XmlDom, NodesOfAChangedTreeAreOrphanedNotDangling) {
  Com<IXMLDOMDocument> doc;
  ASSERT_EQ(html::xml::CreateDocument(doc.Out()), S_OK);
  ASSERT_TRUE(LoadXml(doc.get(), u"<r a=\"1\"><c>x</c><c>y</c></r>"));
  Com<IXMLDOMElement> root;
  doc->get_documentElement(root.Out());
  Com<IXMLDOMNode> child;
  root->get_firstChild(child.Out());
  Com<IXMLDOMNodeList> children;
  root->get_childNodes(children.Out());
  Com<IXMLDOMNamedNodeMap> attributes;
  root->get_attributes(attributes.Out());
  Com<IXMLDOMNode> attribute;
  Bstr a(u"a");
  ASSERT_EQ(attributes->getNamedItem(a, attribute.Out()), S_OK);

  Bstr replaced(u"z");
  ASSERT_EQ(root->put_text(replaced), S_OK);  // frees both children
  Bstr name;
  EXPECT_EQ(child->get_nodeName(name.Out()), E_FAIL);
  // Starts at -1 so that the zero must come from the call. A list outlives its nodes and merely
  // becomes shorter, whereas a node object starts to fail.
  LONG length = -1;
  children->get_length(&length);
  EXPECT_EQ(length, 0);
  VARIANT two = htmltest::VarI4(2);
  ASSERT_EQ(root->setAttribute(a, two), S_OK);  // replaces the attribute node
  EXPECT_EQ(attribute->get_nodeName(name.Out()), E_FAIL);
  EXPECT_EQ(Text(root.get()), u"z");

  ASSERT_TRUE(LoadXml(doc.get(), u"<other/>"));  // a new load orphans everything
  EXPECT_EQ(root->get_nodeName(name.Out()), E_FAIL);
  // The failed parse also discards the <other/> document: what remains is an empty document
  // without a root, not the last good one.
  EXPECT_FALSE(LoadXml(doc.get(), u"<broken"));
  Com<IXMLDOMElement> none;
  EXPECT_EQ(doc->get_documentElement(none.Out()), S_FALSE);
}

// Runs the same objects through script dispatch, where members are found by name in any case,
// lists can be indexed with brackets and a null node compares equal to null.
TEST(XmlDom, PageScriptsReachItByName) {
  Com<IHTMLDocument2> page = htmltest::Load("<body></body>");
  Com<IXMLDOMDocument> data;
  ASSERT_EQ(html::xml::CreateDocument(data.Out()), S_OK);
  ASSERT_TRUE(LoadXml(data.get(), u"<list><item id=\"a\">one</item><item id=\"b\">two</item></list>"));
  html::script::ScriptEngine engine(page.get());
  // Makes the XML document visible to the script as external.
  engine.SetExternal(data.get());
  std::u16string error;
  // clang-format off
  ASSERT_TRUE(engine.Execute(
      u"var d = external;"
      u"var items = d.documentElement.selectNodes('item');"
      u"var r = [items.length, items.item(1).text, items[0].GETATTRIBUTE('id'), d.selectSingleNode(\"//item[@id='b']\").nodeName,"
      u"         d.documentElement.childNodes.length, d.selectSingleNode('//none') === null,"
      u"         items.item(0) === d.documentElement.firstChild];"
      u"try { d.transformNode(d); } catch (e) { r.push('unknown'); }"
      u"document.body.innerText = r.join('|');",
      &error))
      // clang-format on
      << platform::ToUtf8(error);
  // The script leaves its results in the body as one string joined by bars, which is read back
  // here.
  Com<IHTMLElement> body;
  page->get_body(body.Out());
  Bstr text;
  body->get_innerText(text.Out());
  // In order: two items, the text of the second, the id of the first, the name of the item found
  // by path, two child nodes, null for no match, the same object by index and by firstChild, and
  // the exception for a method that isn't there.
  EXPECT_EQ(text.Str(), u"2|two|a|item|2|true|true|unknown");
}

}  // namespace
