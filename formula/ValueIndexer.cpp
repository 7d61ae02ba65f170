/*
 * Folds the argument shapes into one combined shape, then maps a position of it, counted row by
 * row, to an index into one argument. GetIndex needs the final column count and a stored shape for
 * its argument, so it is for use only when m_bValid is true.
 */
#include "formula/ValueIndexer.h"

#include <limits>

CValueIndexer::CValueIndexer(const std::vector<IFormulaValues*>& arguments) {
  m_vShapes.reserve(arguments.size());
  for (IFormulaValues* argument : arguments) {
    const int32_t rows = argument->GetRows();
    const int32_t cols = argument->GetCols();
    const int32_t combinedRows = rows > 1 ? rows : m_iRows;
    const int32_t combinedCols = cols > 1 ? cols : m_iCols;
    // A long row against a long column would number more positions than an int holds:
    // such shapes do not combine either.
    const bool tooMany = static_cast<int64_t>(combinedRows) * combinedCols > std::numeric_limits<int32_t>::max();
    if ((m_iRows > 1 && rows > 1 && rows != m_iRows) || (m_iCols > 1 && cols > 1 && cols != m_iCols) || tooMany) {
      m_bValid = false;
      m_iCount = m_iRows * m_iCols;
      return;
    }
    m_iRows = combinedRows;
    m_iCols = combinedCols;
    m_vShapes.emplace_back(rows, cols);
  }
  m_iCount = m_iRows * m_iCols;
}

int32_t CValueIndexer::GetIndex(int argument, int position) const {
  const auto [rows, cols] = m_vShapes[static_cast<std::size_t>(argument)];
  if (rows <= 1 && cols <= 1) return 0;
  if (rows > 1 && cols > 1) return position;
  // In a 2 x 3 result, position 4 reads a 1 x 3 argument at 4 % 3 = 1 and a 2 x 1 argument at 4 /
  // 3 = 1.
  if (rows <= 1) return position % m_iCols;
  return position / m_iCols;
}
