/*
 * Checks a slide's title, zoom and data storages, one of which holds the drawing that GetXml
 * returns. A new slide brings its own empty drawing storage, and loading puts the stored list in
 * its place. Setters notify and mark the slide and the runtime manager dirty when a value really
 * changes.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/slides/Slide.h"
#include "core/tests/ContentsXml.h"
#include "core/tests/NotifyRecorder.h"

namespace {

using Recorder = CNotifyRecorder<CSlide>;

TEST(SlideTest, NewSlideHasOneEmptyDrawingStorage) {
  // The shared manager may still be dirty from another test, which would spoil the check that
  // building a slide is no edit.
  CRuntimeManager::Instance().SetDirty(false);
  CSlide slide;
  EXPECT_EQ(std::u16string(slide.GetTitle()), u"Slide");
  EXPECT_EQ(slide.GetZoom(), 100);
  ASSERT_EQ(slide.GetStorages()->GetCount(), 1);
  CDataStorage* xml = slide.GetXml();
  ASSERT_NE(xml, nullptr);
  EXPECT_EQ(xml, slide.GetStorages()->GetAt(0));
  EXPECT_EQ(std::u16string(xml->GetName()), u"slide-xml");
  EXPECT_EQ(xml->GetType(), CDataStorage::ftText);
  EXPECT_TRUE(xml->IsEmpty());
  EXPECT_FALSE(slide.IsDirty());
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
  EXPECT_STREQ(CSlide::GetClassGuidString(), "6B2FA6CF-9E84-4DC5-A483-F18EC0B5568E");
}

TEST(SlideTest, SettersNotifyTheWholeRecordOnlyOnAChange) {
  CRuntimeManager::Instance().SetDirty(false);
  CSlide slide;
  Recorder recorder;
  slide.Attach(&recorder);
  // Both values equal the defaults, so nothing may be reported.
  slide.SetTitle(u"Slide");
  slide.SetZoom(100);
  EXPECT_TRUE(recorder.notices.empty());
  EXPECT_FALSE(slide.IsDirty());

  slide.SetTitle(u"Root causes");
  slide.SetZoom(75);
  ASSERT_EQ(recorder.notices.size(), 2u);
  // The notice does not say which field changed, so an observer has to read the whole slide again.
  for (const auto& notice : recorder.notices) {
    EXPECT_EQ(notice.kind, 0);
    EXPECT_EQ(notice.data, 0);
  }
  EXPECT_TRUE(slide.IsDirty());
  EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());

  // Null becomes an empty title. That is the third change; the second null finds the title already
  // empty and adds no notice.
  slide.SetTitle(nullptr);
  EXPECT_EQ(std::u16string(slide.GetTitle()), u"");
  slide.SetTitle(nullptr);  // already empty
  EXPECT_EQ(recorder.notices.size(), 3u);
}

TEST(SlideTest, ReadingReplacesTheStoragesWithTheStoredOnes) {
  CSlide slide;
  slide.SetTitle(u"Before \u00e9 & after");
  slide.SetZoom(150);
  slide.GetXml()->SetUTF8("<Diagram><Shape id=\"1\"/></Diagram>");
  auto* notes = new CDataStorage();
  notes->SetName(u"notes");
  notes->SetText(u"speaker notes");
  slide.GetStorages()->Add(notes);
  const std::string text = SaveToContentsXml(slide);

  CSlide back;
  // The constructor's storage has an identity of its own, which tells below whether the load
  // replaced it or merely filled it.
  const GUID constructed = back.GetXml()->GetPersistID();
  ASSERT_TRUE(LoadFromContentsXml(back, text));
  EXPECT_EQ(std::u16string(back.GetTitle()), u"Before \u00e9 & after");
  EXPECT_EQ(back.GetZoom(), 150);
  // Drawing and notes make 2. Had the load appended to the constructor's storage, there would be
  // 3.
  ASSERT_EQ(back.GetStorages()->GetCount(), 2);
  CDataStorage* xml = back.GetXml();
  ASSERT_NE(xml, nullptr);
  EXPECT_NE(xml->GetPersistID(), constructed);  // the stored storage, not the constructor's
  EXPECT_EQ(xml->GetPersistID(), slide.GetXml()->GetPersistID());
  // The storage began as ftText; SetUTF8 changed its type, and the change survives the file.
  EXPECT_EQ(xml->GetType(), CDataStorage::ftUTF8);
  EXPECT_STREQ(xml->GetUTF8(), "<Diagram><Shape id=\"1\"/></Diagram>");
  EXPECT_EQ(std::u16string(back.GetStorages()->GetAt(1)->GetName()), u"notes");
}

TEST(SlideTest, AStoredSlideWithoutDrawingHasNoXml) {
  CSlide slide;
  // GetXml finds the drawing by its name, so renaming the one storage hides it. A load does not
  // add a new drawing storage to make up for that.
  slide.GetStorages()->GetAt(0)->SetName(u"other");
  const std::string text = SaveToContentsXml(slide);
  CSlide back;
  ASSERT_TRUE(LoadFromContentsXml(back, text));
  EXPECT_EQ(back.GetXml(), nullptr);
  EXPECT_EQ(back.GetStorages()->GetCount(), 1);
}

TEST(SlideTest, SlideListKeepsOneEntryPerSlide) {
  CSlides slides;
  auto* slide = new CSlide();
  EXPECT_TRUE(slides.Add(slide));
  // A refused slide is not taken over a second time; the single entry from the first Add remains,
  // and null adds nothing.
  EXPECT_FALSE(slides.Add(slide));
  EXPECT_FALSE(slides.Add(nullptr));
  EXPECT_EQ(slides.GetCount(), 1);
}

}  // namespace
