/*
 * Pins down the defaults, change notices, dirty flags and both storage forms of CPageSetup. A
 * table of setter pairs drives one notification test over the fields, while the other tests cover
 * update batching, observer detachment and loading. Dirty and streaming state also live in the
 * shared CRuntimeManager instance, so tests that check its dirty flag clear it first. The storage
 * tests save one object, load a second and compare the two.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/document/PageSetup.h"
#include "core/tests/ContentsXml.h"
#include "core/tests/NotifyRecorder.h"
#include "core/tests/RecordedFields.h"
#include "core/tests/RecordingStorage.h"

namespace page_setup_test {

using Recorder = CNotifyRecorder<CPageSetup>;

// One row of the notification test. setSame has to pass exactly what a new CPageSetup holds,
// otherwise the check for silence fails.
struct FieldCase {
  const char* name;
  std::function<void(CPageSetup&)> setSame;   // the default value again
  std::function<void(CPageSetup&)> setOther;  // another value
};

// The table is built on the first call and shared afterwards. Null and u"" both appear as the
// unchanged text, so setters have to treat them alike. 1080.0001 against 1080 shows that margins
// are compared without a tolerance, and values such as -5 or 1e9 have to count as changes like any
// other.
const std::vector<FieldCase>& Fields() {
  using P = CPageSetup;
  static const std::vector<FieldCase> fields = {
      {"Orientation", [](P& p) { p.SetOrientation(P::orPortrait); }, [](P& p) { p.SetOrientation(P::orLandscape); }},
      {"Scaling", [](P& p) { p.SetScaling(P::scAdjust); }, [](P& p) { p.SetScaling(P::scFit); }},
      {"AdjustSize", [](P& p) { p.SetAdjustSize(100); }, [](P& p) { p.SetAdjustSize(-5); }},
      {"FitWide", [](P& p) { p.SetFitWide(1); }, [](P& p) { p.SetFitWide(3); }},
      {"FitTall", [](P& p) { p.SetFitTall(1); }, [](P& p) { p.SetFitTall(0); }},
      {"PaperSize", [](P& p) { p.SetPaperSize(1); }, [](P& p) { p.SetPaperSize(9); }},
      {"LayoutStyle", [](P& p) { p.SetLayoutStyle(nullptr); }, [](P& p) { p.SetLayoutStyle(u"Book"); }},
      {"Centering", [](P& p) { p.SetCentering(P::cenNone); }, [](P& p) { p.SetCentering(P::cenBoth); }},
      {"LeftMargin", [](P& p) { p.SetLeftMargin(1080); }, [](P& p) { p.SetLeftMargin(1080.0001); }},
      {"RightMargin", [](P& p) { p.SetRightMargin(1080); }, [](P& p) { p.SetRightMargin(0); }},
      {"TopMargin", [](P& p) { p.SetTopMargin(1440); }, [](P& p) { p.SetTopMargin(-1); }},
      {"BottomMargin", [](P& p) { p.SetBottomMargin(1440); }, [](P& p) { p.SetBottomMargin(1e9); }},
      {"HeaderMargin", [](P& p) { p.SetHeaderMargin(720); }, [](P& p) { p.SetHeaderMargin(721); }},
      {"FooterMargin", [](P& p) { p.SetFooterMargin(720); }, [](P& p) { p.SetFooterMargin(0.5); }},
      {"Header", [](P& p) { p.SetHeader(u""); }, [](P& p) { p.SetHeader(u"&[c]Page &[Page]"); }},
      {"Footer", [](P& p) { p.SetFooter(nullptr); }, [](P& p) { p.SetFooter(u"&[r]&[Date]"); }},
      {"ColumnHeadings", [](P& p) { p.SetColumnHeadings(false); }, [](P& p) { p.SetColumnHeadings(true); }},
      {"PageMode", [](P& p) { p.SetPageMode(P::pmPoster); }, [](P& p) { p.SetPageMode(P::pmBook); }},
      {"Overlap", [](P& p) { p.SetOverlap(360); }, [](P& p) { p.SetOverlap(std::nan("")); }},
      {"SwimLanes", [](P& p) { p.SetSwimLanes(false); }, [](P& p) { p.SetSwimLanes(true); }},
      {"Phases", [](P& p) { p.SetPhases(false); }, [](P& p) { p.SetPhases(true); }},
      {"PageOrder", [](P& p) { p.SetPageOrder(P::pgoAcrossThenDown); },
       [](P& p) { p.SetPageOrder(P::pgoDownThenAcross); }},
  };
  return fields;
}

// The values here are the ones that the setSame column repeats, so a changed default has to be
// changed in both places. Texts are wrapped in std::u16string to compare characters instead of
// addresses, and an unset text has to read as empty.
TEST(PageSetupTest, NewPageSetupHoldsTheDefaults) {
  CPageSetup p;
  EXPECT_EQ(p.GetOrientation(), CPageSetup::orPortrait);
  EXPECT_EQ(p.GetScaling(), CPageSetup::scAdjust);
  EXPECT_EQ(p.GetAdjustSize(), 100);
  EXPECT_EQ(p.GetFitWide(), 1);
  EXPECT_EQ(p.GetFitTall(), 1);
  EXPECT_EQ(p.GetPaperSize(), 1);
  EXPECT_EQ(std::u16string(p.GetLayoutStyle()), u"");
  EXPECT_EQ(p.GetCentering(), CPageSetup::cenNone);
  EXPECT_EQ(p.GetLeftMargin(), 1080);
  EXPECT_EQ(p.GetRightMargin(), 1080);
  EXPECT_EQ(p.GetTopMargin(), 1440);
  EXPECT_EQ(p.GetBottomMargin(), 1440);
  EXPECT_EQ(p.GetHeaderMargin(), 720);
  EXPECT_EQ(p.GetFooterMargin(), 720);
  EXPECT_EQ(std::u16string(p.GetHeader()), u"");
  EXPECT_EQ(std::u16string(p.GetFooter()), u"");
  EXPECT_FALSE(p.GetColumnHeadings());
  EXPECT_EQ(p.GetPageMode(), CPageSetup::pmPoster);
  EXPECT_EQ(p.GetOverlap(), 360);
  EXPECT_FALSE(p.GetSwimLanes());
  EXPECT_FALSE(p.GetPhases());
  EXPECT_EQ(p.GetPageOrder(), CPageSetup::pgoAcrossThenDown);
  EXPECT_FALSE(p.IsDirty());
  EXPECT_STREQ(CPageSetup::GetClassGuidString(), "A41E905B-651E-4c2e-B26B-7F2F0544FB3C");
}

// Each row gets a fresh object and recorder and goes through three steps: the default again,
// another value, then that other value once more. Only the second step may notify, apart from the
// NaN row.
TEST(PageSetupTest, EverySetterNotifiesOnceAndMarksDirtyOnlyOnAChange) {
  for (const FieldCase& field : Fields()) {
    SCOPED_TRACE(field.name);
    // The manager outlives each round and the previous row left its flag set, so it is cleared
    // before every row.
    CRuntimeManager::Instance().SetDirty(false);
    CPageSetup p;
    Recorder recorder;
    p.Attach(&recorder);

    field.setSame(p);
    EXPECT_TRUE(recorder.notices.empty());
    EXPECT_FALSE(p.IsDirty());
    EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());

    field.setOther(p);
    // Asserted rather than expected, because the next lines read element 0, which does not exist
    // if no notice came.
    ASSERT_EQ(recorder.notices.size(), 1u);
    EXPECT_EQ(recorder.notices[0].subject, &p);
    EXPECT_EQ(recorder.notices[0].kind, 0);
    EXPECT_EQ(recorder.notices[0].data, 0);
    EXPECT_TRUE(p.IsDirty());
    EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());

    // The same value again is no change, except a NaN, which never equals.
    field.setOther(p);
    // The NaN row is recognised by its label, so renaming "Overlap" in the table breaks this line.
    // NaN differs from itself, so the setter sees a second change and the count reaches 2, while
    // the other rows stay at 1.
    EXPECT_EQ(recorder.notices.size(), std::string(field.name) == "Overlap" ? 2u : 1u);
  }
}

// On a new object the header is already empty, so null changes nothing and stays silent. Setting a
// text and then null are two real changes, hence two notices.
TEST(PageSetupTest, NullTextEmptiesAHeader) {
  CPageSetup p;
  Recorder recorder;
  p.Attach(&recorder);
  p.SetHeader(nullptr);
  EXPECT_TRUE(recorder.notices.empty());
  p.SetHeader(u"&[l]Left");
  p.SetHeader(nullptr);
  EXPECT_EQ(std::u16string(p.GetHeader()), u"");
  EXPECT_EQ(recorder.notices.size(), 2u);
}

// Four setters run inside the bracket and the recorder stays empty until EndUpdate, which sends a
// single notice of the ordinary kind 0 for all of them.
TEST(PageSetupTest, ChangesBetweenBeginAndEndUpdateNotifyOnce) {
  CPageSetup p;
  Recorder recorder;
  p.Attach(&recorder);
  p.BeginUpdate();
  p.SetOrientation(CPageSetup::orLandscape);
  p.SetLeftMargin(720);
  p.SetTopMargin(720);
  p.SetHeader(u"&[c]Title");
  EXPECT_TRUE(recorder.notices.empty());
  p.EndUpdate();
  ASSERT_EQ(recorder.notices.size(), 1u);
  EXPECT_EQ(recorder.notices[0].kind, 0);
}

// With tracking off, a change still sets the object's own flag but no longer reaches the
// manager's, which is why the two are checked separately.
TEST(PageSetupTest, UntrackedChangesMarkOnlyThePageSetup) {
  CRuntimeManager::Instance().SetDirty(false);
  CPageSetup p;
  p.SetTrackChanges(false);
  p.SetPaperSize(9);
  EXPECT_TRUE(p.IsDirty());
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
}

// The recorder is declared outside the block so that it outlives its subject. The count falling
// from 1 to 0 shows that the destructor cut the connection, and the empty list shows that it did
// so without a notice.
TEST(PageSetupTest, DestructionDetachesObserversWithoutAKindOneNotice) {
  Recorder recorder;
  {
    CPageSetup p;
    p.Attach(&recorder);
    EXPECT_EQ(recorder.GetSubjectCount(), 1u);
  }
  EXPECT_EQ(recorder.GetSubjectCount(), 0u);
  EXPECT_TRUE(recorder.notices.empty());
}

// Every value set here differs from the default, so a field that is not stored or not read shows
// up in q. The six margins also differ from each other, as do FitWide and FitTall, so swapped
// fields are noticed too.
TEST(PageSetupTest, SavedPageSetupReloadsEveryField) {
  CPageSetup p;
  p.SetOrientation(CPageSetup::orLandscape);
  p.SetScaling(CPageSetup::scFit);
  p.SetAdjustSize(55);
  p.SetFitWide(2);
  p.SetFitTall(3);
  p.SetPaperSize(9);
  p.SetLayoutStyle(u"Swim lanes \u00fc");
  p.SetCentering(CPageSetup::cenBoth);
  p.SetLeftMargin(1.5);
  p.SetRightMargin(2.25);
  p.SetTopMargin(100);
  p.SetBottomMargin(200);
  p.SetHeaderMargin(300);
  p.SetFooterMargin(400);
  p.SetHeader(u"&[l]A&[c]B&[r]C");
  p.SetFooter(u"&[c]&[Page]");
  p.SetColumnHeadings(true);
  p.SetPageMode(CPageSetup::pmBook);
  p.SetOverlap(-10);
  p.SetSwimLanes(true);
  p.SetPhases(true);
  p.SetPageOrder(CPageSetup::pgoDownThenAcross);

  CRecordingStorage storage(false);
  p.Save(&storage);
  const CRecordedNode* element = storage.Root().Child(CPageSetup::GetClassGuidString());
  ASSERT_NE(element, nullptr);
  // The vectors are compared element by element, so this fixes the order of the stored fields as
  // well as their names. Adding, dropping or moving a field in the save code makes it fail.
  const std::vector<std::string> expected = {
      // clang-format off
      "Orientation",  "Scaling",      "AdjustSize", "FitWide", "FitTall",        "PaperSize", "LayoutStyle", "Centering",
      "LeftMargin",   "RightMargin",  "TopMargin",  "BottomMargin", "HeaderMargin", "FooterMargin", "Header", "Footer",
      "ColumnHeadings", "PageMode",   "Overlap",    "SwimLanes", "Phases",         "PageOrder"};
  // clang-format on
  EXPECT_EQ(StoredNames(*element), expected);

  // Save has written to the storage, so it is rewound before Load reads the same data from the
  // start.
  storage.Rewind();
  CPageSetup q;
  Recorder recorder;
  q.Attach(&recorder);
  q.Load(&storage);
  EXPECT_TRUE(recorder.notices.empty());  // reading assigns the fields directly
  EXPECT_FALSE(q.IsDirty());
  // The identity is stored along with the fields, so the loaded object takes over the saved one's
  // ID instead of keeping its own.
  EXPECT_EQ(q.GetPersistID(), p.GetPersistID());
  EXPECT_EQ(q.GetOrientation(), CPageSetup::orLandscape);
  EXPECT_EQ(q.GetScaling(), CPageSetup::scFit);
  EXPECT_EQ(q.GetAdjustSize(), 55);
  EXPECT_EQ(q.GetFitWide(), 2);
  EXPECT_EQ(q.GetFitTall(), 3);
  EXPECT_EQ(q.GetPaperSize(), 9);
  EXPECT_EQ(std::u16string(q.GetLayoutStyle()), u"Swim lanes \u00fc");
  EXPECT_EQ(q.GetCentering(), CPageSetup::cenBoth);
  EXPECT_EQ(q.GetLeftMargin(), 1.5);
  EXPECT_EQ(q.GetRightMargin(), 2.25);
  EXPECT_EQ(q.GetTopMargin(), 100);
  EXPECT_EQ(q.GetBottomMargin(), 200);
  EXPECT_EQ(q.GetHeaderMargin(), 300);
  EXPECT_EQ(q.GetFooterMargin(), 400);
  EXPECT_EQ(std::u16string(q.GetHeader()), u"&[l]A&[c]B&[r]C");
  EXPECT_EQ(std::u16string(q.GetFooter()), u"&[c]&[Page]");
  EXPECT_TRUE(q.GetColumnHeadings());
  EXPECT_EQ(q.GetPageMode(), CPageSetup::pmBook);
  EXPECT_EQ(q.GetOverlap(), -10);
  EXPECT_TRUE(q.GetSwimLanes());
  EXPECT_TRUE(q.GetPhases());
  EXPECT_EQ(q.GetPageOrder(), CPageSetup::pgoDownThenAcross);
}

// The saved element is altered to claim version 2, which Load has to reject with an exception
// instead of reading fields it may not understand.
TEST(PageSetupTest, NewerStoredVersionStopsTheLoadAndResetsThePass) {
  CPageSetup p;
  CRecordingStorage storage(false);
  p.Save(&storage);
  storage.Root().Child(CPageSetup::GetClassGuidString())->version = 2;
  storage.Rewind();
  CPageSetup q;
  // Caught by hand because the message is checked as well as the type. FAIL ends the test if Load
  // returns normally.
  try {
    q.Load(&storage);
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "stream version error");
  }
  // The streaming state sits in the shared manager, so a load that ends by an exception has to
  // reset it too, or it would stay set for whatever runs next.
  EXPECT_FALSE(CRuntimeManager::Instance().IsStreaming());
}

TEST(PageSetupTest, ContentsXmlRoundTrip) {
  CPageSetup p;
  p.SetOrientation(CPageSetup::orLandscape);
  p.SetCentering(CPageSetup::cenBoth);
  p.SetLeftMargin(1080.0001);
  p.SetLayoutStyle(u"<Book> & \u00e9");
  p.SetHeader(u"&[l]&[Date]&[c]Title&[r]&[Page]");
  p.SetColumnHeadings(true);
  p.SetPageOrder(CPageSetup::pgoDownThenAcross);
  const std::string text = SaveToContentsXml(p);
  const std::string body = ElementBody(text, "PageSetup");
  EXPECT_NE(text.find("<PageSetup classtype=\"A41E905B-651E-4c2e-B26B-7F2F0544FB3C\""), std::string::npos) << text;
  for (const char* member :
       {"<Orientation>1</Orientation>", "<Centering>3</Centering>", "<LeftMargin>1080.0001</LeftMargin>",
        "<TopMargin>1440</TopMargin>", "<ColumnHeadings>true</ColumnHeadings>", "<PageOrder>0</PageOrder>",
        "<LayoutStyle>&lt;Book&gt; &amp; \xc3\xa9</LayoutStyle>"})
    EXPECT_NE(body.find(member), std::string::npos) << member << "\n" << text;

  CPageSetup q;
  ASSERT_TRUE(LoadFromContentsXml(q, text));
  // Exact equality: the decimal text 1080.0001 has to read back as the same double.
  EXPECT_EQ(q.GetLeftMargin(), 1080.0001);
  EXPECT_EQ(std::u16string(q.GetHeader()), u"&[l]&[Date]&[c]Title&[r]&[Page]");
  // Every field comes back: saved again, the members read the same.
  EXPECT_EQ(ElementBody(SaveToContentsXml(q), "PageSetup"), body);
}

}  // namespace page_setup_test
