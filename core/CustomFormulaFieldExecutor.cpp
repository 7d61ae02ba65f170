/*
 * Creates the shared executor on the first call, exactly once.
 */
#include "core/CustomFormulaFieldExecutor.h"

CCustomFormulaFieldExecutor& CCustomFormulaFieldExecutor::Instance() {
  static CCustomFormulaFieldExecutor executor;
  return executor;
}
