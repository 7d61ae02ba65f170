#pragma once
// The value stream activity (type "vsmshapedata"), owned by its value stream map
// document, and the map-wide data record of a value stream map (type "vsmmapdata"). Their
// keys are stored texts; an activity's "path" is the map's name, " - " and its own name.
//
// This is the part of the value stream maps that global data needs.

#include "core/globaldata/KeyedDataItem.h"

class CVsmDocument;

class CVsmActivity : public CDocumentActivity<CVsmDocument> {
 public:
  CVsmActivity();
  ~CVsmActivity() override;
  std::u16string GetPath() const;

 protected:
  std::u16string GetPropertyImpl(const char16_t* key, EPropertyAccessOption option) override;
};

using CVsmActivities = CObjectCollection<CVsmActivity, CDefaultObjectPolicy<CVsmActivity>>;

class CVsmDocument : public CActivityHolder<CVsmActivity, CVsmDocument> {};

class CVsmMapData : public CKeyedDataItem {
 public:
  CVsmMapData();
  ~CVsmMapData() override;
};
