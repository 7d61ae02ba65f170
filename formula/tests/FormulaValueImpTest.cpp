#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "formula/FormulaErrorContext.h"
#include "formula/ValueIndexer.h"
#include "formula/ValueReaders.h"
#include "formula/builtins/ArgumentAdapters.h"
#include "formula/tests/FormulaTestSupport.h"

using namespace formulatest;

namespace {

TEST(FormulaValues, NewMatrixAndTypedReads) {
  Held held;
  CFormulaValues* values = held(new CFormulaValues);
  EXPECT_EQ(Show(values), "1x1:");
  EXPECT_EQ(values->GetType(0), vtNone);
  values->AddInt(5);
  values->AddString(u"abc");
  values->AddMissing(u"M", 216);
  EXPECT_EQ(values->GetInt(0), 5);
  EXPECT_EQ(values->GetDouble(0), 0.0);  // an integer is not widened
  EXPECT_EQ(values->GetMissingMessage(1), nullptr);
  EXPECT_EQ(values->GetString(2), nullptr);
  EXPECT_EQ(values->GetMissingCode(1), 0);
  EXPECT_EQ(values->GetType(-1), vtNone);
  EXPECT_EQ(values->GetType(3), vtNone);
  EXPECT_EQ(Show(values), "1x1: 5 'abc' #216:M");  // appended without a shape: stays 1 x 1
}

TEST(FormulaValues, Shape) {
  Held held;
  CFormulaValues* values = held(Make({1.0, 2.0, 3.0, 4.0, 5.0, 6.0}, 2, 3));
  EXPECT_EQ(values->GetDouble(1 * 3 + 1), 5.0);  // value 4 stands in row 1, column 1
  values->SetRows(0);
  values->SetRows(-2);
  EXPECT_EQ(values->GetRows(), 2);

  CFormulaValues* copy = held(new CFormulaValues);
  copy->Append(values);
  EXPECT_EQ(Show(copy), "1x1: 1 2 3 4 5 6");

  copy->SetMissingAt(6, u"x", 1);
  copy->SetMissingAt(0, u"x", 1);
  EXPECT_EQ(Show(copy), "1x1: #1:x 2 3 4 5 6");

  values->Clear();
  EXPECT_EQ(Show(values), "1x1:");
}

// Doubles are kept side by side until another type joins; every read and change gives
// what a matrix of separate values gives, before, across and after that move.
TEST(FormulaValues, DoublesThenOtherTypes) {
  Held held;
  CFormulaValues* values = held(Make({1.5, 2.5}));
  ASSERT_NE(values->GetDoublesIfAllDoubles(), nullptr);
  EXPECT_EQ(GetCommonValueType(values), vtDouble);
  values->Append(values);
  EXPECT_EQ(Show(values), "1x1: 1.5 2.5 1.5 2.5");
  EXPECT_EQ(values->GetType(4), vtNone);
  EXPECT_EQ(values->GetDouble(4), 0.0);
  EXPECT_EQ(values->GetString(0), nullptr);

  values->SetMissingAt(1, u"gone", 7);
  EXPECT_EQ(values->GetDoublesIfAllDoubles(), nullptr);
  values->AddDouble(3.5);
  values->AddInt(4);
  EXPECT_EQ(Show(values), "1x1: 1.5 #7:gone 1.5 2.5 3.5 4");
  EXPECT_EQ(GetCommonValueType(values), vtNone);
  std::vector<double> numbers;
  GetAllNumericValues(values, numbers, /*bMissingAsNumber=*/false);
  EXPECT_EQ(numbers, (std::vector<double>{1.5, 1.5, 2.5, 3.5, 4.0}));

  // Appending mixed values to doubles, and doubles to mixed ones.
  CFormulaValues* doubles = held(Make({0.5}));
  doubles->Append(values);
  EXPECT_EQ(Show(doubles), "1x1: 0.5 1.5 #7:gone 1.5 2.5 3.5 4");
  CFormulaValues* more = held(Make({8.0, 9.0}));
  values->Append(more);
  EXPECT_EQ(values->GetCount(), 8);
  EXPECT_EQ(values->GetDouble(7), 9.0);

  // Cleared, the matrix keeps doubles side by side again.
  values->Clear();
  EXPECT_EQ(GetCommonValueType(values), vtNone);
  values->AddDouble(-1.0);
  ASSERT_NE(values->GetDoublesIfAllDoubles(), nullptr);
  numbers.clear();
  GetAllNumericValues(values, numbers, /*bMissingAsNumber=*/true);
  EXPECT_EQ(numbers, std::vector<double>{-1.0});
}

// The first values stand inside the matrix; a text handed out stays where it is while the
// matrix grows past them, and while it appends a copy of itself.
TEST(FormulaValues, TextsStayWhileTheMatrixGrows) {
  Held held;
  CFormulaValues* values = held(new CFormulaValues);
  values->AddString(u"a text longer than the inline buffer of a string");
  const char16_t* first = values->GetString(0);
  values->AddMissing(u"M", 216);
  for (int i = 0; i < 40; ++i) values->AddString(u"more");
  values->Append(values);
  EXPECT_EQ(values->GetString(0), first);
  EXPECT_EQ(std::u16string(first), u"a text longer than the inline buffer of a string");
  ASSERT_EQ(values->GetCount(), 84);
  EXPECT_EQ(values->GetMissingCode(43), 216);
  EXPECT_EQ(std::u16string(values->GetString(83)), u"more");
}

// Matrices may be made on one thread and released on another, also after the thread that
// made them has ended; a matrix made from a released one's memory starts empty.
TEST(FormulaValues, MatricesMadeAndReleasedOnDifferentThreads) {
  constexpr int kCount = 200;  // more than a thread keeps for reuse
  std::vector<IFormulaValues*> made;
  std::thread maker([&made] {
    for (int i = 0; i < kCount; ++i) {
      CFormulaValues* values = Make({1.0, 2.0, 3.0, 4.0, 5.0, 6.0}, 2, 3);
      values->SetMissingAt(static_cast<unsigned>(i % 6), u"gone", i);
      made.push_back(values);
    }
  });
  maker.join();
  for (int i = 0; i < kCount; ++i) {
    EXPECT_EQ(made[static_cast<std::size_t>(i)]->GetMissingCode(i % 6), i);
    made[static_cast<std::size_t>(i)]->Release();
  }
  Held held;
  CFormulaValues* fresh = held(new CFormulaValues);
  EXPECT_EQ(Show(fresh), "1x1:");
  IFormulaValues* handed = Make({u"t", 2.0}, 1, 2);
  std::thread releaser([handed] {
    EXPECT_EQ(handed->GetCount(), 2);
    handed->Release();
  });
  releaser.join();
}

TEST(FormulaValues, BrokenShapeIsReported) {
  Held held;
  CFormulaValues* values = held(Make({1.0, 2.0, 3.0}, 2, 2));
  lvtest::ScopedMessageBoxAnswer answer(IDNO);
  EXPECT_EQ(values->GetRows(), 2);
  ASSERT_EQ(answer.shown().size(), 1u);
  EXPECT_NE(lvtest::Utf8(answer.shown()[0].text).find("m_iNumOfRows * m_iNumOfCols == (int)m_vpValues.size()"),
            std::string::npos);
}

TEST(FormulaValues, ReferenceCount) {
  struct Counted : CFormulaValues {
    explicit Counted(bool* gone) : m_gone(gone) {}
    ~Counted() override { *m_gone = true; }
    bool* m_gone;
  };
  bool gone = false;
  IFormulaValues* values = new Counted(&gone);
  values->AddRef();
  values->AddRef();
  values->Release();
  values->Release();
  EXPECT_FALSE(gone);
  values->Release();
  EXPECT_TRUE(gone);
}

TEST(FormulaValues, SingleValueMoves) {
  Held held;
  CFormulaValues* source = held(Make({7, u"t", Value::Missing(u"m", 9)}));
  CFormulaValues* target = held(new CFormulaValues);
  for (int i = 0; i < 4; ++i) {
    FORMULA_VALUE value;
    GetFormulaValue(source, i, value);
    AddFormulaValue(target, value);  // the vtNone past the end appends nothing
  }
  EXPECT_EQ(Show(target), "1x1: 7 't' #9:m");
}

TEST(ValueIndexer, CombinesShapes) {
  Held held;
  CFormulaValues* row = held(Make({1.0, 2.0, 3.0}, 1, 3));
  CFormulaValues* col = held(Make({1.0, 2.0}, 2, 1));
  const CValueIndexer indexer({row, col});
  EXPECT_TRUE(indexer.m_bValid);
  EXPECT_EQ(indexer.m_iRows, 2);
  EXPECT_EQ(indexer.m_iCols, 3);
  EXPECT_EQ(indexer.GetIndex(0, 4), 1);
  EXPECT_EQ(indexer.GetIndex(1, 4), 1);

  const CValueIndexer mismatch({held(Make({1, 2, 3, 4, 5, 6}, 2, 3)), held(Make({1, 2, 3, 4, 5, 6, 7, 8, 9}, 3, 3))});
  EXPECT_FALSE(mismatch.m_bValid);
  EXPECT_EQ(mismatch.m_iCount, 6);

  // A plain list counts as a single value.
  const CValueIndexer list({held(Make({1, 2, 3, 4, 5})), held(Make({1, 2, 3, 4}, 2, 2))});
  for (int k = 0; k < 4; ++k) EXPECT_EQ(list.GetIndex(0, k), 0);

  // A row and a column whose combination would number more positions than an int holds.
  std::vector<Value> many(46341, Value(1.0));
  const CValueIndexer tooMany({held(Make(many, 1, 46341)), held(Make(many, 46341, 1))});
  EXPECT_FALSE(tooMany.m_bValid);
  EXPECT_EQ(tooMany.m_iCount, 46341);
}

TEST(ValueReaders, NumbersAndTexts) {
  Held held;
  CFormulaValues* values = held(Make({1, u"12", Value::Missing(u"m", 3), 2.5}));
  double number = -1;
  EXPECT_FALSE(GetNumericValueAt(values, 2, &number, false));
  EXPECT_TRUE(GetNumericValueAt(values, 2, &number, true));
  EXPECT_EQ(number, MISSING_NUMBER);
  number = -1;
  EXPECT_FALSE(GetNumericValueAt(values, 1, &number, true));  // texts are never numbers
  EXPECT_EQ(number, -1);

  std::vector<double> all;
  GetAllNumericValues(values, all, /*bMissingAsNumber=*/false);
  EXPECT_EQ(all, (std::vector<double>{1.0, 2.5}));
  all.clear();
  GetAllNumericValues(values, all, /*bMissingAsNumber=*/true);
  EXPECT_EQ(all, (std::vector<double>{1.0, MISSING_NUMBER, 2.5}));

  std::u16string text = u"kept";
  EXPECT_FALSE(GetStringValueAt(values, 0, text));
  EXPECT_EQ(text, u"kept");
  EXPECT_TRUE(GetStringValueAt(values, 1, text));
  EXPECT_EQ(text, u"12");

  CFormulaValues* matrix = held(Make({1, 2, 3, 4, 5, 6}, 2, 3));
  std::vector<double> row{9}, col;
  GetNumericValuesAtRow(matrix, 1, row, /*bMissingAsNumber=*/false);
  EXPECT_EQ(row, (std::vector<double>{9, 4, 5, 6}));
  GetNumericValuesAtCol(matrix, 2, col, /*bMissingAsNumber=*/false);
  EXPECT_EQ(col, (std::vector<double>{3, 6}));
  std::vector<double> none;
  GetNumericValuesAtRow(matrix, 2, none, /*bMissingAsNumber=*/false);
  GetNumericValuesAtRow(matrix, -1, none, /*bMissingAsNumber=*/false);
  GetNumericValuesAtCol(matrix, 3, none, /*bMissingAsNumber=*/false);
  EXPECT_TRUE(none.empty());
}

TEST(FormulaErrorContext, MissingValueHelpers) {
  Held held;
  CFormulaValues* source = held(Make({u"text", Value::Missing(u"M", 0), Value::Missing(u"X", 216)}));
  CFormulaValues* result = held(new CFormulaValues);
  SetCurrentOperation(u"'+'");
  AddNotNumeric(source, 0, result, 201);
  AddNotNumeric(source, 1, result, 201);
  AddNotNumeric(source, 2, result, 201);
  CopyMissing(source, 1, result);
  CopyMissing(source, 2, result);
  EXPECT_EQ(Show(result), "1x1: #201:'+' #211:'+' #216:X #211:M #216:X");

  SetCurrentOperation(GetCurrentOperation() + 1);  // a text inside the current one
  EXPECT_EQ(std::u16string(GetCurrentOperation()), u"+'");
  SetFunctionErrorCode(1234);
  EXPECT_EQ(GetFunctionErrorCode(), 1234);
}

}  // namespace

