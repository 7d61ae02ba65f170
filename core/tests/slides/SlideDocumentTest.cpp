/*
 * Checks a slide document as a list of slides that is turned into markup parts, tracked for
 * changes, saved and reloaded. The slides are created with new and handed to the list, which the
 * tests then rely on to hold them. Dirty state lives in three places, the slide, the document and
 * the shared runtime manager, and the tests pin down which change reaches which of them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/slides/SlideDocument.h"
#include "core/tests/ContentsXml.h"

namespace {

// The qualified call names the document's own flag, apart from those of its slides.
bool DocDirty(CSlideDocument& doc) { return doc.CPersist<CSlideDocument>::IsDirty(); }

TEST(SlideDocumentTest, MarkupHasTwoPartsPerSlide) {
  CSlideDocument doc;
  EXPECT_EQ(doc.GetPartCount(), 0u);
  EXPECT_EQ(doc.GetMarkupType(0), ".bmp");
  EXPECT_EQ(doc.GetMarkup(0), "");
  for (int i = 0; i < 3; ++i) doc.GetSlides()->Add(new CSlide());
  EXPECT_EQ(doc.GetPartCount(), 6u);
  // Three slides give parts 0 to 2 as HTML and 3 to 5 as bitmaps. Parts 6 and 7 lie past the end
  // and still answer, with the bitmap type and no content.
  for (unsigned part = 0; part < 8; ++part) {
    SCOPED_TRACE(part);
    EXPECT_EQ(doc.GetMarkupType(part), part < 3 ? ".html" : ".bmp");
    EXPECT_EQ(doc.GetMarkup(part), part < 3 ? "<html>" : "");
  }
}

TEST(SlideDocumentTest, ListChangesMarkSlideAndDocumentButATitleOnlyTheSlide) {
  // The manager is shared by all tests in the process, so an earlier one may have left it dirty.
  CRuntimeManager::Instance().SetDirty(false);
  CSlideDocument doc;
  EXPECT_NE(doc.GetCustomHelp(), nullptr);
  auto* slide = new CSlide();
  ASSERT_TRUE(doc.GetSlides()->Add(slide));
  EXPECT_TRUE(slide->IsDirty());
  EXPECT_TRUE(DocDirty(doc));
  EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());

  doc.CPersist<CSlideDocument>::SetDirty(false);
  slide->SetDirty(false);
  EXPECT_FALSE(doc.GetSlides()->Add(slide));  // already held: no second entry, no notice
  EXPECT_FALSE(DocDirty(doc));
  slide->SetTitle(u"Charter");
  EXPECT_TRUE(slide->IsDirty());
  EXPECT_FALSE(DocDirty(doc));

  ASSERT_TRUE(doc.GetSlides()->Remove(slide));
  EXPECT_TRUE(DocDirty(doc));
}

TEST(SlideDocumentTest, ClosingAPresentationLeavesTheProjectClean) {
  // Created on the heap so that the destruction falls before the last check. Taking the slides
  // down must not count as an edit of the project.
  auto* doc = new CSlideDocument();
  doc->GetSlides()->Add(new CSlide());
  doc->GetSlides()->Add(new CSlide());
  CRuntimeManager::Instance().SetDirty(false);
  delete doc;
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
}

TEST(SlideDocumentTest, SavedSlidesReloadInOrderReplacingTheList) {
  CSlideDocument doc;
  doc.SetName(u"Review");
  for (const char16_t* title : {u"First", u"Second", u"Third"}) {
    auto* slide = new CSlide();
    slide->SetTitle(title);
    doc.GetSlides()->Add(slide);
  }
  const std::string text = SaveToContentsXml(doc);
  EXPECT_NE(text.find("count=\"3\""), std::string::npos) << text;

  CSlideDocument back;
  // This slide must vanish in the load; if it stayed, the count below would be 4.
  back.GetSlides()->Add(new CSlide());
  ASSERT_TRUE(LoadFromContentsXml(back, text));
  EXPECT_EQ(std::u16string(back.GetName()), u"Review");
  ASSERT_EQ(back.GetSlides()->GetCount(), 3);
  std::vector<std::u16string> titles;
  for (uint32_t i = 0; i < 3; ++i) titles.push_back(back.GetSlides()->GetAt(i)->GetTitle());
  EXPECT_EQ(titles, (std::vector<std::u16string>{u"First", u"Second", u"Third"}));
  EXPECT_NE(back.GetSlides()->GetAt(0)->GetXml(), nullptr);
}

}  // namespace
