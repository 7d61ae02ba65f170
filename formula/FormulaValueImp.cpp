/*
 * Stores a matrix in one of two forms: plain doubles in m_doubles while m_allDoubles holds, or
 * separately allocated FORMULA_VALUE blocks in m_vpValues. The first value of another type moves
 * everything to the second form, and Clear is the way back. The shape is kept apart from the
 * values and is compared with their count when it is read, not when it is set. Matrices and values
 * take their memory from recycled blocks. The two free functions at the end carry single values in
 * and out through the interface.
 */
#include "formula/FormulaValueImp.h"

#include <algorithm>

#include "formula/RecycledBlocks.h"
#include "groundwork/DebugHelper.h"

namespace {
using MatrixBlocks = RecycledBlocks<sizeof(CFormulaValues)>;
using ValueBlocks = RecycledBlocks<sizeof(FORMULA_VALUE)>;
}  // namespace

CFormulaValues::CFormulaValues() = default;

// The recycled blocks have exactly the size of this class, so an object of another size goes to
// the global heap. The delete below must make the same test, or a block would return to the wrong
// allocator.
void* CFormulaValues::operator new(std::size_t size) {
  return size == sizeof(CFormulaValues) ? MatrixBlocks::Take() : ::operator new(size);
}

void CFormulaValues::operator delete(void* block, std::size_t size) noexcept {
  if (size == sizeof(CFormulaValues))
    MatrixBlocks::Give(block);
  else
    ::operator delete(block);
}

void CFormulaValues::ValueDelete::operator()(FORMULA_VALUE* value) const noexcept {
  // The value was built by placement new, so its destructor has to run by hand before the block is
  // handed back.
  value->~FORMULA_VALUE();
  ValueBlocks::Give(value);
}

CFormulaValues::ValuePtr CFormulaValues::MakeValue() {
  void* block = ValueBlocks::Take();
  return ValuePtr(new (block) FORMULA_VALUE());
}

CFormulaValues::ValuePtr CFormulaValues::MakeValue(const FORMULA_VALUE& copy) {
  void* block = ValueBlocks::Take();
  try {
    return ValuePtr(new (block) FORMULA_VALUE(copy));
  } catch (...) {
    // No ValuePtr owns the block yet when copying the texts throws, so it would leak without this.
    ValueBlocks::Give(block);
    throw;
  }
}

CFormulaValues::~CFormulaValues() = default;

void CFormulaValues::AddRef() { ++m_iRefCount; }

void CFormulaValues::Release() {
  // The last reference deletes the object without counting down to 0; nothing may touch a member
  // afterwards.
  if (m_iRefCount == 1) {
    delete this;
    return;
  }
  --m_iRefCount;
}

int CFormulaValues::GetCount() { return static_cast<int>(Count()); }

// While m_allDoubles holds, m_vpValues is empty and this gives null for every index. That is why
// GetInt, GetString and the missing-value getters need no test of the form, unlike GetType and
// GetDouble.
const FORMULA_VALUE* CFormulaValues::At(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= m_vpValues.size()) return nullptr;
  return m_vpValues[static_cast<std::size_t>(index)].get();
}

void CFormulaValues::LeaveDoubles() {
  if (!m_allDoubles) return;
  // Carries over the room reserved for the shape, plus at least one slot for a value about to be
  // pushed: two doubles with capacity 2 give a reservation of 3.
  m_vpValues.reserve(std::max(m_doubles.capacity(), m_doubles.size() + 1));
  for (double number : m_doubles) {
    auto value = MakeValue();
    value->type = vtDouble;
    value->doubleValue = number;
    m_vpValues.push_back(std::move(value));
  }
  m_doubles.clear();
  m_doubles.shrink_to_fit();
  m_allDoubles = false;
}

// The reference stays valid while the vector grows, because the vector moves pointers and not the
// values themselves.
FORMULA_VALUE& CFormulaValues::Push(EFormulaValueType type) {
  LeaveDoubles();
  auto value = MakeValue();
  value->type = type;
  m_vpValues.push_back(std::move(value));
  return *m_vpValues.back();
}

