/*
 * Keeps the names, hints and titles of internal hyperlinks in step with the project, and converts
 * between hyperlink controls and CHyperlink records. Two walkers repair links in place, one after
 * a known rename or deletion and one by validating every link when the page opens. Both only
 * collect the links to delete, because removing elements during the walk would change the tree
 * being walked; the caller must run the matching remove function afterwards.
 */
#include "lv/formview/Hyperlinks.h"

#include <cstring>

#include "core/document/Document.h"
#include "core/document/Hyperlink.h"
#include "core/forms/FormHyperlinkProxy.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/EncodingUtil.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "platform/base/ComBSTR.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlControlType.h"
#include "webtext/dom/HtmlQuery.h"

namespace {

// The answers of ValidateHyperlinks that ask for a repair.
constexpr int kTargetGone = 1;
// For this answer and the next one, the text that ValidateHyperlinks returns is the new name or
// the new hint.
constexpr int kNameChanged = 2;
constexpr int kHintChanged = 3;

constexpr const char16_t kToolName[] = u"clv:hyperlink-toolname";
constexpr const char16_t kToolHint[] = u"clv:hyperlink-toolhint";
constexpr const char16_t kToolGuid[] = u"clv:hyperlink-toolguid";

bool IsInternalHyperlink(IHTMLElement* element) {
  return GetHTMLNodeAttributeText(element, u"clv:control") == u"hyperlink" &&
         GetHTMLNodeAttributeText(element, u"clv:hyperlink-type") == u"internal";
}

// A failed call leaves the string null with length 0, so it counts as no title.
bool HasTitle(IHTMLElement* element) {
  ATL::CComBSTR title;
  element->get_title(&title.m_str);
  return title.Length() > 0;
}

void SetGoToTitle(IHTMLElement* element, const std::u16string& name) {
  element->put_title(ATL::CComBSTR((u"Go to: " + name).c_str()));
}

// The stored name and the visible title change together, since the title is later rebuilt from the
// stored name when it is missing.
void ShowName(IHTMLElement* element, const std::u16string& name) {
  SetHTMLNodeAttribute(element, kToolName, name.c_str());
  SetGoToTitle(element, name);
}

// Setting outerHTML to an empty text takes the element out of the page. The control attribute is
// tested again because the page may have changed since the walk. Clearing the list releases the
// elements and makes a second call do nothing.
void RemoveHyperlinks(std::vector<platform::ComPtr<IHTMLElement>>& links) {
  for (const platform::ComPtr<IHTMLElement>& link : links)
    if (GetHTMLNodeAttributeText(link.get(), u"clv:control") == u"hyperlink") link->put_outerHTML(ATL::CComBSTR(u""));
  links.clear();
}

// A GUID is 16 bytes without padding, so comparing the raw bytes is exact.
bool SameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

}  // namespace

CHtmlUpdateHyperlink::CHtmlUpdateHyperlink(EChange change, std::u16string newHint, std::u16string oldHint,
                                           std::u16string name, CProjectDocument* project)
    : m_change(change),
      m_newHint(std::move(newHint)),
      m_oldHint(std::move(oldHint)),
      m_name(std::move(name)),
      m_project(project) {}

bool CHtmlUpdateHyperlink::OnElementFound(IHTMLElement* element) {
  if (!IsInternalHyperlink(element)) return true;
  const std::u16string hint = GetHTMLNodeAttributeText(element, kToolHint);
  const std::u16string url = GetHTMLNodeAttributeText(element, u"clv:hyperlink-url");
  const std::u16string shown = GetHTMLNodeAttributeText(element, kToolName);
  const GUID urlGuid = groundwork::StringToGUID(url.c_str());
  // Looked up by the GUID in the link, so a renamed document is still found.
  CDocument* found = m_project ? m_project->FindDocument(urlGuid) : nullptr;

  // With no old hint, a link belongs to the category if it already carries the new hint. With old
  // hint "A" and new hint "B", only links with "A" match, and they are rewritten to "B".
  bool hintMatches = hint == m_newHint;
  if (!m_oldHint.empty()) {
    hintMatches = hint == m_oldHint;
    if (hintMatches) SetHTMLNodeAttribute(element, kToolHint, m_newHint.c_str());
  }
  // Document changes come with empty hints, which would equal the empty hint of any plain document
  // link; the tests for empty text keep those links from being renamed.
  const bool byHint = hintMatches && !m_name.empty() && !m_newHint.empty();
  // The document's current name is compared with the new one, so the project must already hold the
  // new name when this walk runs.
  const bool byDocument = found && m_name == found->GetName() && SameGuid(urlGuid, found->GetPersistID());
  if (byHint || byDocument) ShowName(element, m_name);
  // A link that was not renamed but lacks a title gets one from its stored name.
  if (!HasTitle(element)) SetGoToTitle(element, shown);
  // The local hint still holds the text read before any rewrite, so a link moved from the old hint
  // to the new one is not taken for a removed category.
  const bool categoryGone = !m_newHint.empty() && m_newHint == hint;
  // Under kRemove this collects every link whose document cannot be found, not just links to the
  // document named in the constructor. The document must have left the project before the walk.
  const bool documentGone = !url.empty() && !found;
  if (m_change == EChange::kRemove && (categoryGone || documentGone)) m_remove.emplace_back(element);
  return true;
}

