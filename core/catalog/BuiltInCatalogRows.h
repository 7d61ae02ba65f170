#pragma once
// Short names for the columns of the built-in catalog items' property tables, so that each
// table row reads as one line.

#include "core/catalog/CatalogProperty.h"

namespace builtin_rows {

constexpr int S = DATAFORMAT_STRING;
constexpr int I = DATAFORMAT_INT;
constexpr int F = DATAFORMAT_FLOAT;
constexpr int D = DATAFORMAT_DATE;
constexpr int kSingle = CONTROLTYPE_SINGLE;
constexpr int kList = CONTROLTYPE_LIST;
constexpr int kDate = CONTROLTYPE_DATE;
constexpr int kMemo = CONTROLTYPE_MEMO;
constexpr int kFormula = CONTROLTYPE_FORMULA;
constexpr char16_t kRO[] = u"1";  // read-only

}  // namespace builtin_rows
