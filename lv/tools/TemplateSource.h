#pragma once
// The readable source of one installed template (resources/templates/<kind>/<name>.xml):
// the template's file name, key, category, author and description, and one content
// element that says what the tool holds. A form's page is an HTML file beside the source.
//
//   <template name="FMEA" key="Form" category="Improve;Risk">
//     <description>What the Details of the new-from-template dialog show.</description>
//     <form page="FMEA.htm"/>
//   </template>
//
// The content elements: <project> (phases and the tools built from other templates),
// <processmap>, <vsm>, <brainstorm>, <form>, <ballot> and <presentation>; each builder of
// ToolContent.h says what it reads. A source that is not well-formed, lacks a field or
// holds an unknown element is refused with a message that names the file, so that a
// damaged source fails the build rather than installing a half-made template.

#include <memory>
#include <string>
#include <vector>

#include "groundwork/XmlUtil.h"

struct _xmlNode;

struct STemplateSource {
  std::string path;     // the source file, as given
  std::u16string name;  // the template's file name without ".lvt": the caption in the dialog
  std::u16string key;   // the template key the template service selects by
  std::u16string category;
  std::u16string author;
  std::u16string description;
  std::string kind;             // the content element's name
  _xmlNode* content = nullptr;  // in `doc`
  groundwork::XmlDocHandle doc;
};

// Reads one source; on failure returns null and sets `error` to a message naming the file
// and what is wrong (with the line for a parse error).
std::unique_ptr<STemplateSource> ReadTemplateSource(const std::string& path, std::string& error);

// The same for a source in memory; `path` names it in messages and is where a form's
// page is looked for.
std::unique_ptr<STemplateSource> ParseTemplateSource(const std::string& text, const std::string& path,
                                                     std::string& error);

// Every "*.xml" source below the folder, in path order.
std::vector<std::string> ListTemplateSources(const std::string& folder);

// Attribute and child helpers for the builders: a missing attribute is the empty text.
std::u16string Attr(_xmlNode* node, const char* name);
int IntAttr(_xmlNode* node, const char* name, int fallback);
std::u16string NodeText(_xmlNode* node);
// The element children of a node named so (all element children for a null name).
std::vector<_xmlNode*> Children(_xmlNode* node, const char* name = nullptr);
