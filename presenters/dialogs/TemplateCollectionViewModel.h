#pragma once
// The templates of one reply of the template repository, grouped by category for the
// new-from-template dialog: every template is listed under "All", under each category its
// ";"-separated category text names, and under "Uncategorized" when it names none. Each
// category has a default template, the one of least name in the logical order of
// groundwork::CompareStringA (numbers by value, otherwise natural and without case; of
// equal names the first stays).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dashlink/TemplateResponse.h"

namespace presenters {

// One category as the category box shows it; the id of a category that a template text
// names is its name.
class CCategoryInfoViewModel {
 public:
  CCategoryInfoViewModel(std::u16string name, std::u16string id) : m_name(std::move(name)), m_id(std::move(id)) {}
  const std::u16string& GetName() const { return m_name; }
  const std::u16string& GetId() const { return m_id; }

 private:
  std::u16string m_name;
  std::u16string m_id;
};

// The image numbers of the template kinds; every key not listed is kTemplateImageOther.
enum ETemplateImage : int {
  kTemplateImageProject = 0,
  kTemplateImageProcessMap = 1,
  kTemplateImageValueStreamMap = 2,
  kTemplateImageForm = 3,
  kTemplateImageIdeaMap = 4,
  kTemplateImageFishbone = 5,
  kTemplateImageCtTree = 6,
  kTemplateImageBallot = 7,
  kTemplateImagePresentation = 8,
  kTemplateImageOther = 9,
};

// One template of the list; owns its record.
class CTemplateInfoViewModel {
 public:
  explicit CTemplateInfoViewModel(std::unique_ptr<CTemplateInfo> record);
  const std::u16string& GetName() const { return m_record->GetName(); }
  const std::u16string& GetCreated() const { return m_record->GetCreated(); }
  const std::u16string& GetCreatedBy() const { return m_record->GetCreatedBy(); }
  const std::u16string& GetDescription() const { return m_record->GetDescription(); }
  const std::u16string& GetId() const { return m_record->GetId(); }
  const std::u16string& GetCategoryText() const { return m_record->GetCategory(); }
  ETemplateImage GetType() const { return m_type; }

  // The image of a template key, compared exactly ("form" is kTemplateImageOther).
  static ETemplateImage GetImageTypeFromKey(const std::u16string& key);

 private:
  std::unique_ptr<CTemplateInfo> m_record;
  ETemplateImage m_type;
};

using TemplateList = std::vector<CTemplateInfoViewModel*>;
using CategoryList = std::vector<CCategoryInfoViewModel*>;

inline constexpr char16_t kAllCategoryId[] = u"5C723593-8788-4C43-A03F-E847F7B83E2C";
inline constexpr char16_t kUncategorizedCategoryId[] = u"E12543DE-0566-4C9B-BBCD-A788CD7CCEDC";

class CTemplateCollectionViewModel {
 public:
  // Takes the records over, in the order of the reply.
  explicit CTemplateCollectionViewModel(std::vector<std::unique_ptr<CTemplateInfo>> records);
  CTemplateCollectionViewModel(const CTemplateCollectionViewModel&) = delete;
  CTemplateCollectionViewModel& operator=(const CTemplateCollectionViewModel&) = delete;

  // "All", "Uncategorized" (also when empty), then the others in order of first appearance.
  const CategoryList& GetCategories() const { return m_categoryList; }
  CCategoryInfoViewModel* GetDefaultCategory() const { return m_categoryList.front(); }
  // Null for an id without a list.
  const TemplateList* GetTemplatesForCategory(const std::u16string& id) const;
  // Null for an id without a template (the empty "Uncategorized" included).
  CTemplateInfoViewModel* GetDefaultTemplateForCategory(const std::u16string& id) const;

 private:
  void AddTemplate(std::unique_ptr<CTemplateInfo> record);
  void AddTemplateToCategory(const std::u16string& id, CTemplateInfoViewModel* model);
  void AddCategory(const std::u16string& name, const std::u16string& id);

  std::vector<std::unique_ptr<CTemplateInfoViewModel>> m_templates;  // the list of "All", owning
  std::vector<std::unique_ptr<CCategoryInfoViewModel>> m_categories;
  CategoryList m_categoryList;                     // the same categories, as the dialog takes them
  std::map<std::u16string, TemplateList> m_lists;  // by category id, in order of arrival
  std::map<std::u16string, CTemplateInfoViewModel*> m_defaults;
};

}  // namespace presenters
