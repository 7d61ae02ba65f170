#include "lv/vsmview/VsmActivityFragment.h"

#include <memory>

#include "core/model/XmlStorage2.h"
#include "core/vsm/VsmActivity.h"
#include "core/vsm/VsmDocument.h"
#include "lv/viewbase/FragmentPass.h"

std::string WriteVsmActivityFragment(CVsmDocument& document, const std::vector<CVsmActivity*>& activities) {
  if (activities.empty()) return {};
  CXmlStorage2 storage;
  storage.NewDoc();
  {
    const CFragmentPass pass(document, CFragmentPass::EReading::kNo);
    for (CVsmActivity* activity : activities) activity->Save(&storage);
  }
  const char* text = storage.SaveToText();
  return text ? text : "";
}

std::vector<CVsmActivity*> ReadVsmActivityFragment(const std::string& text, CVsmDocument& document) {
  std::vector<CVsmActivity*> pasted;
  CXmlStorage2 storage;
  if (text.empty() || text.size() > kMaxFragmentBytes || !storage.LoadFromText(text.c_str())) return pasted;
  const CFragmentPass pass(document, CFragmentPass::EReading::kYes);
  while (pasted.size() < kMaxFragmentActivities && storage.NextToken() == 2) {
    const std::string type = CRuntimeManager::Instance().ReadType(&storage);
    if (!IsFragmentClass(type, CVsmActivity::GetClassGuidString())) {
      SkipFragmentObject(storage, type);
      continue;
    }
    std::unique_ptr<CVsmActivity> activity = ReadFragmentObject<CVsmActivity>(storage, type);
    if (!activity) continue;
    activity->SetDocument(&document);
    pasted.push_back(activity.get());
    document.GetActivities()->Add(activity.release());
  }
  return pasted;
}
