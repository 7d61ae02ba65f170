/*
 * Keeps a link's persisted fields and marks the object dirty only when a setter really changes
 * one. The lookup of a custom display name uses none of these fields: it searches the categories
 * of the project passed in.
 */
#include "core/Hyperlink.h"

#include <cstring>

#include "core/CustomCatalogItem.h"
#include "core/DataDocument.h"
#include "core/ProjectDocument.h"

IMPLEMENT_PERSIST_CLASS(CHyperlink, "8F4820D7-B32C-493C-AC02-258178B1AC96")
BEGIN_PERSIST_MAP(CHyperlink)
  PersistEntry<&CHyperlink::m_type>("Type"),
  PersistEntry<&CHyperlink::m_display>("Display"),
  PersistEntry<&CHyperlink::m_link>("Link"),
  PersistEntry<&CHyperlink::m_toolName>("ToolName"),
  PersistEntry<&CHyperlink::m_toolViewGuid>("ToolViewGuid"),
  PersistEntry<&CHyperlink::m_toolViewHint>("ToolViewHint"),
END_PERSIST_MAP()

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
  // Null becomes an empty view, so it clears the field, and clearing an already empty field does
  // not mark the object dirty.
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
    // The first category whose flag 1 text equals the hint supplies its flag 3 text; letter case
    // counts, so "Abc" does not match "abc".
    if (category && category->GetItemFlag(1) == hint) return category->GetItemFlag(3);
  }
  return {};
}
