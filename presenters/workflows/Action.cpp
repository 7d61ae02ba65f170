/*
 * Passes control from action to action and keeps the records of a run. A new record is provisional
 * at first: replacing it also deletes its folder, while committing it moves it into the current
 * slot, out of reach of later replacements. WorkingRecord returns the same record just before and
 * just after a commit.
 */
#include "presenters/workflows/Action.h"

#include <stdexcept>

#include "presenters/application/ApplicationSettings.h"
#include "presenters/application/DependencyResolver.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/workflows/ActionBatch.h"
#include "presenters/workflows/LocalFileLocator.h"

namespace presenters {

void ExecuteLink(IAction* link, IActionArgs* args) {
  if (!link) throw std::runtime_error("Cannot execute next action");
  link->Execute(args);
}

CTessarinProjectInfo* WorkingRecord(IActionArgs* args) {
  if (CTessarinProjectInfo* record = args->GetNewProjectInfo()) return record;
  return args->GetProjectInfo();
}

void DeleteNewRecordFolder(IDependencyResolver* resolver, const CTessarinProjectInfo& record) {
  auto* settings = ResolveOptional<ITessarinApplicationSettings>(resolver, IID_ITessarinApplicationSettings);
  if (!settings || !settings->GetDownloadFilePath()) return;
  DeleteRecordFolder(settings->GetDownloadFilePath(), record.GetRecordId(), record.GetLocalPath());
}

CActionArgs::CActionArgs(CResultInfo* result, std::unique_ptr<CTessarinProjectInfo> current,
                         IDependencyResolver* resolver)
    : m_result(result), m_current(std::move(current)), m_resolver(resolver) {}

void CActionArgs::SetNewProjectInfo(std::unique_ptr<CTessarinProjectInfo> record) {
  // Comes before the assignment because the folder is found from the old record's id and local
  // path.
  if (m_new) DeleteNewRecordFolder(m_resolver, *m_new);
  m_new = std::move(record);
}

void CActionArgs::CommitNewProjectInfo() {
  // The guard protects the current record: moving from an empty m_new would reset it to null.
  if (m_new) m_current = std::move(m_new);
}

std::u16string CActionArgs::GetValue(const std::u16string& key) {
  // find is used because operator[] would insert the missing key and HasValue would then report
  // it.
  auto it = m_values.find(key);
  return it == m_values.end() ? std::u16string() : it->second;
}

std::unique_ptr<IActionBatch> CActionBatchFactory::CreateActionBatch(IActionContext* context) {
  return std::make_unique<CProgressDialogActionBatch>(context);
}

}  // namespace presenters
