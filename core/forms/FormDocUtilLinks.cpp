/*
 * Keeps the links to the project's tools in step with the project, in the data XML and in the
 * stylesheet. The public functions only choose a pass (update, delete or validate) and say which
 * kind of document it gets. Each pass lets CStoredLinks gather the internal links, reads their
 * attributes through it, looks the target up in the project, and then rewrites or removes the
 * link.
 */
#include "core/CoreStrings.h"
#include "core/document/Document.h"
#include "core/document/Hyperlink.h"
#include "core/forms/FormDataXml.h"
#include "core/forms/FormDocUtil.h"
#include "core/forms/FormDocUtilDetail.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/XmlUtil.h"

using namespace formxml;
using namespace formdoc::detail;

// ---- Hyperlink upkeep ---------------------------------------------------------------------------

namespace {

// The internal hyperlink elements of a data XML or a stylesheet, in document order. The
// "clv" prefix is the document's own binding.
class CStoredLinks {
 public:
  // The pointers are gathered once and point into the document, so a link that a pass has deleted
  // must not be used again.
  CStoredLinks(_xmlDoc* doc, bool stylesheet) : m_stylesheet(stylesheet) {
    if (!doc) return;
    std::vector<_xmlNode*> links;
    if (stylesheet) {
      DoXPath("//*[@clv:control='hyperlink']", doc, links);
    } else if (SimpleDoXPath("//Field[@datatype='richtext']", doc)) {
      // Every link of the document, once, however many rich-text fields there are.
      DoXPath("//a[@clv:control='hyperlink']", doc, links);
    }
    for (_xmlNode* link : links) {
      if (GetNodeAttrib(link, "hyperlink-type") == "internal") m_links.push_back(link);
    }
  }

  const std::vector<_xmlNode*>& Links() const { return m_links; }

  // Gives the text with real braces, so that a hint stored in a stylesheet compares equal to the
  // caller's. Attributes are named without a prefix here, while the tool name and hint are written
  // with "clv:".
  std::u16string Read(_xmlNode* link, const char* name) const {
    std::string value = GetNodeAttrib(link, name);
    if (m_stylesheet) {
      groundwork::StringReplace(value, kFormLeftBraceMarker, "{");
      groundwork::StringReplace(value, kFormRightBraceMarker, "}");
    }
    return groundwork::FromUtf8(value);
  }

  void Write(_xmlNode* link, const char* name, const std::u16string& value) const {
    std::string text = groundwork::ToUtf8(value);
    if (m_stylesheet) {
      // Braces in an attribute of a literal result element would start an expression.
      groundwork::StringReplace(text, "{", kFormLeftBraceMarker);
      groundwork::StringReplace(text, "}", kFormRightBraceMarker);
    }
    SetNodeAttrib(link, name, text.c_str());
  }

  // Name and title change together, so that the title does not keep the former name.
  void SetToolName(_xmlNode* link, const std::u16string& name) const {
    Write(link, "clv:hyperlink-toolname", name);
    SetTitle(link, name);
  }
  void SetTitle(_xmlNode* link, const std::u16string& name) const {
    Write(link, "title", CoreString(IDS_GO_TO) + u" " + name);
  }
  void FillEmptyTitle(_xmlNode* link, const std::u16string& name) const {
    if (GetNodeAttrib(link, "title").empty()) SetTitle(link, name);
  }

