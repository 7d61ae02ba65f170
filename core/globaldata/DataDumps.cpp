/*
 * Builds XML reports from the data store that a document answers, as UTF-16 text that is converted
 * to UTF-8 once at the end. The two catalog reports share DumpCatalog and differ only in the
 * stylesheet and in the function that writes one category. DumpCGD first sorts item texts into
 * groups by type and then writes the groups, because items of one type may lie scattered in the
 * store. The helpers for categories and items return finished, already escaped XML, which their
 * callers insert with Markup rather than Content.
 */
#include "core/globaldata/DataDumps.h"

#include <map>
#include <string_view>
#include <vector>

#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataStore.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XmlEscape.h"

namespace {

// Data text made safe for XML: the markup characters as entities, a CR LF pair as one
// blank, characters that XML does not allow dropped, and inside attributes tab, CR and LF
// as character references (a reader would otherwise normalise them to blanks).
constexpr groundwork::XmlEscapeOptions kDataText{.crLfAsBlank = true, .dropDisallowed = true};

// Only appends and keeps no stack of open elements, so the caller writes the matching End itself.
// Attribute belongs between Open and the EndStart or EndEmpty that finishes the tag. Element and
// attribute names go in as given; values and content are escaped.
class CXmlText {
 public:
  // Must be called first, since XML allows its declaration only at the very start of a text. The
  // stylesheet name is not escaped.
  void Declaration(const char16_t* stylesheet) {
    m_text += u"<?xml version=\"1.0\" encoding=\"utf-8\"?><?xml-stylesheet type=\"text/xsl\" href=\"";
    m_text += stylesheet;
    m_text += u"\"?>";
  }
  CXmlText& Open(const char16_t* name) {
    m_text += u'<';
    m_text += name;
    return *this;
  }
  CXmlText& Attribute(const char16_t* name, std::u16string_view value) {
    m_text += u' ';
    m_text += name;
    m_text += u"=\"";
    m_text += groundwork::EscapeXmlAttribute(value, kDataText);
    m_text += u'"';
    return *this;
  }
  void EndStart() { m_text += u'>'; }
  void EndEmpty() { m_text += u"/>"; }
  void Start(const char16_t* name) { Open(name).EndStart(); }
  void End(const char16_t* name) {
    m_text += u"</";
    m_text += name;
    m_text += u'>';
  }
  void Content(std::u16string_view text) { m_text += groundwork::EscapeXmlContent(text, kDataText); }
  // For text that is XML already; Content would escape its tags a second time and turn them into
  // plain text.
  void Markup(std::u16string_view markup) { m_text += markup; }
  const std::u16string& Text() const { return m_text; }

