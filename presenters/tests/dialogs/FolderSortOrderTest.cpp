// The sort order of a listed folder: the same answers as comparing the items' properties
// with CompareStringA, for every property, ids of any length, repeated and unknown ids.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "groundwork/StringUtil.h"
#include "presenters/dialogs/FolderSortOrder.h"
#include "presenters/dialogs/TessarinFileDialog.h"

namespace presenters {
namespace {

struct Listing {
  CFolderItemViewModel* Add(const std::u16string& id, const std::u16string& name, const std::u16string& size,
                            bool folder = false) {
    auto item = std::make_unique<CFolderItem>();
    item->SetUniqueId(id);
    item->SetName(name);
    item->SetSize(size);
    item->SetItemType(folder ? u"0" : u"1");
    owned.push_back(std::make_unique<CFolderItemViewModel>(std::move(item)));
    items.push_back(owned.back().get());
    return items.back();
  }
  std::vector<std::unique_ptr<CFolderItemViewModel>> owned;
  std::vector<CFolderItemViewModel*> items;
};

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(FolderSortOrderTest, AnswersAsTheItemsPropertiesCompare) {
  Listing listing;
  const std::u16string longId(60, u'7');  // longer than a braced GUID text
  listing.Add(u"{aaaaaaaa-0000-0000-0000-000000000001}", u"item10", u"900");
  listing.Add(u"b", u"Item9", u"1000");
  listing.Add(longId, u"alpha", u"10.5");
  listing.Add(u"", u"empty id", u"7");
  listing.Add(u"f", u"Folder", u"", /*folder=*/true);
  // Texts at the edges of the comparison's short cuts: numbers with exponents, digit runs
  // in words, plain integers with leading zeros and past 15 significant digits.
  listing.Add(u"c1", u"File 2e", u"0000000000000000123");
  listing.Add(u"c2", u"2e3", u"123");
  listing.Add(u"c3", u"1e", u"9999999999999998");  // equal as numbers, not as digits
  listing.Add(u"c4", u"-5", u"9999999999999999");
  listing.Add(u"c5", u"x 10", u"-12");
  listing.Add(u"c6", u"10.5", u"12.0");
  for (auto property : {fipName, fipSize, fipLockedBy, fipUniqueId}) {
    CFolderSortOrder order(listing.items, property);
    for (CFolderItemViewModel* a : listing.items)
      for (CFolderItemViewModel* b : listing.items) {
        const std::u16string& ta = property == fipName       ? a->GetName()
                                   : property == fipSize     ? a->GetSizeRaw()
                                   : property == fipLockedBy ? a->GetLockedBy()
                                                             : a->GetUniqueId();
        const std::u16string& tb = property == fipName       ? b->GetName()
                                   : property == fipSize     ? b->GetSizeRaw()
                                   : property == fipLockedBy ? b->GetLockedBy()
                                                             : b->GetUniqueId();
        const int expected = a->GetIsFolder() != b->GetIsFolder() ? (a->GetIsFolder() ? -1 : 1)
                                                                  : groundwork::CompareStringA(ta.c_str(), tb.c_str());
        // The items' own id strings, as the dialog's grid passes them, and copies.
        EXPECT_EQ(Sign(order.Compare(a->GetUniqueId(), b->GetUniqueId())), Sign(expected))
            << property << " " << groundwork::ToUtf8(a->GetUniqueId()) << " " << groundwork::ToUtf8(b->GetUniqueId());
        EXPECT_EQ(Sign(order.Compare(std::u16string(a->GetUniqueId()), std::u16string(b->GetUniqueId()))),
                  Sign(expected));
      }
    EXPECT_EQ(order.Compare(u"b", u"unknown"), 0);
    EXPECT_EQ(order.Compare(u"unknown", u"b"), 0);
    EXPECT_EQ(order.Compare(std::u16string(61, u'7'), u"b"), 0);
  }
  CFolderSortOrder none(listing.items, static_cast<EFolderItemProperty>(9));
  EXPECT_EQ(none.Compare(u"b", longId), 0);
  EXPECT_EQ(none.Compare(u"f", u"b"), -1);  // folders still come first
}

TEST(FolderSortOrderTest, TheLastItemOfARepeatedIdCounts) {
  Listing listing;
  listing.Add(u"x", u"zulu", u"1");
  listing.Add(u"y", u"mike", u"2");
  listing.Add(u"x", u"alpha", u"3");
  CFolderSortOrder order(listing.items, fipName);
  EXPECT_LT(order.Compare(u"x", u"y"), 0);
  EXPECT_GT(order.Compare(u"y", u"x"), 0);
  // The first item's own string finds the row of the last one too.
  EXPECT_LT(order.Compare(listing.items[0]->GetUniqueId(), listing.items[1]->GetUniqueId()), 0);
  CFolderSortOrder empty({}, fipName);
  EXPECT_EQ(empty.Compare(u"x", u"y"), 0);
}

TEST(FolderSortOrderTest, SortingCopiesGivesTheOrderOfAStableSortWithCompare) {
  Listing listing;
  // Equal keys (kept in their order), folders, numbers and words, a repeated id, and ids
  // that are not listed, which compare equal to every other.
  const char16_t* names[] = {u"beta", u"Alpha", u"beta", u"10", u"9", u"x 2", u"x 10", u"beta", u"", u"gamma"};
  const char16_t* sizes[] = {u"5", u"5", u"12.5", u"1e3", u"007", u"", u"5", u"99999999999999999", u"3", u"5"};
  for (int i = 0; i < 10; ++i)
    listing.Add(u"{00000000-0000-0000-0000-00000000000" + groundwork::FromUtf8(std::to_string(i)) + u"}", names[i],
                sizes[i], /*folder=*/i % 4 == 3);
  listing.Add(listing.items[2]->GetUniqueId(), u"again", u"1");
  std::vector<std::u16string> ids;
  for (int round = 0; round < 3; ++round)
    for (CFolderItemViewModel* item : listing.items) ids.push_back(item->GetUniqueId());
  ids.insert(ids.begin() + 7, u"unlisted");
  ids.push_back(u"");
  std::vector<std::u16string> shuffled;  // a fixed mix of the list
  for (std::size_t i = 0; i < ids.size(); ++i) shuffled.push_back(ids[(i * 13) % ids.size()]);
  for (auto property : {fipName, fipSize, fipUniqueId, fipDateCreated, static_cast<EFolderItemProperty>(9)}) {
    CFolderSortOrder order(listing.items, property);
    for (const std::vector<std::u16string>* list : {&ids, &shuffled}) {
      std::vector<std::u16string> expected = *list;
      std::stable_sort(expected.begin(), expected.end(),
                       [&](const std::u16string& a, const std::u16string& b) { return order.Compare(a, b) < 0; });
      std::vector<std::u16string> sorted = *list;
      order.Sort(sorted);
      EXPECT_EQ(sorted, expected) << property;
    }
  }
  std::vector<std::u16string> none;
  CFolderSortOrder(listing.items, fipName).Sort(none);
  EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace presenters