 private:
  bool m_stylesheet;
  std::vector<_xmlNode*> m_links;
};

std::u16string OrEmpty(const char16_t* text) { return text ? text : u""; }

// The project's document that a link's URL names, or null.
CDocument* LinkedDocument(CProjectDocument* project, const std::u16string& url) {
  const GUID guid = groundwork::StringToGUID(url.c_str());
  // A URL that converts to the zero GUID names no document, and the project is not searched.
  return guid == GUID{} ? nullptr : project->FindDocument(guid);
}

void UpdatePass(_xmlDoc* doc, bool stylesheet, const char16_t* newHintText, const char16_t* oldHintText,
                const char16_t* newNameText, CProjectDocument* project) {
  if (!doc || !project) return;
  const std::u16string newHint = OrEmpty(newHintText);
  const std::u16string oldHint = OrEmpty(oldHintText);
  const std::u16string newName = OrEmpty(newNameText);
  const CStoredLinks links(doc, stylesheet);
  for (_xmlNode* link : links.Links()) {
    const std::u16string hint = links.Read(link, "hyperlink-toolhint");
    const std::u16string url = links.Read(link, "hyperlink-url");
    const std::u16string toolName = links.Read(link, "hyperlink-toolname");
    CDocument* target = LinkedDocument(project, url);
    bool matched = false;
    // With old hint "A" and new hint "B", a link holding "A" is rewritten to "B" and counts as
    // matched. Without an old hint, links that already hold the new hint match. If both are empty,
    // every link without a hint matches, which is why the rename by hint also asks for a new hint.
    if (!oldHint.empty()) {
      matched = hint == oldHint;
      if (matched) links.Write(link, "clv:hyperlink-toolhint", newHint);
    } else {
      matched = hint == newHint;
    }
    // A link takes the name by its hint, or because its document now has that name; a
    // link without a document is never renamed by the name alone.
    const bool byHint = matched && !newName.empty() && !newHint.empty();
    // This compares with the name the project holds now, so it takes effect only once the document
    // itself bears the new name.
    const bool byDocument = target && newName == OrEmpty(target->GetName()) &&
                            target->GetPersistID() == groundwork::StringToGUID(url.c_str());
    if (byHint || byDocument) links.SetToolName(link, newName);
    // The name was read before any rename, but a renamed link already has its title, so the
    // earlier name is used only where it still applies.
    links.FillEmptyTitle(link, toolName);
  }
}

void DeletePass(_xmlDoc* doc, bool stylesheet, const char16_t* hintText, CProjectDocument* project) {
  if (!doc || !project) return;
  const std::u16string hint = OrEmpty(hintText);
  const CStoredLinks links(doc, stylesheet);
  for (_xmlNode* link : links.Links()) {
    const std::u16string url = links.Read(link, "hyperlink-url");
    const bool byHint = !hint.empty() && links.Read(link, "hyperlink-toolhint") == hint;
    // A link without a URL goes only by its hint, while a URL that is no document's GUID finds
    // nothing and is removed. An empty hint is not compared, or it would take every link that has
    // none.
    if (byHint || (!url.empty() && !LinkedDocument(project, url))) DeleteNode(link);
  }
}

void ValidationPass(_xmlDoc* doc, bool stylesheet, CProjectDocument* project) {
  if (!doc || !project) return;
  const CStoredLinks links(doc, stylesheet);
  for (_xmlNode* link : links.Links()) {
    const std::u16string hint = links.Read(link, "hyperlink-toolhint");
    const std::u16string toolName = links.Read(link, "hyperlink-toolname");
    const std::u16string url = links.Read(link, "hyperlink-url");
    const std::u16string viewGuid = links.Read(link, "hyperlink-toolguid");
    std::u16string repaired;
    // The answer decides how the repaired text is read: as the tool's new name for 2, as its new
    // hint for 3. Only the default case fills an empty title without changing anything else.
    switch (ValidateHyperlinks(url.c_str(), toolName.c_str(), viewGuid.c_str(), hint.c_str(), project, repaired)) {
      case 1: DeleteNode(link); break;
      case 2: links.SetToolName(link, repaired); break;
      case 3: links.Write(link, "clv:hyperlink-toolhint", repaired); break;
      default: links.FillEmptyTitle(link, toolName); break;
    }
  }
}

}  // namespace

void UpdateHyperlinksInFormXML(_xmlDoc* dataXml, const char16_t* newHint, const char16_t* oldHint,
                               const char16_t* newName, CProjectDocument* project) {
  UpdatePass(dataXml, /*stylesheet=*/false, newHint, oldHint, newName, project);
}

// A pass touches one document only, so a rename needs this call for the stylesheet and its
// counterpart for the data XML, with the same hints and name.
void UpdateHyperlinksInFormXSLT(_xmlDoc* xslt, const char16_t* newHint, const char16_t* oldHint,
                                const char16_t* newName, CProjectDocument* project) {
  UpdatePass(xslt, /*stylesheet=*/true, newHint, oldHint, newName, project);
}

// While the project still finds the deleted tool's document, only the hint removes its links; the
// test by URL works once the document is gone from the project.
void DeleteHyperlinksNodeFormXML(_xmlDoc* dataXml, const char16_t* hint, CProjectDocument* project) {
  DeletePass(dataXml, /*stylesheet=*/false, hint, project);
}

void DeleteHyperlinksNodeFormXSLT(_xmlDoc* xslt, const char16_t* hint, CProjectDocument* project) {
  DeletePass(xslt, /*stylesheet=*/true, hint, project);
}

void UpdateHyperlinksOnViewOpenXML(_xmlDoc* dataXml, CProjectDocument* project) {
  ValidationPass(dataXml, /*stylesheet=*/false, project);
}

// Braces in a repaired name or hint become markers again on their way into the stylesheet, which
// is why the flag must match the document.
void UpdateHyperlinksOnViewOpenXSLT(_xmlDoc* xslt, CProjectDocument* project) {
  ValidationPass(xslt, /*stylesheet=*/true, project);
}
