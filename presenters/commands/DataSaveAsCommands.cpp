#include "presenters/commands/DataSaveAsCommands.h"

#include <stdexcept>

#include "groundwork/StringUtil.h"
#include "presenters/PresentersStrings.h"

namespace presenters {
namespace {

constexpr char16_t kNamePlaceholder[] = u"%s";
constexpr char16_t kListWordSeparator[] = u" - ";

// "Save %s As" with the display name as it is.
std::u16string NamedTitle(const std::u16string& displayName) {
  const std::u16string pattern = LoadPresentersString(IDS_SAVE_NAMED_AS);
  return groundwork::StringReplace(pattern.c_str(), kNamePlaceholder, displayName.c_str());
}

}  // namespace

void CMultiValueDataSaveAsCommand::Execute(ICommandArg* arg) {
  const std::u16string fallback = LoadPresentersString(IDS_CUSTOM_CATEGORY);
  std::u16string name = fallback;
  std::u16string title = NamedTitle(name);
  if (auto* args = dynamic_cast<CCustomDataCommandArgs*>(arg)) {
    title = NamedTitle(args->GetUIName());
    name = ProposeFileName(args->GetUIName(), fallback);
  }
  SaveAs(name, title);
}

void CTraditionalMultiValueDataSaveAsCommand::SaveAs(const std::u16string& fileName, const std::u16string& title) {
  RunSaveAs(m_callback, title, fileName, IDS_MULTI_VALUE_FILTER_DESKTOP);
}

void CTessarinMultiValueDataSaveAsCommand::SaveAs(const std::u16string& fileName, const std::u16string& title) {
  RunSaveAs(m_callback, title, fileName, IDS_MULTI_VALUE_FILTER_SERVER);
}

void CTraditionalSingleValueDataSaveAsCommand::SaveAs(const std::u16string& fileName, const std::u16string& title) {
  RunSaveAs(m_callback, title, fileName, IDS_SINGLE_VALUE_FILTER_DESKTOP);
}

void CTessarinSingleValueDataSaveAsCommand::SaveAs(const std::u16string& fileName, const std::u16string& title) {
  RunSaveAs(m_callback, title, fileName, IDS_SINGLE_VALUE_FILTER_SERVER);
}

void CSingleValueDataSaveAsCommand::Execute(ICommandArg* arg) {
  auto* args = dynamic_cast<CCustomDataCommandArgs*>(arg);
  if (!args) throw std::runtime_error(kNotCustomDataArgs);
  const std::u16string title = NamedTitle(args->GetUIName());
  const std::u16string fileName = ProposeFileName(args->GetUIName(), GetFallbackName());
  const bool hasCustomProperties = m_project->HasCustomProperties(args->GetCodename());
  SaveAs(fileName, title, hasCustomProperties);
}

void CTraditionalProcessDataSaveAsCommand::SaveAs(const std::u16string& fileName, const std::u16string& title,
                                                  bool hasCustomProperties) {
  RunSaveAs(m_callback, title, fileName,
            hasCustomProperties ? IDS_PROCESS_DATA_FILTER_CUSTOM_DESKTOP : IDS_PROCESS_DATA_FILTER_DESKTOP);
}

std::u16string CTraditionalProcessDataSaveAsCommand::GetFallbackName() { return LoadPresentersString(IDS_DATA); }

void CTessarinProcessDataSaveAsCommand::SaveAs(const std::u16string& fileName, const std::u16string& title, bool) {
  RunSaveAs(m_callback, title, fileName, IDS_PROCESS_DATA_FILTER_SERVER);
}

std::u16string CTessarinProcessDataSaveAsCommand::GetFallbackName() { return LoadPresentersString(IDS_DATA); }

void CTraditionalProjectDataSaveAsCommand::SaveAs(const std::u16string& fileName, const std::u16string& title,
                                                  bool hasCustomProperties) {
  RunSaveAs(m_callback, title, fileName,
            hasCustomProperties ? IDS_PROJECT_DATA_FILTER_CUSTOM_DESKTOP : IDS_PROJECT_DATA_FILTER);
}

std::u16string CTraditionalProjectDataSaveAsCommand::GetFallbackName() {
  return LoadPresentersString(IDS_PROJECT_FINANCIAL);
}

void CTessarinProjectDataSaveAsCommand::SaveAs(const std::u16string& fileName, const std::u16string& title, bool) {
  RunSaveAs(m_callback, title, fileName, IDS_PROJECT_DATA_FILTER);
}

std::u16string CTessarinProjectDataSaveAsCommand::GetFallbackName() {
  return LoadPresentersString(IDS_PROJECT_FINANCIAL);
}

void CListSaveAsCommand::Execute(ICommandArg*) {
  const unsigned int filterId = PickFilter();
  const std::u16string word = LoadPresentersString(m_list.wordId);
  std::u16string fileName = ProposeFileName(m_nameProvider->GetName(), u"");
  fileName = fileName.empty() ? word : fileName + kListWordSeparator + word;
  RunSaveAs(m_callback, LoadPresentersString(m_list.titleId), fileName, filterId);
}

unsigned int CListSaveAsCommand::PickFilter() {
  if (m_edition == skuTessarin) return m_list.serverFilterId;
  return m_project->HasCustomProperties(m_list.itemType) ? m_list.customFilterId : m_list.plainFilterId;
}

}  // namespace presenters
