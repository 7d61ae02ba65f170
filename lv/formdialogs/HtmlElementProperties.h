#pragma once
// The property map of the form element being edited, which the form-control property
// dialogs keep and the shared data dialog writes into: wide names to wide values, every
// name stored and looked up with the prefix "clv:". The form view fills it once from the
// edited control or the insertion place (whether that lies in a data table, in a
// repeating row or column, and the table's row and column data sources) and hands it to
// one property dialog. User-interface thread only.

#include <map>
#include <string>

#include "platform/html/mshtml/MsHtml.h"

class CCatalogItem;

class CHtmlElementProperties : public std::map<std::u16string, std::u16string> {
 public:
  static constexpr const char16_t* kPrefix = u"clv:";

  // The value stored under "clv:" + name, or an empty text (also for an empty name).
  static std::u16string GetProperty(const CHtmlElementProperties& map, const std::u16string& name);
  // Stores the value under "clv:" + name, replacing an earlier one; an empty name does
  // nothing; a null value is stored as an empty text.
  static void SetProperty(CHtmlElementProperties& map, const std::u16string& name, const char16_t* value);
  // Whether "clv:" + name is present; false for an empty name.
  static bool HasProperty(const CHtmlElementProperties& map, const std::u16string& name);
  // Removes "clv:" + name when present; an empty name does nothing.
  static void RemoveProperty(CHtmlElementProperties& map, const std::u16string& name);

  // Stores the element's attribute "clv:" + name when it is not empty; an empty or
  // missing attribute leaves the map as it was. A null element or name does nothing.
  static void CopyAttribute(CHtmlElementProperties& map, IHTMLElement* element, const char16_t* name);
  // Fills the map from an edited control or table (`element`), or from the insertion
  // place when no element is given: the control's "read-only", "datasrc" and "control";
  // "repeatrowindex" / "repeatcolindex" = "true" in a repeating row / column of a data
  // table, with that table's attributes. A data table itself gives "control" =
  // "datatable" and its attributes; a plain cell of a data table adds nothing more.
  static void LoadFromElement(CHtmlElementProperties& map, IHTMLElement* element, IHTMLElement* place);
  // For a data table: "datatable" = "true" and its non-empty row and column data source,
  // data mode and filter. Any other table adds nothing.
  static void LoadDataTableAttributes(CHtmlElementProperties& map, IHTMLTable* table);
};

// The catalog item of the open project named by the item part of a data-source path
// ("/item/property"); null without a project, a data store or a type of that name.
CCatalogItem* FindCatalogItemForDataSrc(const std::u16string& path);
