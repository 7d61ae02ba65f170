/*
 * Feeds import events to CImportLVDSummary and checks what it reports: the message for one detail,
 * the counts by item kind and result, and the display lines for one result. Make builds the detail
 * that goes either straight to the static CreateErrorDetail or through OnImportItem, which adds to
 * the state of a summary object. GetCount and GetDetails then read that state back. The two tests
 * that accumulate events create their own summary, so nothing carries over between them.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/catalog/ImportLVDSummary.h"

namespace {

using Sink = IImportLVDEventSink;
using Detail = Sink::CImportDetail;
using Lines = std::vector<std::pair<std::u16string, std::u16string>>;

// Both ids start with an underscore, the marker that messages leave out: "_abc" is expected to
// show as "abc". Tests that need another id overwrite it on the returned copy.
Detail Make(const char16_t* category, const char16_t* field = u"", int code = 0) {
  Detail detail;
  detail.CategoryId = u"_abc";
  detail.CategoryName = category;
  detail.FieldId = u"_fld";
  detail.FieldName = field;
  detail.DetailCode = code;
  return detail;
}

TEST(ImportLVDSummaryTest, MessagesByDetailCode) {
  const std::vector<std::pair<int, std::u16string>> cases = {
      {0, u""},
      {1, u"The category id (abc) for this category already exists in the project."},
      {2, u"The field id (fld) for this field already exists under \u2018Cat\u2019."},
      {3, u"This category already exists in the project, but with a different category id."},
      {4, u"This field already exists under \u2018Cat\u2019, but with a different field id."},
      {5, u"This category already exists in the project, but with a different type."},
      {6, u"This field already exists under 'Cat', but with a different property."},
      {7, u""},
  };
  for (const auto& [code, message] : cases) {
    SCOPED_TRACE(code);
    EXPECT_EQ(CImportLVDSummary::CreateErrorDetail(Make(u"Cat", u"F", code)), message);
  }
  // An empty id shows empty instead of failing.
  Detail bare = Make(u"Cat", u"F", 1);
  bare.CategoryId = u"";
  EXPECT_EQ(CImportLVDSummary::CreateErrorDetail(bare),
            u"The category id () for this category already exists in the project.");
  bare.FieldId = u"";
  bare.DetailCode = 2;
  EXPECT_EQ(CImportLVDSummary::CreateErrorDetail(bare),
            u"The field id () for this field already exists under \u2018Cat\u2019.");
  // The id of a built-in field has no marker to drop.
  bare.FieldId = u"name";
  // Dropping the first character unconditionally would turn this id into "ame", so the marker has
  // to be checked before it is removed.
  EXPECT_EQ(CImportLVDSummary::CreateErrorDetail(bare),
            u"The field id (name) for this field already exists under \u2018Cat\u2019.");
}

TEST(ImportLVDSummaryTest, CountsAreKeptByKindAndResult) {
  CImportLVDSummary summary;
  EXPECT_EQ(summary.GetCount(Sink::itField, Sink::irImported), 0);
  for (int i = 0; i < 3; ++i) summary.OnImportItem(Sink::itField, Sink::irImported, Make(u"Cat", u"F"));
  EXPECT_EQ(summary.GetCount(Sink::itField, Sink::irImported), 3);
  // The detail also names the category "Cat", yet a field event must not raise the category count.
  EXPECT_EQ(summary.GetCount(Sink::itCategory, Sink::irImported), 0);
  EXPECT_EQ(summary.GetCount(Sink::itField, Sink::irConflict), 0);
}

TEST(ImportLVDSummaryTest, LinesSortByCodeUnitsAndAppend) {
  CImportLVDSummary summary;
  summary.OnImportItem(Sink::itCategory, Sink::irConflict, Make(u"alpha", u"", 5));
  summary.OnImportItem(Sink::itCategory, Sink::irConflict, Make(u"Beta", u"", 3));
  summary.OnImportItem(Sink::itCategory, Sink::irConflict, Make(u"Beta", u"", 1));  // first one wins
  summary.OnImportItem(Sink::itField, Sink::irConflict, Make(u"alpha", u"Z", 0));
  summary.OnImportItem(Sink::itField, Sink::irConflict, Make(u"alpha", u"A", 0));
  Lines lines;
  summary.GetDetails(Sink::irConflict, lines);
  // Upper case sorts first, as 'B' is 0x42 and 'a' is 0x61, so Beta leads although alpha arrived
  // earlier. Fields are not sorted: Z stays ahead of A, in order of arrival, indented by eight
  // spaces under their category.
  const Lines expected = {
      {u"Beta", u"This category already exists in the project, but with a different category id."},
      {u"alpha", u"This category already exists in the project, but with a different type."},
      {u"        Z", u""},
      {u"        A", u""},
  };
  EXPECT_EQ(lines, expected);
  summary.GetDetails(Sink::irConflict, lines);
  // The second call adds its four lines to the four already there, so a caller that reuses a
  // vector must clear it first.
  EXPECT_EQ(lines.size(), 8u);
  Lines none;
  summary.GetDetails(Sink::irImported, none);
  EXPECT_TRUE(none.empty());
}

}  // namespace
