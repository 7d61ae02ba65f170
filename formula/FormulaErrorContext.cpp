/*
 * Keeps the current operation and failure code in thread-local variables and builds missing values
 * for failed operands. The operation must be set before a failure is recorded, because
 * AddNotNumeric takes whatever text is current as its message.
 */
#include "formula/FormulaErrorContext.h"

#include <string>

namespace {
// The current text: a literal, or the copy held in g_operationCopy.
thread_local const char16_t* g_currentOperation = u"";
thread_local std::u16string g_operationCopy;
thread_local int g_functionErrorCode = 0;
}  // namespace

void SetCurrentOperation(const char16_t* text) {
  g_operationCopy.assign(text);  // assign copes with a text inside the current copy
  // Taken again after the assign, since the string may have moved to a larger buffer.
  g_currentOperation = g_operationCopy.c_str();
}

// The older copy stays in g_operationCopy unseen, as readers go through the pointer.
void SetCurrentOperationLiteral(const char16_t* text) { g_currentOperation = text; }

const char16_t* GetCurrentOperation() { return g_currentOperation; }

void SetFunctionErrorCode(int code) { g_functionErrorCode = code; }
int GetFunctionErrorCode() { return g_functionErrorCode; }

void CopyMissing(IFormulaValues* source, int index, IFormulaValues* result) {
  const int code = source->GetMissingCode(index);
  const char16_t* message = source->GetMissingMessage(index);
  result->AddMissing(message ? message : u"", code == 0 ? 211 : code);
}

void AddNotNumeric(IFormulaValues* source, int index, IFormulaValues* result, int code) {
  if (source->GetType(index) == vtMissing) {
    const int ownCode = source->GetMissingCode(index);
    if (ownCode != 0) {
      result->AddMissing(source->GetMissingMessage(index), ownCode);
      return;
    }
    // A missing value with code 0 overrides the code that the caller passed in.
    code = 211;
  }
  result->AddMissing(g_currentOperation, code);
}
