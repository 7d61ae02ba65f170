#include "presenters/dialogs/CustomizeHomepageDialogViewModel.h"

#include "presenters/PresentersStrings.h"

namespace presenters {
namespace {

// Every section with the id of its caption, in page order.
constexpr struct {
  EHomepageSection page;
  unsigned int captionId;
} kSections[] = {
    {hsWelcome, IDS_SECTION_WELCOME}, {hsStatus, IDS_SECTION_STATUS},       {hsFinancial, IDS_SECTION_FINANCIAL},
    {hsTasks, IDS_SECTION_TASKS},     {hsVariables, IDS_SECTION_VARIABLES}, {hsBallots, IDS_SECTION_BALLOTS},
};

}  // namespace

template <class Generic>
CCustomizeHomepageDialogViewModel<Generic>::CCustomizeHomepageDialogViewModel(EHomepageSection first) {
  for (const auto& section : kSections)
    if (section.page >= first) m_sections.emplace_back(section.page, LoadPresentersString(section.captionId));
}

template <class Generic>
std::vector<std::u16string> CCustomizeHomepageDialogViewModel<Generic>::GetSectionNames() {
  std::vector<std::u16string> names;
  for (const auto& section : m_sections) names.push_back(section.second);
  return names;
}

template <class Generic>
int32_t CCustomizeHomepageDialogViewModel<Generic>::GetSectionPage(unsigned int index) {
  return index < m_sections.size() ? m_sections[index].first : hsWelcome;
}

template class CCustomizeHomepageDialogViewModel<CTraditionalGenericDialogViewModel>;
template class CCustomizeHomepageDialogViewModel<CTessarinGenericDialogViewModel>;

}  // namespace presenters
