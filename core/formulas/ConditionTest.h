#pragma once
// Which conditional format of a form control applies to one of its cells.

#include <string>
#include <vector>

class CFormDocument;
class CFormFieldIndex;
class IFormulaValues;

// The number (from 0) of the first condition that holds in the cell, or -1. A condition
// holds in a cell when its value there is a number other than 0; one that gives no value
// there (a missing value, a text) does not hold, and the later ones are still asked. The
// first call for a control evaluates every condition once over all the control's cells,
// with the control as the formula's output, and stores the answers (one number per cell,
// row by row) into `values`, which the caller releases; later calls for other cells pass
// those values back and may pass no conditions. The cell is column + row * max(columns, 1).
// With an index of the form's data XML (borrowed, made after its last change of fields)
// the conditions find their fields there instead of searching the data XML.
int TestCondition(const char16_t* controlName, const std::vector<std::u16string>* conditions, CFormDocument* form,
                  IFormulaValues** values, int row, int column, int columnCount,
                  const CFormFieldIndex* index = nullptr);
