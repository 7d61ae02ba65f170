/*
 * Fills link records from a text typed or picked for a diagram item, and checks stored links
 * against the project they belong to. SetupHyperlink resolves the text to a document where it can,
 * picks a tool name for it and writes the record through its setters, which mark it dirty on a
 * change. ValidateHyperlinks works on bare texts and reports what is out of date, leaving the
 * update to its caller. Both treat user categories specially, because there the view hint, not the
 * link, tells which category is meant.
 */
#include "core/document/Hyperlink.h"

#include <cstring>

#include "core/CoreStrings.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/metrics/MetricDocument.h"
#include "core/project/ProjectDocument.h"
#include "core/project/ProjectFinancial.h"
#include "core/tasks/TaskDocument.h"
#include "core/team/TeamDocument.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/FileUtil.h"

namespace {

std::u16string Text(const char16_t* value) { return value ? std::u16string(value) : std::u16string(); }

// The views that show one user category, named by the link's hint.
constexpr GUID kCustomDataView = ParseClassGuid("FA2834C1-DEDB-4041-BAF4-7D0323C52D48");
constexpr GUID kCustomGridView = ParseClassGuid("ECB663B4-F84F-4d8e-A0FC-D003E04DDAEE");

// True when the hint names the project's financial record (its page of the project view).
// A project read from a file without that record has no such page: no hint names it.
bool IsFinancialHint(CProjectDocument* project, const std::u16string& hint) {
  // A missing project, record or item type ends in false, so callers can pass a null project.
  CProjectFinancial* financial = project ? project->GetProjectFinancial() : nullptr;
  const char16_t* type = financial ? financial->GetItemType() : nullptr;
  return type && hint == type;
}

CProjectDocument* ProjectOf(CDocument* document) {
  // The cast turns a null answer, or a document of another class, into null, which callers take as
  // having no project.
  if (!document) return nullptr;
  return dynamic_cast<CProjectDocument*>(document->QueryDocument(CProjectDocument::GetClassGuid()));
}

}  // namespace

IMPLEMENT_PERSIST_CLASS(CHyperlink, "8F4820D7-B32C-493C-AC02-258178B1AC96")
// clang-format off
BEGIN_PERSIST_MAP(CHyperlink)
  PersistEntry<&CHyperlink::m_type>("Type"),
  PersistEntry<&CHyperlink::m_display>("Display"),
  PersistEntry<&CHyperlink::m_link>("Link"),
  PersistEntry<&CHyperlink::m_toolName>("ToolName"),
  PersistEntry<&CHyperlink::m_toolViewGuid>("ToolViewGuid"),
  PersistEntry<&CHyperlink::m_toolViewHint>("ToolViewHint"),
END_PERSIST_MAP()
// clang-format on

void CHyperlink::SetType(EHyperlinkTypes type) {
  if (m_type == type) return;
  m_type = type;
  SetDirty(true);
}

void CHyperlink::SetToolViewGuid(GUID guid) {
  if (std::memcmp(&m_toolViewGuid, &guid, sizeof(GUID)) == 0) return;
  m_toolViewGuid = guid;
  SetDirty(true);
}

void CHyperlink::AssignText(std::u16string& field, const char16_t* value) {
  const std::u16string_view text = value ? std::u16string_view(value) : std::u16string_view();
  if (field == text) return;
  field.assign(text);
  SetDirty(true);
}

std::u16string CHyperlink::GetCustomUIName(const char16_t* hint, CProjectDocument* project) const {
  if (!project || !hint || !*hint) return {};
  CDataDocument* dataDoc = project->GetDataDoc();
  CCustomCatalogItems* categories = dataDoc ? dataDoc->GetCustomCatalogItems() : nullptr;
  if (!categories) return {};
  for (int32_t i = 0; i < categories->GetCount(); ++i) {
    const CCustomCatalogItem* category = categories->GetAt(static_cast<uint32_t>(i));
    // Flag 1 is compared as the category's type and flag 3 returned as its display name;
    // ValidateHyperlinks reads the same two flags and has to stay in step.
    if (category && category->GetItemFlag(1) == hint) return category->GetItemFlag(3);
  }
  return {};
}

std::u16string CHyperlink::ToolNameOf(CDocument* target, CProjectDocument* project, const std::u16string& display,
                                      const std::u16string& hint) const {
  std::u16string name = Text(target->GetName());
  const bool isProject = dynamic_cast<CProjectDocument*>(target) != nullptr;
  // A document's own name wins over the generic tool names below. A project is the exception: its
  // name is passed over, and it ends up with the link's display text for the financial page or the
  // IDS_PROJECT_TODAY text otherwise.
  if (!name.empty() && !isProject) return name;
  if (dynamic_cast<CTeamDocument*>(target)) return CoreString(IDS_TEAM_MEMBERS);
  if (dynamic_cast<CTaskDocument*>(target)) return CoreString(IDS_TASKS);
  if (dynamic_cast<CMetricDocument*>(target)) return CoreString(IDS_Y_METRICS);
  if (dynamic_cast<CDataDocument*>(target)) return CoreString(IDS_PROCESS_MAP_DATA);
  if (isProject) return IsFinancialHint(project, hint) ? display : CoreString(IDS_PROJECT_TODAY);
  return u"Unnamed";
}

