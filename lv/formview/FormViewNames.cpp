// The names and ids the form view gives new controls, data tables and charts.

#include <set>
#include <string>

#include "core/forms/FormDoc.h"
#include "core/forms/FormDocUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/formview/FormView.h"

namespace {

using KeyReader = void (*)(_xmlDoc*, std::set<std::u16string>&);

// The prefix followed by the first number whose upper-case name is not a key: numbering
// starts at 1 and a gap is filled before higher numbers are used.
std::u16string FirstFreeName(const std::u16string& prefix, const std::set<std::u16string>& keys) {
  const std::u16string upper = groundwork::ToUpper(prefix.c_str());
  for (unsigned number = 1;; ++number) {
    const std::u16string digits = groundwork::FromUtf8(std::to_string(number));
    if (!keys.contains(upper + digits)) return prefix + digits;
  }
}

}  // namespace

// Names on a design page the document has not seen yet count: the page is stored first.
std::u16string TFormView::NewName(const char16_t* prefix, ENameKind kind) {
  StoreDesignEdits(ERebuildData::kNo);
  std::set<std::u16string> keys;
  _xmlDoc* noData = m_formDoc ? m_formDoc->GetNoDataXmlDoc() : nullptr;
  if (noData) {
    constexpr KeyReader kReaders[] = {GetFieldKeys, GetDataTableKeys, GetGraphKeys};
    kReaders[static_cast<int>(kind)](noData, keys);
  }
  return FirstFreeName(prefix, keys);
}

std::u16string TFormView::NewControlName() { return NewName(u"Control", ENameKind::kControl); }

std::u16string TFormView::NewDataTableName() { return NewName(u"DataTable", ENameKind::kDataTable); }

std::u16string TFormView::NewGraphName() { return NewName(u"Graph", ENameKind::kGraph); }

std::u16string TFormView::NewControlID() { return CreateNewControlID(); }
