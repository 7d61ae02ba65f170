/*
 * Reads values by index, the value at row r and column c standing at r * cols + c. The stored type
 * alone decides whether a value is a number or a text. The list readers skip whatever the
 * single-number reader refuses, so they may append fewer numbers than there are values.
 */
#include "formula/ValueReaders.h"

#include "formula/FormulaValueImp.h"

bool GetNumericValueAt(IFormulaValues* values, int index, double* out, bool bMissingAsNumber) {
  switch (values->GetType(index)) {
    case vtInt: *out = static_cast<double>(values->GetInt(index)); return true;
    case vtDouble: *out = values->GetDouble(index); return true;
    case vtMissing:
      if (!bMissingAsNumber) return false;
      *out = MISSING_NUMBER;
      return true;
    default: return false;
  }
}

bool GetStringValueAt(IFormulaValues* values, int index, std::u16string& out) {
  if (values->GetType(index) != vtString) return false;
  out = values->GetString(index);
  return true;
}

namespace {
void AppendIfNumber(IFormulaValues* values, int index, std::vector<double>& out, bool bMissingAsNumber) {
  double number = 0.0;
  if (GetNumericValueAt(values, index, &number, bMissingAsNumber)) out.push_back(number);
}
}  // namespace

void GetAllNumericValues(IFormulaValues* values, std::vector<double>& out, bool bMissingAsNumber) {
  const int count = values->GetCount();
  if (auto* matrix = dynamic_cast<CFormulaValues*>(values)) {
    // A matrix of doubles only is appended as one block. The result equals that of the loop below,
    // which would refuse none of the values.
    if (const double* doubles = matrix->GetDoublesIfAllDoubles()) {
      out.insert(out.end(), doubles, doubles + count);
      return;
    }
  }
  out.reserve(out.size() + static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) AppendIfNumber(values, i, out, bMissingAsNumber);
}

void GetNumericValuesAtRow(IFormulaValues* values, int row, std::vector<double>& out, bool bMissingAsNumber) {
  if (row < 0 || row >= values->GetRows()) return;
  const int cols = values->GetCols();
  // Row 1 of a matrix with 3 columns is read at indices 3, 4 and 5.
  for (int j = 0; j < cols; ++j) AppendIfNumber(values, row * cols + j, out, bMissingAsNumber);
}

void GetNumericValuesAtCol(IFormulaValues* values, int col, std::vector<double>& out, bool bMissingAsNumber) {
  const int cols = values->GetCols();
  if (col < 0 || col >= cols) return;
  const int rows = values->GetRows();
  // Column 1 of a 2 x 3 matrix is read at indices 1 and 4.
  for (int i = 0; i < rows; ++i) AppendIfNumber(values, i * cols + col, out, bMissingAsNumber);
}
