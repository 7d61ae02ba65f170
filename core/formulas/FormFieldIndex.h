#pragma once

#include <map>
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

 private:
  using Map = std::map<std::string, std::vector<_xmlNode*>>;
  static const std::vector<_xmlNode*>& Lookup(const Map& map, const std::string& text);
  Map m_byKey;
  Map m_byName;
};
