#pragma once
// What every new diagram document with activities shows: no activities, an empty
// "diagram-xml" storage, custom help, one HTML part, no markup, not dirty.

#include <gtest/gtest.h>

#include <string>

#include "core/document/DataStorage.h"
#include "core/model/Persist.h"

template <class TDocument>
void ExpectANewDiagramDocument(TDocument& map) {
  EXPECT_EQ(map.GetActivities()->GetCount(), 0);
  ASSERT_NE(map.GetData(), nullptr);
  EXPECT_EQ(std::u16string(map.GetData()->GetName()), u"diagram-xml");
  EXPECT_TRUE(map.GetData()->IsEmpty());
  EXPECT_NE(map.GetCustomHelp(), nullptr);
  EXPECT_EQ(map.GetPartCount(), 1u);
  for (unsigned part : {0u, 1u, 77u}) EXPECT_EQ(map.GetMarkupType(part), ".html");
  EXPECT_EQ(map.GetMarkup(0), "");
  EXPECT_FALSE(map.CPersist<TDocument>::IsDirty());
}