void CHyperlink::SetupHyperlink(const char16_t* display, const char16_t* link, CDocument* document) {
  // Copied before any setter runs, since the arguments may point into this record, as when a
  // caller passes its own GetDisplay() and GetLink(). SetDisplay could otherwise change a text
  // that is still needed.
  const std::u16string displayText = Text(display);
  const std::u16string linkText = Text(link);
  const std::u16string hint = m_toolViewHint;
  const GUID guid = groundwork::StringToGUID(linkText.c_str());

  CProjectDocument* project = ProjectOf(document);
  CDocument* target = project ? project->FindDocument(guid) : nullptr;
  std::u16string toolName = target ? ToolNameOf(target, project, displayText, hint) : std::u16string();

  auto store = [this](EHyperlinkTypes type, const std::u16string& shown, const std::u16string& address,
                      const std::u16string& tool) {
    SetType(type);
    SetDisplay(shown.c_str());
    SetLink(address.c_str());
    SetToolName(tool.c_str());
  };
  if (linkText.rfind(u"http://", 0) == 0) {
    store(htExternal, displayText, linkText, {});
  } else if (target) {
    if (!hint.empty()) {
      std::u16string custom = GetCustomUIName(hint.c_str(), project);
      // A category name replaces the name found by ToolNameOf; if the hint matches no category, or
      // one with an empty name, the earlier name stays.
      if (!custom.empty()) toolName = std::move(custom);
    }
    store(htInternal, displayText, linkText, toolName);
  } else if (linkText.empty()) {
    // The display text is dropped along with the link, whatever the caller passed. This test also
    // has to precede the look at the first character below.
    store(htExternal, {}, {}, {});
  } else if (groundwork::FileExists(linkText)) {
    // Tested before the brace, so an existing file whose name begins with "{" remains an external
    // link.
    store(htExternal, displayText, linkText, {});
  } else if (linkText[0] == u'{') {
    // A stale internal link: following it reports the display text as the missing tool.
    store(htInternal, displayText, displayText, {});
  } else {
    store(htExternal, displayText, linkText, {});
  }
}

int ValidateHyperlinks(const char16_t* link, const char16_t* toolName, const char16_t* toolViewGuid,
                       const char16_t* toolViewHint, CProjectDocument* project, std::u16string& result) {
  const std::u16string linkText = Text(link);
  const std::u16string tool = Text(toolName);
  const std::u16string hint = Text(toolViewHint);
  const GUID viewGuid = groundwork::StringToGUID(Text(toolViewGuid).c_str());
  const GUID linkGuid = groundwork::StringToGUID(linkText.c_str());
  if (!project) return 0;

  // For these two views the hint and the tool name are checked against the categories, and the
  // link's own GUID is not looked up.
  if (viewGuid == kCustomDataView || viewGuid == kCustomGridView) {
    CDataDocument* dataDoc = project->GetDataDoc();
    CCustomCatalogItems* categories = dataDoc ? dataDoc->GetCustomCatalogItems() : nullptr;
    if (!categories) return 0;
    for (int32_t i = 0; i < categories->GetCount(); ++i) {
      const CCustomCatalogItem* category = categories->GetAt(static_cast<uint32_t>(i));
      if (!category) continue;
      const std::u16string name = category->GetItemFlag(3);
      const std::u16string type = category->GetItemFlag(1);
      // The first category that matches by type or by name decides. Take types T1 "Costs" and T2
      // "Risks": hint T1 with tool "Budget" gives "Costs" and 2, since the category has another
      // name now; hint T9 with tool "Risks" gives T2 and 3, since only the name is still found.
      if (type == hint) {
        if (tool == name) return 0;
        result = name;
        return 2;
      }
      if (name == tool) {
        result = type;
        return 3;
      }
    }
    result.clear();
    return 1;
  }

  CDocument* target = project->FindDocument(linkGuid);
  if (!target) {
    // A zero GUID names no document, so a failed lookup for it is not reported as a lost target.
    if (linkGuid == GUID{}) return 0;
    result.clear();
    return 1;
  }
  const std::u16string name = Text(target->GetName());
  if (!name.empty() && name != tool) {
    // A differing name is accepted in three cases: the hint names the financial page, the tool
    // name equals the hint, or the tool name is the IDS_PROJECT_TODAY text. These are names that
    // need not follow the document's. Otherwise a document now called "Plan B" under a link saying
    // "Plan A" gives "Plan B" and 2.
    if (!IsFinancialHint(project, hint) && hint != tool && tool != CoreString(IDS_PROJECT_TODAY)) {
      result = name;
      return 2;
    }
    return 0;
  }
  // Reached when the document has no name or its name equals the tool name. The IDS_DATA_STORE
  // text is then answered with the name that ToolNameOf gives an unnamed data document.
  if (tool == CoreString(IDS_DATA_STORE)) {
    result = CoreString(IDS_PROCESS_MAP_DATA);
    return 2;
  }
  return 0;
}
