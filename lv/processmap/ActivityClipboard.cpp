/*
 * Turns copied activities into one XML text and back, with the project's data store as the place
 * variables come from and go to. Writing indexes the store's variables by activity GUID once, then
 * saves the activities one after another with their matches behind them. Reading is a single pass
 * in which the activity added last owns the variables that follow, so the order of objects in the
 * text carries the link between them. Removal works from the record that reading returned.
 */
#include "lv/processmap/ActivityClipboard.h"

#include <array>
#include <memory>
#include <unordered_map>

#include "core/catalog/CatalogItem.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "core/model/RuntimeManager.h"
#include "core/model/XmlStorage2.h"
#include "core/processmap/FlowActivity.h"
#include "core/processmap/ProcessVariables.h"
#include "groundwork/EncodingUtil.h"
#include "lv/viewbase/FragmentPass.h"

namespace {

// The position here is the index into the two-element arrays below and also sets the writing
// order, so a further type needs those array sizes raised too.
constexpr const char16_t* kVariableTypes[] = {u"xvariable", u"yvariable"};

// Gives both the lookup key when writing and the property value when reading, so a pasted variable
// is found again when its activity is copied in turn.
std::u16string GuidText(const CFlowActivity& activity) { return groundwork::GUIDToString(activity.GetGUID(), false); }

// Reads the variable at the cursor and gives it to its catalog item for the activity.
void ReadVariable(CXmlStorage2& storage, const std::string& type, CDataStore* store, TPastedActivity& owner) {
  std::unique_ptr<CDataItem> variable;
  // The caller lets through just the two variable classes, so whatever is not a CProcessInput is a
  // CProcessOutput.
  if (IsFragmentClass(type, CProcessInput::GetClassGuidString()))
    variable = ReadFragmentObject<CProcessInput>(storage, type);
  else
    variable = ReadFragmentObject<CProcessOutput>(storage, type);
  CCatalogItem* catalog =
      variable && store && variable->GetItemType() ? store->GetCatalogItemByType(variable->GetItemType()) : nullptr;
  if (!catalog) return;  // the variable goes with the pointer
  // Whatever activity the text named, the variable must name the pasted one, and it does so before
  // the collection receives it.
  variable->SetProperty(u"activity", GuidText(*owner.activity).c_str(), CDataItem::paoListValue);
  CDataItem* added = variable.release();
  catalog->AddItemToCollection(added);
  owner.variables.push_back(added);
}

// The variables of each type by the activity they belong to, in store order: one walk over
// the data, not one per copied activity.
using TVariablesByActivity = std::unordered_map<std::u16string, std::vector<CDataItem*>>;
std::array<TVariablesByActivity, 2> VariablesByActivity(CDataStore& store) {
  std::array<TVariablesByActivity, 2> byActivity;
  CDataItems* items = store.GetDataItems();
  for (int i = 0; i < items->GetCount(); ++i) {
    CDataItem* item = items->GetAt(i);
    const char16_t* type = item->GetItemType();
    for (size_t t = 0; t < std::size(kVariableTypes); ++t)
      if (type && std::u16string_view(type) == kVariableTypes[t])
        byActivity[t][item->GetProperty(u"activity", CDataItem::paoListValue)].push_back(item);
  }
  return byActivity;
}

}  // namespace

std::string WriteActivityClipboardText(CFlowDocument& document, const std::vector<CFlowActivity*>& activities) {
  CXmlStorage2 storage;
  storage.NewDoc();
  {
    // The enclosing braces end the pass before the text is taken from the storage.
    const CFragmentPass pass(document, CFragmentPass::EReading::kNo);
    CDataStore* store = document.GetDataStore();
    const std::array<TVariablesByActivity, 2> byActivity =
        store ? VariablesByActivity(*store) : std::array<TVariablesByActivity, 2>{};
    for (CFlowActivity* activity : activities) {
      activity->Save(&storage);
      const std::u16string guid = GuidText(*activity);
      for (const TVariablesByActivity& variables : byActivity)
        if (auto found = variables.find(guid); found != variables.end())
          for (CDataItem* variable : found->second) variable->Save(&storage);
    }
  }
  // A null result becomes an empty string, which ReadActivityClipboardText answers with an empty
  // list.
  const char* text = storage.SaveToText();
  return text ? text : "";
}

std::vector<TPastedActivity> ReadActivityClipboardText(const std::string& text, CFlowDocument& document) {
  std::vector<TPastedActivity> pasted;
  CXmlStorage2 storage;
  if (text.empty() || !storage.LoadFromText(text.c_str())) return pasted;
  const CFragmentPass pass(document, CFragmentPass::EReading::kYes);
  CDataStore* store = document.GetDataStore();
  while (storage.NextToken() == 2) {
    const std::string type = CRuntimeManager::Instance().ReadType(&storage);
    if (IsFragmentClass(type, CFlowActivity::GetClassGuidString())) {
      std::unique_ptr<CFlowActivity> activity = ReadFragmentObject<CFlowActivity>(storage, type);
      if (!activity) continue;
      activity->SetDocument(&document);
      // Recorded while the unique_ptr still holds the object; the next line hands ownership to the
      // document's collection.
      pasted.push_back({activity.get(), {}});
      document.GetActivities()->Add(activity.release());
    } else if (!pasted.empty() && (IsFragmentClass(type, CProcessInput::GetClassGuidString()) ||
                                   IsFragmentClass(type, CProcessOutput::GetClassGuidString()))) {
      // With objects in the order A, x, y, B, x, activity A gets two variables and B gets one.
      ReadVariable(storage, type, store, pasted.back());
    } else {
      SkipFragmentObject(storage, type);
    }
  }
  return pasted;
}

void RemovePastedActivity(CFlowDocument& document, TPastedActivity& pasted) {
  for (CDataItem* variable : pasted.variables) delete variable;  // leaves the project's data
  // The record outlives the objects, so its pointers are dropped along with them.
  pasted.variables.clear();
  document.GetActivities()->Remove(pasted.activity);
  pasted.activity = nullptr;
}
