#pragma once
// The logic, sequence and data-access built-ins that read their argument matrices
// themselves: ERROR, ISMISSING, NOT, ARRAYIF, SEQUENCE, GETDATA and SETDATA. Each has the
// signature of a dispatch-table runner, checks its number of arguments first (212) and
// turns every failure into a missing value whose message is the current built-in name,
// unless it passes on an argument's own missing value.

#include "formula/builtins/ArgumentAdapters.h"

// ERROR: a missing value (102) with each text of the argument as its message; 207 for a
// value that is not a text. The result keeps the argument's shape.
void BuiltinError(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost* host);
// ISMISSING: 1 for each missing value, 0 for any other; the argument's shape.
void BuiltinIsMissing(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost* host);
// NOT: 1 for a number equal to 0 or a value that is no number, 0 otherwise; the argument's shape.
void BuiltinNot(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost* host);
// ARRAYIF(values, conditions): the values whose condition is a number other than 0, as one
// column; 213 when the two hold different numbers of values.
void BuiltinArrayIf(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost* host);
// SEQUENCE(start, step): start, start + step, ... one per output target of the host (at
// least one), as one row when the host repeats per column, else as one column. 214 for an
// argument that is not one value, 200 for one that is not a number, 501 from the step that
// would overflow on; 212 for an output count beyond kMaxGeneratedCount.
void BuiltinSequence(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost* host);
// GETDATA(paths): the host's values of each path in turn, as one column; 217 without a
// host, 1200 for an empty path, 1202 for a path the host has no data for.
void BuiltinGetData(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost* host);
// SETDATA(values, path): stores the values at the path through the host (when there is
// one and the path is not empty) and gives a copy of them in their shape; 213 when the two
// arguments cannot be combined.
void BuiltinSetData(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost* host);