void RemoveCollectedHyperlinks(CHtmlUpdateHyperlink& visitor) { RemoveHyperlinks(visitor.m_remove); }

CHtmlHyperlinkOnViewOpen::CHtmlHyperlinkOnViewOpen(CProjectDocument* project) : m_project(project) {
  m_TagNames = {u"A"};
}

bool CHtmlHyperlinkOnViewOpen::OnElementFound(IHTMLElement* element) {
  if (!IsInternalHyperlink(element)) return true;
  const std::u16string hint = GetHTMLNodeAttributeText(element, kToolHint);
  const std::u16string toolGuid = GetHTMLNodeAttributeText(element, kToolGuid);
  const std::u16string url = GetHTMLNodeAttributeText(element, u"clv:hyperlink-url");
  const std::u16string shown = GetHTMLNodeAttributeText(element, kToolName);
  std::u16string repaired;
  switch (ValidateHyperlinks(url.c_str(), shown.c_str(), toolGuid.c_str(), hint.c_str(), m_project, repaired)) {
    // The list holds a reference to the element, which keeps it alive until the removal.
    case kTargetGone: m_remove.emplace_back(element); break;
    case kNameChanged: ShowName(element, repaired); break;
    case kHintChanged: SetHTMLNodeAttribute(element, kToolHint, repaired.c_str()); break;
    // The default below covers links in order, which at most receive a missing title.
    default:
      if (!HasTitle(element)) SetGoToTitle(element, shown);
  }
  return true;
}

void RemoveBrokenHyperlinks(CHtmlHyperlinkOnViewOpen& visitor) { RemoveHyperlinks(visitor.m_remove); }

void ReadHyperlinkControl(IHTMLElement* element, CHyperlink& link) {
  ATL::CComBSTR text;
  if (element) element->get_innerText(&text.m_str);
  link.SetDisplay(webtext::BstrText(text).c_str());
  link.SetLink(GetHTMLNodeAttributeText(element, u"clv:hyperlink-url").c_str());
  link.SetToolName(GetHTMLNodeAttributeText(element, kToolName).c_str());
  link.SetToolViewGuid(groundwork::StringToGUID(GetHTMLNodeAttributeText(element, kToolGuid).c_str()));
  link.SetToolViewHint(GetHTMLNodeAttributeText(element, kToolHint).c_str());
  // Whatever is not marked as internal is recorded as external.
  link.SetType(IsInternalHyperlink(element) ? CHyperlink::htInternal : CHyperlink::htExternal);
}

std::u16string HyperlinkControlHtml(const CHyperlink& link, EHyperlinkPage page) {
  CFormHyperlinkProxy proxy;
  proxy.SetDesignMode(page == EHyperlinkPage::kDesign);
  proxy.SetUrl(link.GetLink());
  proxy.SetType(link.GetType());
  proxy.SetToolName(link.GetToolName());
  proxy.SetDisplay(link.GetDisplay());
  proxy.SetToolViewGuid(link.GetToolViewGuid());
  proxy.SetToolViewHint(link.GetToolViewHint());
  return proxy.CreateHTML();
}

bool CHtmlSetHyperlinkRuntimeStyle::OnElementFound(IHTMLElement* element) {
  if (CheckSelectedControlType(element, nullptr) != eSelHyperlink) return true;
  // The runtime style belongs to IHTMLElement2. It overrides the look without touching the
  // element's own style attribute, so the cursor does not become part of the page's markup.
  auto shown = webtext::QueryAs<IHTMLElement2>(element, IID_IHTMLElement2);
  platform::ComPtr<IHTMLStyle> style;
  if (shown) shown->get_runtimeStyle(ComOut(style));
  if (!style) return true;
  webtext::ScopedVariant hand(u"pointer");
  style->setAttribute(ATL::CComBSTR(u"cursor"), hand.v, 0);
  return true;
}
