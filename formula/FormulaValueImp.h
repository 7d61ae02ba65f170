#pragma once
// The one implementation of IFormulaValues, and the moves of single values between a
// matrix and a FORMULA_VALUE.

#include <boost/container/small_vector.hpp>
#include <memory>
#include <typeinfo>

#include "formula/FormulaValues.h"

class CFormulaValues : public IFormulaValues {
 public:
  // One reference, 1 row, 1 column, no values.
  CFormulaValues();
  CFormulaValues(const CFormulaValues&) = delete;
  CFormulaValues& operator=(const CFormulaValues&) = delete;

  // Matrices are made and dropped by the thousand in an evaluation: their blocks are
  // reused on the thread (a derived class takes plain allocations).
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size) noexcept;

  void AddRef() override;
  void Release() override;
  int GetCount() override;
  void Append(IFormulaValues* other) override;
  void SetMissingAt(unsigned index, const char16_t* message, int code) override;
  void AddDouble(double value) override;
  void AddInt(int value) override;
  void AddString(const char16_t* text) override;
  void AddMissing(const char16_t* message, int code) override;
  EFormulaValueType GetType(int index) override;
  int GetInt(int index) override;
  double GetDouble(int index) override;
  const char16_t* GetString(int index) override;
  void Clear() override;
  const char16_t* GetMissingMessage(int index) override;
  int GetMissingCode(int index) override;
  // Both report a broken shape (rows * columns differing from the count while either
  // exceeds 1) through the assertion routine and return the stored count regardless.
  int GetRows() override;
  int GetCols() override;
  void SetRows(int rows) override;
  void SetCols(int cols) override;

  // The values as one array while every one of them is a double (not an integer), else
  // null; valid until the matrix next changes.
  const double* GetDoublesIfAllDoubles() const {
    return m_allDoubles && !m_doubles.empty() ? m_doubles.data() : nullptr;
  }
  // True, with the number, when the matrix is a single double and nothing else.
  bool GetSingleDouble(double& out) const {
    if (!m_allDoubles || m_doubles.size() != 1 || m_iNumOfRows > 1 || m_iNumOfCols > 1) return false;
    out = m_doubles.front();
    return true;
  }
  // True while someone besides the first owner holds a reference.
  bool IsShared() const { return m_iRefCount != 1; }

 protected:
  ~CFormulaValues() override;

 private:
  const FORMULA_VALUE* At(int index) const;
  FORMULA_VALUE& Push(EFormulaValueType type);
  // Moves the doubles into the general storage, before a value of another type joins.
  void LeaveDoubles();
  std::size_t Count() const { return m_allDoubles ? m_doubles.size() : m_vpValues.size(); }
  void CheckShape() const;
  struct ValueDelete {
    void operator()(FORMULA_VALUE* value) const noexcept;
  };
  using ValuePtr = std::unique_ptr<FORMULA_VALUE, ValueDelete>;
  static ValuePtr MakeValue();
  static ValuePtr MakeValue(const FORMULA_VALUE& copy);
  void ReserveShape();

  int32_t m_iRefCount = 1;
  // While every value is a double they are kept side by side, with no object each; the
  // first value of another type moves them into the general storage for good (until
  // Clear). There each value is allocated by itself, so that texts handed out stay where
  // they are while the matrix grows. A scalar or a short row needs no allocation of its
  // own: the first values of either storage stand inside the matrix.
  bool m_allDoubles = true;
  boost::container::small_vector<double, 4> m_doubles;
  boost::container::small_vector<ValuePtr, 2> m_vpValues;
  int32_t m_iNumOfRows = 1;
  int32_t m_iNumOfCols = 1;
};

// True, with the number, when `values` is a CFormulaValues itself (not a derived class)
// holding a single double and nothing else.
inline bool GetSingleDoubleOf(IFormulaValues* values, double& out) {
  return typeid(*values) == typeid(CFormulaValues) && static_cast<const CFormulaValues*>(values)->GetSingleDouble(out);
}
// Stores the type of value `index` and the content of that type into `value`.
void GetFormulaValue(IFormulaValues* values, int index, FORMULA_VALUE& value);
// Appends `value` according to its type; a vtNone value appends nothing.
void AddFormulaValue(IFormulaValues* values, const FORMULA_VALUE& value);