 private:
  std::u16string m_text;
};

// Has no empty answer, unlike the two functions below: whatever is not COLLECTIONTYPE_SINGLE is
// reported as a collection.
std::u16string CollectionTypeName(const std::u16string& flag) {
  return ReadFlagNumber(flag) == COLLECTIONTYPE_SINGLE ? u"COLLECTIONTYPE_SINGLE" : u"COLLECTIONTYPE_COLLECTION";
}

const char16_t* DataFormatName(const std::u16string& flag) {
  static constexpr const char16_t* kNames[] = {u"DATAFORMAT_INT", u"DATAFORMAT_FLOAT", u"DATAFORMAT_STRING",
                                               u"DATAFORMAT_GUID", u"DATAFORMAT_DATE"};
  // Codes count from 1 and the array from 0: code 3 picks kNames[2], DATAFORMAT_STRING. A code
  // outside 1 to 5, such as 0 or 6, gives empty text instead of reading outside the array.
  const int code = ReadFlagNumber(flag);
  return code >= 1 && code <= 5 ? kNames[code - 1] : u"";
}

const char16_t* ControlTypeName(const std::u16string& flag) {
  // The position in the array is the code less one, so a new control type needs both its place
  // here and a higher upper bound below.
  static constexpr const char16_t* kNames[] = {u"CONTROLTYPE_SINGLE", u"CONTROLTYPE_LIST", u"CONTROLTYPE_DATE",
                                               u"CONTROLTYPE_MEMO", u"CONTROLTYPE_FORMULA"};
  const int code = ReadFlagNumber(flag);
  return code >= 1 && code <= 5 ? kNames[code - 1] : u"";
}

// A type without a display name shows as an asterisk, so ui-name is not left empty.
std::u16string UIName(CCatalogItem* item) {
  std::u16string name = item->GetItemFlag(IF_UINAME);
  return name.empty() ? u"*" : name;
}

std::u16string DumpCategory(CCatalogItem* item) {
  if (!item) return {};
  CXmlText xml;
  xml.Open(u"Category")
      .Attribute(u"code-name", item->GetItemFlag(IF_TYPE))
      .Attribute(u"ui-name", UIName(item))
      .Attribute(u"ui-plural-name", item->GetItemFlag(IF_UINAMEPLURAL))
      .Attribute(u"collection-type", CollectionTypeName(item->GetItemFlag(IF_COLLECTIONTYPE)))
      .EndStart();
  for (const std::u16string& name : item->GetPropertyList()) {
    auto flag = [&](int index) { return item->GetPropertyFlag(name.c_str(), index, nullptr); };
    xml.Open(u"Property")
        .Attribute(u"code-name", flag(PF_NAME))
        .Attribute(u"ui-name", flag(PF_UINAME))
        .Attribute(u"long-ui-name", flag(PF_LONGNAME))
        .Attribute(u"data-format", DataFormatName(flag(PF_DATAFORMAT)))
        .Attribute(u"control-type", ControlTypeName(flag(PF_CONTROLTYPE)))
        .Attribute(u"min", flag(PF_MIN))
        .Attribute(u"max", flag(PF_MAX))
        .Attribute(u"read-only", ReadFlagNumber(flag(PF_READONLY)) == 1 ? u"Yes" : u"")
        .Attribute(u"default", flag(PF_DEFAULT))
        .Attribute(u"activity-type", flag(PF_TYPE))
        .Attribute(u"formula", flag(PF_FORMULA))
        .EndEmpty();
  }
  xml.End(u"Category");
  return xml.Text();
}

// Builds the whole element and drops it if no list property turned up, so that types without lists
// leave no empty Category in the report. A list property without entries still counts and gives an
// empty ListValues element.
std::u16string DumpListCategory(CCatalogItem* item) {
  if (!item) return {};
  CXmlText xml;
  xml.Open(u"Category")
      .Attribute(u"code-name", item->GetItemFlag(IF_TYPE))
      .Attribute(u"ui-name", UIName(item))
      .EndStart();
  bool anyList = false;
  for (const std::u16string& name : item->GetPropertyList()) {
    if (ReadFlagNumber(item->GetPropertyFlag(name.c_str(), PF_CONTROLTYPE, nullptr)) != CONTROLTYPE_LIST) continue;
    anyList = true;
    xml.Open(u"ListValues").Attribute(u"name", name).EndStart();
    for (const auto& [entryName, entryValue] : item->GetListValues(name.c_str()))
      xml.Open(u"Value").Attribute(u"name", entryName).Attribute(u"value", entryValue).EndEmpty();
    xml.End(u"ListValues");
  }
  xml.End(u"Category");
  return anyList ? xml.Text() : std::u16string();
}

void AppendProperty(CXmlText& xml, std::u16string_view name, std::u16string_view value) {
  xml.Start(u"Property");
  xml.Start(u"Name");
  xml.Content(name);
  xml.End(u"Name");
  xml.Start(u"Value");
  xml.Content(value);
  xml.End(u"Value");
  xml.End(u"Property");
}

std::u16string DumpItemProperties(CCustomDataItem* item) {
  if (!item) return {};
  CXmlText xml;
  // The ID is read from the item itself, not from its custom properties, so it is written
  // separately and first; an item with no custom properties still yields this one Property.
  AppendProperty(xml, u"PDP_ID", item->GetProperty(u"dataid", CDataItem::paoDefault));
  CCustomDataProperties* properties = item->GetCustomDataProperties();
  for (uint32_t i = 0; CCustomDataProperty* property = properties->GetAt(i); ++i)
    AppendProperty(xml, property->GetName(), property->GetValue());
  return xml.Text();
}

// Item texts by type name, the types in code-unit order.
using CGroups = std::map<std::u16string, std::vector<std::u16string>>;

void AddToGroup(const std::u16string& type, std::u16string text, CGroups& groups) {
  groups[type].push_back(std::move(text));
}

// The Item element is added here because DumpItemProperties returns a bare run of Property
// elements without a common parent.
void WriteGroups(CXmlText& xml, const CGroups& groups) {
  for (const auto& [type, items] : groups) {
    xml.Open(u"Category").Attribute(u"name", type).EndStart();
    for (const std::u16string& text : items) {
      xml.Start(u"Item");
      xml.Markup(text);
      xml.End(u"Item");
    }
    xml.End(u"Category");
  }
}

CDataStore* StoreOf(CDataDocument* document) { return document ? document->GetDataStore() : nullptr; }

// One "CatalogItems" document over the store's catalog items, each written by `category`.
std::string DumpCatalog(CDataDocument* document, const char16_t* stylesheet,
                        std::u16string (*category)(CCatalogItem*)) {
  CDataStore* store = StoreOf(document);
  // A store without a catalog collection gives an empty string, not a document with an empty
  // CatalogItems element.
  if (!store || !store->GetCatalogItems()) return {};
  CXmlText xml;
  xml.Declaration(stylesheet);
  xml.Start(u"CatalogItems");
  CCatalogItems* items = store->GetCatalogItems();
  for (uint32_t i = 0; CCatalogItem* item = items->GetAt(i); ++i) xml.Markup(category(item));
  xml.End(u"CatalogItems");
  return groundwork::ToUtf8(xml.Text());
}

}  // namespace

