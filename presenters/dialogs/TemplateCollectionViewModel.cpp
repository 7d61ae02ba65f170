/*
 * Turns the records of a reply into view models and files each under its categories in a single
 * pass during construction. The collection owns the models and the categories, while the lists,
 * defaults and lookups share raw pointers to them. Each filing step also updates the category's
 * default template, so no sorting follows.
 */
#include "presenters/dialogs/TemplateCollectionViewModel.h"

#include <array>
#include <utility>

#include "groundwork/StringUtil.h"

namespace presenters {

namespace {

struct KeyImage {
  const char16_t* key;
  ETemplateImage image;
};

// clang-format off
constexpr std::array<KeyImage, 10> kKeyImages{{
    {u"Project", kTemplateImageProject},
    {u"Process Map", kTemplateImageProcessMap},
    {u"Value Stream Map", kTemplateImageValueStreamMap},
    {u"Form", kTemplateImageForm},
    {u"Form\\Analysis Capture", kTemplateImageForm},
    {u"Brainstorm\\Idea Map", kTemplateImageIdeaMap},
    {u"Brainstorm\\Fishbone", kTemplateImageFishbone},
    {u"Brainstorm\\CT Tree", kTemplateImageCtTree},
    {u"Ballot", kTemplateImageBallot},
    {u"Presentation", kTemplateImagePresentation},
}};
// clang-format on

}  // namespace

// The type is read from m_record because the parameter is already moved from; m_record must
// therefore stay declared before m_type. The record must not be null.
CTemplateInfoViewModel::CTemplateInfoViewModel(std::unique_ptr<CTemplateInfo> record)
    : m_record(std::move(record)), m_type(GetImageTypeFromKey(m_record->GetKey())) {}

// The whole key has to match, not a leading part: "Form\Analysis Capture" has an entry of its own,
// and "Form\Other" would give kTemplateImageOther.
ETemplateImage CTemplateInfoViewModel::GetImageTypeFromKey(const std::u16string& key) {
  for (const KeyImage& entry : kKeyImages)
    if (key == entry.key) return entry.image;
  return kTemplateImageOther;
}

CTemplateCollectionViewModel::CTemplateCollectionViewModel(std::vector<std::unique_ptr<CTemplateInfo>> records) {
  AddCategory(u"All", kAllCategoryId);
  AddCategory(u"Uncategorized", kUncategorizedCategoryId);
  // Creating both lists first keeps AddTemplateToCategory from adding these categories a second
  // time with the id as their name. It also gives an empty "Uncategorized" a list instead of null.
  m_lists[kAllCategoryId];
  m_lists[kUncategorizedCategoryId];
  for (auto& record : records)
    if (record) AddTemplate(std::move(record));
}

const TemplateList* CTemplateCollectionViewModel::GetTemplatesForCategory(const std::u16string& id) const {
  auto it = m_lists.find(id);
  return it == m_lists.end() ? nullptr : &it->second;
}

CTemplateInfoViewModel* CTemplateCollectionViewModel::GetDefaultTemplateForCategory(const std::u16string& id) const {
  auto it = m_defaults.find(id);
  return it == m_defaults.end() ? nullptr : it->second;
}

void CTemplateCollectionViewModel::AddTemplate(std::unique_ptr<CTemplateInfo> record) {
  auto model = std::make_unique<CTemplateInfoViewModel>(std::move(record));
  // The model stays at its heap address when m_templates grows, so this pointer can be stored in
  // lists and defaults.
  CTemplateInfoViewModel* shown = model.get();
  m_templates.push_back(std::move(model));
  std::vector<std::u16string> pieces;
  groundwork::Split(m_templates.back()->GetCategoryText().c_str(), pieces, u";", /*skipEmpty=*/true);
  bool categorized = false;
  for (const std::u16string& piece : pieces) {
    // Trimming can empty a piece that Split kept: "A; ;B" files the template under "A" and "B",
    // and a text of "; " leaves it uncategorized.
    const std::u16string name = groundwork::Trim(piece.c_str());
    if (name.empty()) continue;
    AddTemplateToCategory(name, shown);
    categorized = true;
  }
  AddTemplateToCategory(kAllCategoryId, shown);
  if (!categorized) AddTemplateToCategory(kUncategorizedCategoryId, shown);
}

void CTemplateCollectionViewModel::AddTemplateToCategory(const std::u16string& id, CTemplateInfoViewModel* model) {
  // A new id starts with a null entry here, which the next line fills at once. The strict
  // comparison keeps the earlier template when names compare equal.
  CTemplateInfoViewModel*& best = m_defaults[id];
  if (!best || groundwork::CompareStringA(model->GetName().c_str(), best->GetName().c_str()) < 0) best = model;
  auto list = m_lists.find(id);
  if (list == m_lists.end()) {
    list = m_lists.emplace(id, TemplateList{}).first;
    // A category first met in a template's text enters the category list here, so that list
    // follows the order of the records.
    AddCategory(id, id);
  }
  list->second.push_back(model);
}

void CTemplateCollectionViewModel::AddCategory(const std::u16string& name, const std::u16string& id) {
  m_categories.push_back(std::make_unique<CCategoryInfoViewModel>(name, id));
  m_categoryList.push_back(m_categories.back().get());
}

}  // namespace presenters
