/*
 * Reads stored objects into documents, with a loader chosen by class GUID. Some loaders build a
 * new document and hand it to the caller; those for tasks, team members and custom data merge a
 * run of objects into a document the open project already has, taking them one at a time from
 * NextObject. BeginLoad and EndLoad prepare and reset the shared runtime manager around a load.
 */
#include "servicehub/DocLoadHelper.h"

#include <memory>

#include "core/ballots/ConsensusDocument.h"
#include "core/brainstorm/BrainstormDocument.h"
#include "core/catalog/CatalogItem.h"
#include "core/document/RelatedDocument.h"
#include "core/forms/FormDoc.h"
#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataStore.h"
#include "core/model/PersistStorage.h"
#include "core/model/RuntimeManager.h"
#include "core/processmap/FlowActivity.h"
#include "core/project/ProjectDocument.h"
#include "core/slides/SlideDocument.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"
#include "core/team/TeamDocument.h"
#include "core/team/TeamMember.h"
#include "core/vsm/VsmDocument.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ServiceGuids.h"

// These loaders differ only in the document class; they share the Load of the template below.
class CFlowLoadHelper : public CNewDocumentLoadHelper<CFlowDocument> {};
class CFormLoadHelper : public CNewDocumentLoadHelper<CFormDocument> {};
class CBrainstormLoadHelper : public CNewDocumentLoadHelper<CBrainstormDocument> {};
class CBallotLoadHelper : public CNewDocumentLoadHelper<CConsensusDocument> {};
class CSlideLoadHelper : public CNewDocumentLoadHelper<CSlideDocument> {};
class CRelatedLoadHelper : public CNewDocumentLoadHelper<CRelatedDocument> {};
class CVsmLoadHelper : public CNewDocumentLoadHelper<CVsmDocument> {};

namespace {

// Reads the next object of the run. A foreign object is read past and dropped; null at
// the end of the run (or at an object of a class nobody knows, which cannot be skipped).
template <class T>
std::unique_ptr<T> NextObject(CPersistStorage* storage, bool& more) {
  // Cleared first, so that each early exit below ends the caller's loop. Null with this flag set
  // means that one object was skipped and the run goes on.
  more = false;
  if (storage->NextToken() != 2) return nullptr;
  bool isReference = false;
  std::unique_ptr<CPersistBase> object(CRuntimeManager::Instance().Create(storage, isReference));
  if (!object || isReference) {
    if (isReference) (void)object.release();  // a running object belongs to someone else
    return nullptr;
  }
  more = true;
  T* typed = dynamic_cast<T*>(object.get());
  if (!typed) {
    // The object is read only to move the storage past its data, so that the next token is found
    // in the right place; it is then deleted.
    object->Read(storage);
    return nullptr;
  }
  // The first pointer still owns the object while it loads, so a throwing Load leaks nothing.
  // Ownership moves to the typed pointer only afterwards.
  typed->Load(storage);
  (void)object.release();
  return std::unique_ptr<T>(typed);
}

}  // namespace

// Null when no project service is registered or available, or when it has no project; the callers
// test for this.
CProjectDocument* CDocLoadHelper::OpenProject() {
  auto* service = servicehub::FindService<IProjectService>(servicehub::kProjectServiceGuid);
  if (!service || !service->IsAvailable()) return nullptr;
  return service->GetProjectDoc();
}

void CDocLoadHelper::BeginLoad() {
  CProjectDocument* project = OpenProject();
  if (!project) return;
  CRuntimeManager& manager = CRuntimeManager::Instance();
  manager.IsFragment(/*fragment=*/true, 2);
  CDocument* document = project;
  // The key and the registration use the same CDocument pointer, so both refer to the same object.
  const ULONG key = CRuntimeManager::GetRunningKey(document);
  manager.SetRunningObjectAlias(key, 0);
  manager.SetRunningObject(key, document);
}

// Unlike BeginLoad, this does its work whether or not a project is open.
void CDocLoadHelper::EndLoad() {
  CRuntimeManager& manager = CRuntimeManager::Instance();
  manager.ClearRunningObjects();
  manager.IsFragment(/*fragment=*/false, 4);
}

// The caller takes over the new document, which is freed here if its Load throws. As the body is
// in this source file, the template can be used only with the classes instantiated here.
template <class T>
CDocument* CNewDocumentLoadHelper<T>::Load(CPersistStorage* storage) {
  CLoadScope scope(this);
  auto document = std::make_unique<T>(nullptr);
  document->Load(storage);
  return static_cast<CDocument*>(document.release());
}

// Returns the project's own task document, not a new one, so the caller must not delete it.
CDocument* CTaskLoadHelper::Load(CPersistStorage* storage) {
  CLoadScope scope(this);
  CProjectDocument* project = OpenProject();
  CTaskDocument* tasks = project ? project->GetTaskDoc() : nullptr;
  if (!tasks) return nullptr;
  for (bool more = true; more;) {
    std::unique_ptr<CTask> task = NextObject<CTask>(storage, more);
    if (!task) continue;
    // Replaces the tag the task was loaded with by the next one from this project's task document.
    task->SetTag(tasks->GetNextTag());
    // Ownership is given up only when the list accepts the task; a refused one is deleted at the
    // end of the pass.
    if (tasks->GetTasks()->Add(task.get())) (void)task.release();
  }
  return tasks;
}

