#pragma once
// The values that formulas produce: a reference-counted matrix of typed values. A value is
// a number (integer or double), a text, a missing value (a failure marker with a message
// and a code), or nothing. Values are stored row by row; value k of a matrix with c
// columns stands in row k / c, column k % c. A matrix whose rows and columns are both 1 is
// a plain list and may hold any number of values; otherwise it holds rows * columns.

#include <cstdint>
#include <string>

enum EFormulaValueType : int32_t {
  vtNone = 0,     // no value (also what an index outside the matrix reads as)
  vtInt = 1,      // 32-bit signed integer
  vtDouble = 2,   // IEEE double
  vtString = 3,   // UTF-16 text
  vtMissing = 4,  // missing value: message and code
};

// Where values travel as plain doubles, these stand for a missing element and for an
// element whose computation overflowed. Compare with IsDoubleEqual.
constexpr double MISSING_NUMBER = 1.23456e30;
constexpr double OVERFLOW_NUMBER = 9.87654e30;

// One value. Only the field that belongs to the type is meaningful.
struct FORMULA_VALUE {
  EFormulaValueType type = vtNone;
  int32_t intValue = 0;
  double doubleValue = 0.0;
  std::u16string text;
  std::u16string missingMessage;
  int32_t missingCode = 0;
};

// A matrix of values. A new one holds one reference, which its receiver gives up with
// Release. Texts returned by GetString and GetMissingMessage belong to the matrix and stay
// valid until that value is replaced, the matrix is cleared, or it is destroyed.
class IFormulaValues {
 public:
  virtual void AddRef() = 0;
  virtual void Release() = 0;
  virtual int GetCount() = 0;
  // Appends a copy of every value of `other`, in order; the shape stays as it was.
  virtual void Append(IFormulaValues* other) = 0;
  // Replaces the value at `index` by a missing value; nothing when index is not below the count.
  virtual void SetMissingAt(unsigned index, const char16_t* message, int code) = 0;
  virtual void AddDouble(double value) = 0;
  virtual void AddInt(int value) = 0;
  virtual void AddString(const char16_t* text) = 0;
  virtual void AddMissing(const char16_t* message, int code) = 0;
  // vtNone for an index outside the matrix.
  virtual EFormulaValueType GetType(int index) = 0;
  // The content of a value of that type; 0, 0.0 or null otherwise (an integer value is not
  // widened by GetDouble).
  virtual int GetInt(int index) = 0;
  virtual double GetDouble(int index) = 0;
  virtual const char16_t* GetString(int index) = 0;
  // Deletes every value; the shape becomes 1 x 1.
  virtual void Clear() = 0;
  virtual const char16_t* GetMissingMessage(int index) = 0;
  virtual int GetMissingCode(int index) = 0;
  virtual int GetRows() = 0;
  virtual int GetCols() = 0;
  // A count not above 0 is ignored.
  virtual void SetRows(int rows) = 0;
  virtual void SetCols(int cols) = 0;

 protected:
  virtual ~IFormulaValues() = default;
};
