#include "lv/viewbase/DataDisplayDefaults.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "core/catalog/CatalogItem.h"
#include "core/document/PropertyMap.h"
#include "core/globaldata/DataStore.h"
#include "groundwork/StringUtil.h"
#include "lv/diagram/FlowDataGraphics.h"
#include "lv/viewbase/Datagraphicsutil.h"
#include "platform/vcl/Classes.h"

std::u16string DefaultDisplayKey(const std::u16string& kind, const std::u16string& side) {
  return kDefaultDisplayRoot + kind + u"\\" + side;
}

void AddDefaultDataGraphics(CPropertyMap* map, TFlowDataGraphics& graphics, const std::u16string& kind, int placement,
                            const std::u16string& side) {
  const char16_t* stored = map ? map->FindValue(DefaultDisplayKey(kind, side).c_str()) : nullptr;
  if (!stored) return;
  vcl::TStringList entries;
  entries.SetCommaText(stored);
  for (int i = 0; i < entries.Count(); ++i) {
    std::vector<std::u16string> parts;
    groundwork::Split(entries.Strings(i).c_str(), parts, u":", /*skipEmpty=*/false, u'"');
    if (parts.size() != 2 || parts[0].empty() || parts[1].empty()) continue;
    graphics.Add(MakeDataGraphic(parts[0], parts[1], placement));
  }
}

void SaveDefaultDataDisplay(CPropertyMap* map, const std::u16string& kind, const std::u16string& side,
                            const std::u16string& value) {
  if (!map) return;
  const std::u16string key = DefaultDisplayKey(kind, side);
  if (value.empty())
    map->Remove(key.c_str(), /*partial=*/false);
  else
    map->SetValue(key.c_str(), value.c_str());
}

void ReadDefaultDataDisplay(CPropertyMap* map, std::span<const char16_t* const> kinds,
                            std::map<std::u16string, std::u16string>& defaults) {
  if (!map) return;
  for (const char16_t* kind : kinds)
    for (const auto& [placement, side] : kDefaultDisplaySides) {
      const std::u16string key = DefaultDisplayKey(kind, side);
      if (const char16_t* value = map->FindValue(key.c_str())) defaults.try_emplace(key, value);
    }
}

TDataGraphicCatalogs::TType& TDataGraphicCatalogs::TypeOf(const std::u16string& type) {
  if (m_lastType && m_lastType->first == type) return m_lastType->second;
  const auto [found, added] = m_types.try_emplace(type);
  m_lastType = &*found;
  TType& entry = found->second;
  if (added && (entry.catalog = m_store->GetCatalogItemByType(type.c_str())))
    for (std::u16string& name : entry.catalog->GetPropertyList()) entry.names.insert(std::move(name));
  return entry;
}

CCatalogItem* TDataGraphicCatalogs::CatalogOf(const std::u16string& type) { return TypeOf(type).catalog; }

bool TDataGraphicCatalogs::Lists(const std::u16string& type, const std::u16string& field) {
  return TypeOf(type).names.contains(field);
}

const std::vector<std::u16string>& TDataGraphicCatalogs::FieldsOf(const std::u16string& tag) {
  if (m_lastTag && m_lastTag->first == tag) return m_lastTag->second;
  const auto [found, added] = m_tags.try_emplace(tag);
  m_lastTag = &*found;
  if (added) found->second = SplitDataFields(tag);
  return found->second;
}

EShapeChange PruneDataGraphics(CDataStore& store, TFlowDataGraphics& graphics) {
  TDataGraphicCatalogs catalogs(store);
  return PruneDataGraphics(catalogs, graphics);
}

EShapeChange PruneDataGraphics(TDataGraphicCatalogs& catalogs, TFlowDataGraphics& graphics) {
  EShapeChange change = EShapeChange::kNone;
  for (int i = graphics.Count() - 1; i >= 0; --i) {
    TFlowDataGraphic& entry = graphics.Item(i);
    const std::vector<std::u16string>& fields = catalogs.FieldsOf(entry.Tag);
    // A tag whose every field is listed stays as it is (the join of its fields is the tag),
    // with no list of them made.
    const auto listed = [&](const std::u16string& field) { return catalogs.Lists(entry.Key, field); };
    if (!fields.empty() && std::all_of(fields.begin(), fields.end(), listed)) continue;
    std::vector<std::u16string> kept;
    std::copy_if(fields.begin(), fields.end(), std::back_inserter(kept), listed);
    // Fewer fields than the tag names, or none: the tag changes or the graphic goes.
    change = EShapeChange::kChanged;
    entry.Tag = JoinDataFields(kept);
    if (kept.empty()) graphics.Remove(i);
  }
  return change;
}

void RenameDataGraphicField(TFlowDataGraphics& graphics, const std::u16string& type, const std::u16string& newName,
                            const std::u16string& oldName) {
  if (type.empty() || newName.empty() || oldName.empty()) return;
  for (int i = 0; i < graphics.Count(); ++i) {
    TFlowDataGraphic& entry = graphics.Item(i);
    if (entry.Key != type) continue;
    std::vector<std::u16string> fields = SplitDataFields(entry.Tag);
    std::replace(fields.begin(), fields.end(), oldName, newName);
    entry.Tag = JoinDataFields(fields);
  }
}
