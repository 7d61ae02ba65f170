#include "formula/ValueIndexer.h"

CValueIndexer::CValueIndexer(const std::vector<IFormulaValues*>& arguments) {
  m_vShapes.reserve(arguments.size());
  for (IFormulaValues* argument : arguments) {
    const int32_t rows = argument->GetRows();
    const int32_t cols = argument->GetCols();
    if ((m_iRows > 1 && rows > 1 && rows != m_iRows) || (m_iCols > 1 && cols > 1 && cols != m_iCols)) {
      m_bValid = false;
      m_iCount = m_iRows * m_iCols;
      return;
    }
    if (rows > 1) m_iRows = rows;
    if (cols > 1) m_iCols = cols;
    m_vShapes.emplace_back(rows, cols);
  }
  m_iCount = m_iRows * m_iCols;
}

int32_t CValueIndexer::GetIndex(int argument, int position) const {
  const auto [rows, cols] = m_vShapes[static_cast<std::size_t>(argument)];
  if (rows <= 1 && cols <= 1) return 0;
  if (rows > 1 && cols > 1) return position;
  if (rows <= 1) return position % m_iCols;
  return position / m_iCols;
}
