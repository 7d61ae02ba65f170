#pragma once
// The one process-wide executor of custom formula fields. Changes to global data made in
// a batch hold the evaluation of the formula fields they touch until the outermost batch
// ends: BeginUpdate and EndUpdate nest across all documents and must be paired.
//
// This is the part that documents need: the update count. The queues of fields and their
// evaluation join it with the form formulas.

class CCustomFormulaFieldExecutor {
 public:
  static CCustomFormulaFieldExecutor& Instance();

  CCustomFormulaFieldExecutor(const CCustomFormulaFieldExecutor&) = delete;
  CCustomFormulaFieldExecutor& operator=(const CCustomFormulaFieldExecutor&) = delete;

  void BeginUpdate() { ++m_updateCount; }
  // An EndUpdate without its BeginUpdate leaves the count at 0.
  void EndUpdate() {
    if (m_updateCount > 0) --m_updateCount;
  }
  int GetUpdateCount() const { return m_updateCount; }

 private:
  CCustomFormulaFieldExecutor() = default;

  int m_updateCount = 0;
};