CDocument* CTeamLoadHelper::Load(CPersistStorage* storage) {
  CLoadScope scope(this);
  CProjectDocument* project = OpenProject();
  CTeamDocument* team = project ? project->GetTeamDoc() : nullptr;
  if (!team) return nullptr;
  CTeamMembers* members = team->GetTeamMembers();
  for (bool more = true; more;) {
    std::unique_ptr<CTeamMember> member = NextObject<CTeamMember>(storage, more);
    if (!member) continue;
    const std::u16string role = member->GetRole();
    // If the lookup among the present members gives an index rather than ~0u, the newcomer still
    // joins, but with an empty role.
    if (IsSharedRole(role.c_str()) && GetSharedRoleIndex(role.c_str(), members) != ~0u) {
      member->SetDocument(team);
      member->SetRole(u"");
    }
    if (members->Add(member.get())) (void)member.release();
    CRuntimeManager::Instance().SetDirty(true);
  }
  return team;
}

CDocument* CCustomDataItemLoadHelper::Load(CPersistStorage* storage) {
  CLoadScope scope(this);
  CProjectDocument* project = OpenProject();
  CDataDocument* data = project ? project->GetDataDoc() : nullptr;
  if (!data) return nullptr;
  CCustomDataItems* records = data->GetCustomDataItems();
  for (bool more = true; more;) {
    std::unique_ptr<CCustomDataItem> record = NextObject<CCustomDataItem>(storage, more);
    if (!record) continue;
    CDataStore* store = data->GetDataStore();
    CCatalogItem* catalog = store ? store->GetCatalogItemByType(record->GetItemType()) : nullptr;
    if (!catalog) continue;  // a category the project does not know: dropped
    // Set before the record is merged, so it names the last known category even when the user
    // declines the replacement. It is left untouched if no category was known.
    if (m_lastCustomDataOpened) *m_lastCustomDataOpened = catalog->GetItemFlag(1);
    // Only categories with the value "2" here are merged into an existing record; for the others
    // each record is offered to the list as a new one.
    if (catalog->GetItemFlag(2) != u"2") {
      if (records->Add(record.get())) (void)record.release();
      continue;
    }
    const CFilterCustomDataItem filter(record->GetItemType());
    CCustomDataItem* existing = nullptr;
    // The loop relies on GetAt giving null past the last record.
    for (uint32_t i = 0; CCustomDataItem* item = records->GetAt(i); ++i)
      if (filter.IsValid(item)) {
        existing = item;
        break;
      }
    if (!existing) {
      if (records->Add(record.get())) (void)record.release();
      continue;
    }
    const std::vector<std::u16string> properties = catalog->GetPropertyList();
    bool conflict = false;
    for (const std::u16string& key : properties) {
      const std::u16string current = existing->GetProperty(key.c_str(), CDataItem::paoDefault);
      const std::u16string incoming = record->GetProperty(key.c_str(), CDataItem::paoDefault);
      // A current "5" conflicts with an incoming "7", unless flag 9 of the property is also "5".
      // An empty current value or an equal incoming one is no conflict, and one conflict is enough
      // to ask.
      if (!current.empty() && current != catalog->GetPropertyFlag(key.c_str(), 9, existing) && current != incoming) {
        conflict = true;
        break;
      }
    }
    // Without a handler the values are replaced unasked. A refusal drops the whole record,
    // including the properties that did not conflict.
    if (conflict && m_handler && !m_handler->ConfirmReplaceData(catalog->GetItemFlag(IF_UINAME).c_str())) continue;
    // Copies each listed property, empty ones included, into the existing record; the incoming
    // record is then deleted, as it was not added.
    for (const std::u16string& key : properties)
      existing->SetProperty(key.c_str(), record->GetProperty(key.c_str(), CDataItem::paoDefault).c_str(),
                            CDataItem::paoDefault);
  }
  return data;
}

// The caller owns the helper and gets null for a class without a loader. Tasks, team members and
// custom data are recognised by the class of the item, not of the document, because their loaders
// read runs of items.
CDocLoadHelper* CreateDocLoadHelper(const GUID& classGuid, IProjectUIHandler* handler,
                                    std::u16string* lastCustomDataOpened) {
  if (classGuid == CFlowDocument::GetClassGuid()) return new CFlowLoadHelper();
  if (classGuid == CFormDocument::GetClassGuid()) return new CFormLoadHelper();
  if (classGuid == CTeamMember::GetClassGuid()) return new CTeamLoadHelper();
  if (classGuid == CTask::GetClassGuid()) return new CTaskLoadHelper();
  if (classGuid == CBrainstormDocument::GetClassGuid()) return new CBrainstormLoadHelper();
  if (classGuid == CConsensusDocument::GetClassGuid()) return new CBallotLoadHelper();
  if (classGuid == CSlideDocument::GetClassGuid()) return new CSlideLoadHelper();
  if (classGuid == CRelatedDocument::GetClassGuid()) return new CRelatedLoadHelper();
  if (classGuid == CVsmDocument::GetClassGuid()) return new CVsmLoadHelper();
  // Only this loader uses the two pointers. Either may be null, but one that is set must stay
  // valid until the load is done.
  if (classGuid == CCustomDataItem::GetClassGuid()) return new CCustomDataItemLoadHelper(handler, lastCustomDataOpened);
  return nullptr;
}
