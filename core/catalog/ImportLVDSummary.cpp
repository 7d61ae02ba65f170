/*
 * Collects the reports of a definitions import and turns them into pairs of label and message.
 * OnImportItem files each report under its type and result, in order of arrival, and GetCount and
 * GetDetails read that store, so they cover only what has been reported so far. GetDetails groups
 * fields under their category by category name, not id, and takes the wording of conflicts from
 * CreateErrorDetail.
 */
#include "core/catalog/ImportLVDSummary.h"

namespace {

// User-made ids carry a leading marker "_" that the user never typed, so such an id is
// shown from its second character on. The id of a built-in field or type ("name") has no
// marker and is shown whole; an empty id shows as empty.
std::u16string ShownId(const std::u16string& id) { return !id.empty() && id[0] == u'_' ? id.substr(1) : id; }

struct CImportDetailSummary {
  // Stays false when only fields name the category: new fields in a category already there arrive
  // as irImported, the category itself as irExisting.
  bool reported = false;
  std::u16string message;
  std::vector<std::pair<std::u16string, std::u16string>> fields;
};

}  // namespace

void CImportLVDSummary::OnImportItem(EImportType type, EImportResult result, CImportDetail detail) {
  m_items[{type, result}].push_back(std::move(detail));
}

int CImportLVDSummary::GetCount(EImportType type, EImportResult result) const {
  const auto found = m_items.find({type, result});
  return found == m_items.end() ? 0 : static_cast<int>(found->second.size());
}

std::u16string CImportLVDSummary::CreateErrorDetail(const CImportDetail& detail) {
  switch (detail.DetailCode) {
    case 1:
      return u"The category id (" + ShownId(detail.CategoryId) + u") for this category already exists in the project.";
    case 2:
      return u"The field id (" + ShownId(detail.FieldId) + u") for this field already exists under \u2018" +
             detail.CategoryName + u"\u2019.";
    case 3: return u"This category already exists in the project, but with a different category id.";
    case 4:
      return u"This field already exists under \u2018" + detail.CategoryName +
             u"\u2019, but with a different field id.";
    case 5: return u"This category already exists in the project, but with a different type.";
    case 6: return u"This field already exists under '" + detail.CategoryName + u"', but with a different property.";
    // Code 0, the default of a detail, ends here with an empty message.
    default: return {};
  }
}

void CImportLVDSummary::GetDetails(EImportResult result,
                                   std::vector<std::pair<std::u16string, std::u16string>>& lines) const {
  std::map<std::u16string, CImportDetailSummary> categories;
  auto message = [result](const CImportDetail& detail) {
    return result == irConflict ? CreateErrorDetail(detail) : std::u16string();
  };
  // Categories go in before fields, so that their entries keep reported and the message; of two
  // reports with one name, try_emplace keeps the first.
  if (const auto found = m_items.find({itCategory, result}); found != m_items.end())
    for (const CImportDetail& detail : found->second)
      categories.try_emplace(detail.CategoryName, CImportDetailSummary{true, message(detail), {}});
  if (const auto found = m_items.find({itField, result}); found != m_items.end())
    for (const CImportDetail& detail : found->second)
      categories[detail.CategoryName].fields.emplace_back(detail.FieldName, message(detail));
  // Categories come out in name order, their fields in report order; lines is appended to, not
  // cleared.
  for (const auto& [name, entry] : categories) {
    lines.emplace_back(entry.reported ? name : u"( " + name + u" )", entry.message);
    for (const auto& [field, fieldMessage] : entry.fields) lines.emplace_back(u"        " + field, fieldMessage);
  }
}
