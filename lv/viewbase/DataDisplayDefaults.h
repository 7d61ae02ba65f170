#pragma once
// The default data display of a diagram view's shapes and the upkeep of a shape's data
// graphics against the catalog, shared by the process map and the value stream map.
//
// A default lives in the document's property map under "\Defaults\Display\", the display
// kind, a backslash and a side word ("Top", "Left", "Right", "Bottom"). Its value is a
// comma text whose items are a catalog type, a colon and the fields joined by "|"; an
// item without a colon or with an empty side is skipped. An absent key is no default.
// User-interface thread only.

#include <map>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "lv/viewbase/ShapeChange.h"

class CCatalogItem;
class CDataStore;
class CPropertyMap;
class TFlowDataGraphics;

inline constexpr const char16_t* kDefaultDisplayRoot = u"\\Defaults\\Display\\";
// The sides in the order a shape takes its defaults and a dialog's answer is stored:
// placement (0 top, 1 left, 2 bottom, 3 right) and side word.
inline constexpr std::pair<int, const char16_t*> kDefaultDisplaySides[] = {
    {0, u"Top"}, {1, u"Left"}, {3, u"Right"}, {2, u"Bottom"}};

std::u16string DefaultDisplayKey(const std::u16string& kind, const std::u16string& side);
// One graphic for each item of the stored default of the kind and side, at the placement.
void AddDefaultDataGraphics(CPropertyMap* map, TFlowDataGraphics& graphics, const std::u16string& kind, int placement,
                            const std::u16string& side);
// An empty value removes the key.
void SaveDefaultDataDisplay(CPropertyMap* map, const std::u16string& kind, const std::u16string& side,
                            const std::u16string& value);
// Every stored default of the kinds, by key (a key already in the map keeps its value).
void ReadDefaultDataDisplay(CPropertyMap* map, std::span<const char16_t* const> kinds,
                            std::map<std::u16string, std::u16string>& defaults);
// What the graphics of many shapes read of the store's catalogs, each type once: its catalog
// item, the field names it lists, and each graphic's fields split. Kept only while the
// catalogs stand still (one handler's or one binding pass's refresh of the shapes).
class TDataGraphicCatalogs {
 public:
  explicit TDataGraphicCatalogs(CDataStore& store) : m_store(&store) {}
  // A move takes the entries, and the last ones asked for with them; nothing is copied.
  TDataGraphicCatalogs(TDataGraphicCatalogs&& other) noexcept
      : m_store(other.m_store),
        m_types(std::move(other.m_types)),
        m_tags(std::move(other.m_tags)),
        m_lastType(std::exchange(other.m_lastType, nullptr)),
        m_lastTag(std::exchange(other.m_lastTag, nullptr)) {}
  TDataGraphicCatalogs& operator=(TDataGraphicCatalogs&& other) noexcept {
    m_store = other.m_store;
    m_types = std::move(other.m_types);
    m_tags = std::move(other.m_tags);
    m_lastType = std::exchange(other.m_lastType, nullptr);
    m_lastTag = std::exchange(other.m_lastTag, nullptr);
    return *this;
  }
  // The catalog item of the type; null when the store has none.
  CCatalogItem* CatalogOf(const std::u16string& type);
  // Whether the catalog of the type lists the field; false without one.
  bool Lists(const std::u16string& type, const std::u16string& field);
  // The fields of a graphic's tag (SplitDataFields).
  const std::vector<std::u16string>& FieldsOf(const std::u16string& tag);

 private:
  struct TType {
    CCatalogItem* catalog = nullptr;
    std::unordered_set<std::u16string> names;
  };
  TType& TypeOf(const std::u16string& type);

  CDataStore* m_store;
  std::unordered_map<std::u16string, TType> m_types;
  std::unordered_map<std::u16string, std::vector<std::u16string>> m_tags;
  // The entries asked for last (a shape's graphics ask for one type and tag field after
  // field): found again by a compare of their names, not a hash of them.
  std::pair<const std::u16string, TType>* m_lastType = nullptr;
  std::pair<const std::u16string, std::vector<std::u16string>>* m_lastTag = nullptr;
};
// Whole field names the catalog type does not know leave their graphic; a graphic of a
// type the store lacks, or left without fields, goes. kChanged when a graphic did either.
EShapeChange PruneDataGraphics(CDataStore& store, TFlowDataGraphics& graphics);
// The same with the catalogs read once for many shapes.
EShapeChange PruneDataGraphics(TDataGraphicCatalogs& catalogs, TFlowDataGraphics& graphics);
// Every field named `oldName` in the graphics of the type takes `newName`; nothing when an
// argument is empty.
void RenameDataGraphicField(TFlowDataGraphics& graphics, const std::u16string& type, const std::u16string& newName,
                            const std::u16string& oldName);