// Adds values without touching the shape, which the caller has to set to match.
void CFormulaValues::Append(IFormulaValues* other) {
  if (other == nullptr) return;
  auto* doubles = other == this ? this : dynamic_cast<CFormulaValues*>(other);
  if (m_allDoubles && doubles && doubles->m_allDoubles) {
    // Copied by index: appending to itself must not read past the values it had.
    const std::size_t count = doubles->m_doubles.size();
    m_doubles.reserve(m_doubles.size() + count);
    for (std::size_t i = 0; i < count; ++i) m_doubles.push_back(doubles->m_doubles[i]);
    return;
  }
  if (other == this) {
    // Copy first: appending to itself must not read the values it is adding.
    LeaveDoubles();
    const std::size_t count = m_vpValues.size();
    for (std::size_t i = 0; i < count; ++i) m_vpValues.push_back(MakeValue(*m_vpValues[i]));
    return;
  }
  const int count = other->GetCount();
  if (m_allDoubles)
    m_doubles.reserve(m_doubles.size() + static_cast<std::size_t>(count));
  else
    m_vpValues.reserve(m_vpValues.size() + static_cast<std::size_t>(count));
  // Doubles go through AddDouble to keep the compact form as long as possible. Appending 2.0 and
  // the integer 3 to a matrix holding 1.0 first extends m_doubles to two entries; the push of 3
  // then converts both and adds the third.
  for (int i = 0; i < count; ++i) {
    switch (other->GetType(i)) {
      case vtInt: Push(vtInt).intValue = other->GetInt(i); break;
      case vtDouble: AddDouble(other->GetDouble(i)); break;
      case vtString: Push(vtString).text = other->GetString(i); break;
      case vtMissing: {
        FORMULA_VALUE& value = Push(vtMissing);
        value.missingMessage = other->GetMissingMessage(i);
        value.missingCode = other->GetMissingCode(i);
        break;
      }
      // A value without content still takes a place, so that the later ones keep their positions.
      default: Push(vtNone); break;
    }
  }
}

void CFormulaValues::SetMissingAt(unsigned index, const char16_t* message, int code) {
  // The index is unsigned, so a negative number passed in becomes a huge one and is ignored here.
  if (index >= Count()) return;
  LeaveDoubles();
  auto value = MakeValue();
  value->type = vtMissing;
  value->missingMessage = message;
  value->missingCode = code;
  // The old value dies at this point, after `message` has been copied, so the message may point
  // into the value being replaced.
  m_vpValues[index] = std::move(value);
}

void CFormulaValues::AddDouble(double value) {
  if (m_allDoubles)
    m_doubles.emplace_back(value);
  else
    Push(vtDouble).doubleValue = value;
}
void CFormulaValues::AddInt(int value) { Push(vtInt).intValue = value; }
void CFormulaValues::AddString(const char16_t* text) { Push(vtString).text = text; }

void CFormulaValues::AddMissing(const char16_t* message, int code) {
  FORMULA_VALUE& value = Push(vtMissing);
  value.missingMessage = message;
  value.missingCode = code;
}

// An index out of range reads as vtNone, the same as a stored value without content.
EFormulaValueType CFormulaValues::GetType(int index) {
  if (m_allDoubles) return index >= 0 && static_cast<std::size_t>(index) < m_doubles.size() ? vtDouble : vtNone;
  const FORMULA_VALUE* value = At(index);
  return value ? value->type : vtNone;
}

// Getters do not convert: a stored 2.5 read through GetInt gives 0, so ask GetType first.
int CFormulaValues::GetInt(int index) {
  const FORMULA_VALUE* value = At(index);
  return value && value->type == vtInt ? value->intValue : 0;
}

double CFormulaValues::GetDouble(int index) {
  if (m_allDoubles)
    return index >= 0 && static_cast<std::size_t>(index) < m_doubles.size() ? m_doubles[static_cast<std::size_t>(index)]
                                                                            : 0.0;
  const FORMULA_VALUE* value = At(index);
  return value && value->type == vtDouble ? value->doubleValue : 0.0;
}