std::string DumpCGD(CDataDocument* document) {
  CDataStore* store = StoreOf(document);
  if (!store) return {};
  CXmlText xml;
  xml.Declaration(u"CGDDump.xsl");
  xml.Start(u"CGD");
  // Without data items the CustomDataItems element is left out, while the catalog part below is
  // still written.
  if (CDataItems* items = store->GetDataItems()) {
    // Two maps keep the custom types ahead of the built-in ones in the report; a single map would
    // mix them by name.
    CGroups custom, builtIn;
    for (uint32_t i = 0; CDataItem* item = items->GetAt(i); ++i) {
      // A string must not be constructed from a null pointer, so a missing type becomes empty
      // text.
      const std::u16string type = item->GetItemType() ? item->GetItemType() : u"";
      if (CCatalogItem::IsBuiltInCatalog(type.c_str())) {
        // A built-in item appears only through its attached item, grouped under the built-in type:
        // of two such items where one has an attached item, the group gets one entry.
        if (CCustomDataItem* attached = item->GetAttachedDataItem())
          AddToGroup(type, DumpItemProperties(attached), builtIn);
      } else if (auto* customItem = dynamic_cast<CCustomDataItem*>(item)) {
        AddToGroup(type, DumpItemProperties(customItem), custom);
      }
    }
    xml.Start(u"CustomDataItems");
    WriteGroups(xml, custom);
    WriteGroups(xml, builtIn);
    xml.End(u"CustomDataItems");
  }
  xml.Start(u"CustomCatalogItems");
  // Taken from the document's own collection rather than the store's, so built-in catalog items
  // that the store holds are not listed here.
  if (CCustomCatalogItems* customTypes = document->GetCustomCatalogItems())
    for (uint32_t i = 0; CCustomCatalogItem* type = customTypes->GetAt(i); ++i) xml.Markup(DumpCategory(type));
  xml.End(u"CustomCatalogItems");
  xml.End(u"CGD");
  return groundwork::ToUtf8(xml.Text());
}

std::string DumpCatalogItems(CDataDocument* document) {
  return DumpCatalog(document, u"CatalogItems.xsl", &DumpCategory);
}

std::string DumpGDListFields(CDataDocument* document) {
  return DumpCatalog(document, u"CDListValue.xsl", &DumpListCategory);
}
