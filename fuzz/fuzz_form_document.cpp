// A stored form as a project file brings it: the texts of its four storages (stylesheet,
// no-data XML, data XML, lock state), NUL-separated, loaded into a form of a project with
// one category, then rendered, printed, its locks restored and verified, its links and
// shared-data use gathered, its pictures cleaned up and a definition change tested.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/catalog/CustomCatalogItem.h"
#include "core/catalog/CustomDefChange.h"
#include "core/document/DataStorage.h"
#include "core/forms/FormDoc.h"
#include "core/forms/FormUpkeep.h"
#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/GlobalDataMonitor.h"
#include "core/project/ProjectDocument.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 16)) return 0;
  fuzz::ToleratePreconditionAsserts();
  std::vector<std::string> texts(4);
  const std::string input = fuzz::Bytes(data, size);
  for (std::size_t i = 0, from = 0; i < texts.size() && from <= input.size(); ++i) {
    const std::size_t end = std::min(input.find('\0', from), input.size());
    texts[i] = input.substr(from, end - from);
    from = end + 1;
  }

  CProjectDocument project;
  auto* risk = new CCustomCatalogItem();
  risk->SetItemFlag(IF_TYPE, u"risk");
  risk->SetItemFlag(IF_COLLECTIONTYPE, u"1");
  risk->CreateProperty(u"cost", u"cost", u"cost", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u"");
  project.GetDataDoc()->GetCustomCatalogItems()->Add(risk);
  auto* record = new CCustomDataItem(u"risk");
  record->AddCustomDataProperty(u"cost", u"1");
  project.GetDataDoc()->GetCustomDataItems()->Add(record);

  auto* form = new CFormDocument();
  project.GetDocs()->Add(form);
  const char16_t* names[] = {u"contents-xslt", u"nodata-xml", u"data-xml", u"data-item-lock-state-xml"};
  for (std::size_t i = 0; i < texts.size(); ++i) form->GetStorages()->FindStorage(names[i])->SetUTF8(texts[i].c_str());
  form->OnPostLoad(nullptr);

  std::string page;
  form->GetData(false, page);
  form->GetData(true, page);
  form->GetDataTable("D1", page);
  form->GetMarkup(0);
  form->RestoreDataItemLockState();
  form->VerifyLockState();
  CGlobalDataLinks links;
  form->GetGlobalDataLinks(links);
  CGlobalDataMonitor::Instance().UsesSETDATA(form);
  form->SetDataWithKey(u"V1:1", u"2", u"K1", u"a");
  std::vector<CDataStorage*> removed;
  RemoveUnusedImages(form, removed);
  for (CDataStorage* storage : removed) delete storage;
  CCustomDefUpdateDetails changes;
  changes.Add(CCustomDefChange(CCustomDefChange::ctPropertyNameChanged, u"x", u"/risk/x", u"cost", u"x"));
  DoesDefinitionChangeAffectForm(form->GetDataXmlDoc(), &changes);
  CGlobalDataMonitor::Instance().EndMonitoring();
  return 0;
}