// The pointer leads into the stored value and ends with it, for instance at Clear or when
// SetMissingAt replaces the value.
const char16_t* CFormulaValues::GetString(int index) {
  const FORMULA_VALUE* value = At(index);
  return value && value->type == vtString ? value->text.c_str() : nullptr;
}

void CFormulaValues::Clear() {
  m_doubles.clear();
  m_vpValues.clear();
  m_allDoubles = true;
  m_iNumOfRows = 1;
  m_iNumOfCols = 1;
}

const char16_t* CFormulaValues::GetMissingMessage(int index) {
  const FORMULA_VALUE* value = At(index);
  return value && value->type == vtMissing ? value->missingMessage.c_str() : nullptr;
}

int CFormulaValues::GetMissingCode(int index) {
  const FORMULA_VALUE* value = At(index);
  return value && value->type == vtMissing ? value->missingCode : 0;
}

void CFormulaValues::CheckShape() const {
  // A 1 x 1 shape is exempt, so an empty matrix or a plain list with no shape set passes. A 2 x 3
  // shape with 5 values is reported.
  if (m_iNumOfRows > 1 || m_iNumOfCols > 1) {
    // The message names the check as the matrix has always reported it.
    if (m_iNumOfRows * m_iNumOfCols != (int)Count() &&
        DebugHlpr_MASSERT("m_iNumOfRows * m_iNumOfCols == (int)m_vpValues.size()", __FILE__, __LINE__) == IDCANCEL)
      platform::DebugBreak();
  }
}

int CFormulaValues::GetRows() {
  CheckShape();
  return m_iNumOfRows;
}

int CFormulaValues::GetCols() {
  CheckShape();
  return m_iNumOfCols;
}

void CFormulaValues::ReserveShape() {
  // Widened before multiplying: 100000 x 100000 does not fit in an int.
  const long long wanted = static_cast<long long>(m_iNumOfRows) * m_iNumOfCols;
  if (m_allDoubles) {
    if (wanted > static_cast<long long>(m_doubles.capacity())) m_doubles.reserve(static_cast<std::size_t>(wanted));
  } else if (wanted > static_cast<long long>(m_vpValues.capacity())) {
    m_vpValues.reserve(static_cast<std::size_t>(wanted));
  }
}

// Storage always holds room for the shape, so an unchanged count needs no reservation.
void CFormulaValues::SetRows(int rows) {
  // Zero and negative sizes are ignored and leave the earlier shape in force.
  if (rows <= 0 || rows == m_iNumOfRows) return;
  m_iNumOfRows = rows;
  ReserveShape();
}

void CFormulaValues::SetCols(int cols) {
  if (cols <= 0 || cols == m_iNumOfCols) return;
  m_iNumOfCols = cols;
  ReserveShape();
}

// Writes the type and the fields that belong to it; the others keep what `value` held before, so a
// reused `value` must be read by its type.
void GetFormulaValue(IFormulaValues* values, int index, FORMULA_VALUE& value) {
  value.type = values->GetType(index);
  switch (value.type) {
    case vtInt: value.intValue = values->GetInt(index); break;
    case vtDouble: value.doubleValue = values->GetDouble(index); break;
    case vtString: value.text = values->GetString(index); break;
    case vtMissing:
      value.missingMessage = values->GetMissingMessage(index);
      value.missingCode = values->GetMissingCode(index);
      break;
    default: break;
  }
}

void AddFormulaValue(IFormulaValues* values, const FORMULA_VALUE& value) {
  switch (value.type) {
    case vtInt: values->AddInt(value.intValue); break;
    case vtDouble: values->AddDouble(value.doubleValue); break;
    case vtString: values->AddString(value.text.c_str()); break;
    case vtMissing: values->AddMissing(value.missingMessage.c_str(), value.missingCode); break;
    // Unlike Append, this adds nothing for vtNone, so the count does not grow and later values
    // move up one place.
    default: break;
  }
}
