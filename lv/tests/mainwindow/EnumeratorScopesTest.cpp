// The toolbar kinds and the project tree's node types live in namespaces of their own, so
// that a file can include them beside the formula values and the diagram's node shapes,
// which have enumerators of the same names.
#include <gtest/gtest.h>

#include "formula/FormulaValues.h"
#include "lv/diagram/FlowNode.h"
#include "lv/projecttree/ProjectMgr.h"
#include "servicehub/ViewService.h"

namespace {

TEST(EnumeratorScopes, TheSameNamesStandApartAndKeepTheirValues) {
  static_assert(EViewToolbarType::vtNone == 0 && EViewToolbarType::vtFormatting == 8);
  static_assert(vtNone == 0 && vtMissing == 4);  // the formula values
  static_assert(ENodeType::ntNone == 0 && ENodeType::ntCustomGrid == 18);
  static_assert(ntNone == 0 && ntDiamond == 8);  // the diagram's node shapes
  const int stored = ENodeType::ntTool;          // node data keeps the type as an int
  EXPECT_EQ(stored, 10);
}

}  // namespace
