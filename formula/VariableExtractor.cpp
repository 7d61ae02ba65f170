/*
 * Collects the names one parse reports, passing each through Key so that set and output name
 * follow the same spelling.
 */
#include "formula/VariableExtractor.h"

#include "groundwork/StringUtil.h"

std::u16string CVariableExtractor::Key(const char16_t* name) const {
  return m_bUpperCase ? groundwork::ToUpper(name) : std::u16string(name);
}

void CVariableExtractor::OnVariable(const char16_t* name) { m_setVariables.insert(Key(name)); }

void CVariableExtractor::OnOutputVariable(const char16_t* name) { m_strOutput = Key(name); }
