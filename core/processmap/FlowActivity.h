#pragma once
// The process-map activity: the data item of type "activity" behind a shape of a process
// map, owned by its process map document. "processmap" is the name of that document and
// "path" that name, " - " and the activity's name; the other keys are stored texts.
//
// This is the part of the process maps that global data needs: the activity's values,
// its name and its document.

#include "core/globaldata/KeyedDataItem.h"

class CFlowDocument;

class CFlowActivity : public CDocumentActivity<CFlowDocument> {
 public:
  CFlowActivity();
  ~CFlowActivity() override;

 protected:
  std::u16string GetPropertyImpl(const char16_t* key, EPropertyAccessOption option) override;
};

using CFlowActivities = CObjectCollection<CFlowActivity, CDefaultObjectPolicy<CFlowActivity>>;

class CFlowDocument : public CActivityHolder<CFlowActivity, CFlowDocument> {};
