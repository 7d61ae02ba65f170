/*
 * Keeps the result code and the named texts as plain state, where a later write replaces an
 * earlier one.
 */
#include "presenters/dialogs/ResultInfo.h"

namespace presenters {

int CResultInfo::GetResultCode() { return m_resultCode; }

void CResultInfo::SetResultCode(int code) { m_resultCode = code; }

// True also for a name set to an empty text, which GetValue cannot tell from a missing one.
bool CResultInfo::HasValue(const std::u16string& name) { return m_values.count(name) != 0; }

std::u16string CResultInfo::GetValue(const std::u16string& name) {
  auto it = m_values.find(name);
  return it == m_values.end() ? std::u16string() : it->second;
}

void CResultInfo::SetValue(const std::u16string& name, const std::u16string& value) { m_values[name] = value; }

}  // namespace presenters
