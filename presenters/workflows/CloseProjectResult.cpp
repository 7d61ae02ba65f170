/*
 * Keeps the dialog's texts as copies of its own; no pointer passed in may be null.
 */
#include "presenters/workflows/CloseProjectResult.h"

namespace presenters {

CAddFromFileState::CAddFromFileState(const char16_t* title, const char16_t* filter, int defaultFilterIndex)
    : m_defaultFilterIndex(defaultFilterIndex), m_title(title), m_filter(filter) {}

void CAddFromFileState::SetFilePath(const char16_t* path) {
  std::u16string copy(path);
  // The old buffer lives until the function returns.
  m_filePath.swap(copy);
}

}  // namespace presenters
