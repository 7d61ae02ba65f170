#pragma once
// Walking several argument matrices in step for an element-by-element operation. Two
// shapes combine when, in each dimension, the sizes are equal or one of them is 1; the
// result takes the larger size. A single value serves every position, a single row every
// row, a single column every column. A plain list (1 x 1 with several values) counts as a
// single value.

#include <cstdint>
#include <utility>
#include <vector>

#include "formula/FormulaValues.h"

class CValueIndexer {
 public:
  explicit CValueIndexer(const std::vector<IFormulaValues*>& arguments);

  // The index into argument `argument` for position `position` of the combined result.
  int32_t GetIndex(int argument, int position) const;

  bool m_bValid = true;  // all arguments could be combined
  int32_t m_iCount = 1;  // positions of the combined result: rows * columns
  int32_t m_iRows = 1;
  int32_t m_iCols = 1;
  std::vector<std::pair<int32_t, int32_t>> m_vShapes;  // (rows, columns) per argument
};
