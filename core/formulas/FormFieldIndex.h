#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

// The "Field" elements of a form's data XML by "key" and by "name", in document order,
// found in one walk. A run over many formulas builds it once and hands it to each host; the
// fields themselves stay while the run writes their values.
class CFormFieldIndex {
 public:
  explicit CFormFieldIndex(_xmlDoc* dataXml);
  const std::vector<_xmlNode*>& ByKey(const std::string& key) const { return Lookup(m_byKey, key); }
  const std::vector<_xmlNode*>& ByName(const std::string& name) const { return Lookup(m_byName, name); }
  // Whether //DataTable[@id=table]/*/Row/Field[@repeatcol and @name=field] selects a field,
  // answered from the fields of that name; none when a field's "name" is not a plain
  // attribute, which the index and the path would read differently.
  std::optional<bool> HasRepeatColField(const std::string& field, const std::string& table) const;

 private:
  using Map = std::map<std::string, std::vector<_xmlNode*>>;
  static const std::vector<_xmlNode*>& Lookup(const Map& map, const std::string& text);
  Map m_byKey;
  Map m_byName;
  bool m_plainNames = true;  // every field's "name" is an attribute in no namespace
};