#include "formula/FormulaDebugString.h"

namespace {

TEST(FormulaDebugString, Lines) {
  Held held;
  EXPECT_EQ(CreateDebugString(nullptr), u"");
  EXPECT_EQ(CreateDebugString(held(new CFormulaValues)), u"Count: 0,  Row: 1,  Col: 1\r\n\r\n");
  EXPECT_EQ(CreateDebugString(held(Make({7, Value::Missing(u"X", 216)}, 1, 2))),
            u"Count: 2,  Row: 1,  Col: 2\r\n\r\nvtInt    : 7\r\nvtMissing: 216, X\r\n");
  EXPECT_EQ(CreateDebugString(held(Make({2.5, u"text"}))),
            u"Count: 2,  Row: 1,  Col: 1\r\n\r\nvtDouble : 2.5\r\nvtString : text\r\n");
  // A vtNone value, as a matrix that reports one carries it.
  struct WithNone : CFormulaValues {
    EFormulaValueType GetType(int index) override { return index == 0 ? vtNone : CFormulaValues::GetType(index); }
  };
  CFormulaValues* withNone = held(new WithNone);
  withNone->AddInt(1);
  EXPECT_EQ(CreateDebugString(withNone), u"Count: 1,  Row: 1,  Col: 1\r\n\r\nvtNone   :\r\n");
}

}  // namespace
