// Mail to the selected team members and members taken from the address book.

#include "lv/teamview/TeamMail.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/team/TeamDocument.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/teamview/TeamView.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/MessageBox.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/NxGrid.h"
#include "presenters/tools/ToolViewModel.h"
#include "servicehub/ServiceGuids.h"

namespace {

constexpr int kErrorBalloon = 1;

IMailService* MailService() { return servicehub::FindService<IMailService>(servicehub::kMailServiceGuid); }

}  // namespace

CRecipientCallback::CRecipientCallback(CTeamDocument* document) : m_document(document) {}

CRecipientCallback::~CRecipientCallback() = default;

// Starting an entry drops the member of the one before if it was never handed over. A refused
// entry therefore leaves m_member null, and the two calls below do nothing until the next accepted
// one.
bool CRecipientCallback::BeginRecipient(const char16_t* text) {
  m_member.reset();
  std::u16string name = text ? text : u"";
  name = name.substr(0, name.find(u'@'));
  CCatalogTeamMember* catalog = m_document ? m_document->GetCatalogItem() : nullptr;
  // The trim comes after the catalog lookup, so a display value of blanks alone refuses the entry
  // just as an empty name does.
  if (catalog && !name.empty()) name = catalog->GetDisplayValue(u"name", name.c_str());
  name = groundwork::Trim(name.c_str());
  if (name.empty()) return false;
  m_member = std::make_unique<CTeamMember>(m_document);
  m_member->SetName(name.c_str());
  m_overwrite = true;
  return true;
}

void CRecipientCallback::SetRecipientField(int field, const char16_t* text) {
  if (!m_member) return;
  CTeamMember& member = *m_member;
  const char16_t* value = text ? text : u"";
  // True when a value already there has to stay. BeginRecipient sets m_overwrite for each member
  // it creates, so a null text, read as empty here, clears the field instead of leaving it.
  const auto keep = [this](const std::u16string& current) { return !m_overwrite && !current.empty(); };
  switch (field) {
    case rfDisplayName:
      if (!keep(member.GetName())) member.SetName(value);
      break;
    case rfBusinessPhone:
      if (!keep(member.GetBusinessPhone())) member.SetBusinessPhone(value);
      break;
    case rfMobilePhone:
      if (!keep(member.GetMobilePhone())) member.SetMobilePhone(value);
      break;
    case rfDepartment:
      if (!keep(member.GetDepartment())) member.SetDepartment(value);
      break;
    case rfPostalAddress:
      if (!keep(member.GetAddress(/*rich=*/false))) member.SetAddress(value, /*rich=*/false);
      break;
    case rfEmailAddress:
      if (!keep(member.GetEmail())) member.SetEmail(value);
      break;
    case rfJobTitle:
      if (!keep(member.GetJobTitle())) member.SetJobTitle(value);
      break;
    case trfRole:
      if (!keep(member.GetRole())) member.SetRole(groundwork::Trim(value).c_str());
      break;
    case trfComments:
      if (!keep(member.GetComments(/*rich=*/false))) member.SetComments(value, /*rich=*/false);
      break;
    default: break;
  }
}

void CRecipientCallback::EndRecipient() {
  if (!m_member || !m_document) return;
  // Ownership passes only once Add has accepted the raw pointer. If it refuses, m_member still
  // owns the member and the reset below frees it; after release() that reset does nothing.
  if (m_document->GetTeamMembers()->Add(m_member.get())) m_member.release();
  m_member.reset();
}

// ---- Recording an import ----

void TTeamView::BeginRecording(ERecordChanges changes) {
  m_recording = std::make_unique<CImportRecording>();
  // Without snapshots RecordChanged finds no entry and records nothing, while added members are
  // still collected.
  if (changes == ERecordChanges::kNo) return;
  for (int row = 0; row < gvTeam->RowCount(); ++row)
    if (CTeamMember* member = RowMember(row)) {
      // The old state has to be captured before the import runs, since it can't be read back from
      // a member once its values are replaced.
      CDataUndoItem payload(member);
      m_recording->before[member] = std::make_unique<CTeamGridUndoRedo>(ukChanged, &payload);
    }
}

// The added members are taken as they are at the end, with everything the import set.
void TTeamView::EndRecording(EKeepRecords keep) {
  // Moving the recording out ends it first: the Record calls test m_recording and ignore whatever
  // happens while the group is pushed.
  std::unique_ptr<CImportRecording> recording = std::move(m_recording);
  if (!recording || keep == EKeepRecords::kDrop) return;
  std::vector<std::unique_ptr<CTeamGridUndoRedo>> records = std::move(recording->changed);
  for (CTeamMember* member : recording->added) {
    CDataUndoItem payload(member);
    records.push_back(std::make_unique<CTeamGridUndoRedo>(ukAdded, &payload));
  }
  // An import that changed nothing leaves no empty step to undo.
  if (records.empty()) return;
  PushGroup(std::move(records));
  UpdateEditCommands();
}

void TTeamView::RecordAdded(CTeamMember* member) {
  if (m_recording) m_recording->added.push_back(member);
}

void TTeamView::RecordRemoved(CTeamMember* member) {
  if (!m_recording) return;
  // The recording holds plain pointers. A member that leaves the list must be taken out of both
  // collections, or EndRecording would read it after it is gone.
  std::erase(m_recording->added, member);
  m_recording->before.erase(member);
}

void TTeamView::RecordChanged(CTeamMember* member) {
  if (!m_recording) return;
  auto found = m_recording->before.find(member);
  if (found == m_recording->before.end()) return;
  // The snapshot moves out on the first change, so a second change to the same member finds none
  // and the member gets one undo record, holding its state before the import. A member added
  // during the import has no snapshot and is covered by its added record alone.
  m_recording->changed.push_back(std::move(found->second));
  m_recording->before.erase(found);
}

// ---- The view's commands ----

void TTeamView::OnAddFromAddressBook() {
  CRecipientCallback callback(m_document);
  if (IMailService* mail = MailService(); mail && mail->IsAvailable()) {
    BeginRecording(ERecordChanges::kNo);
    const bool selected = mail->SelectRecipients(&callback);
    EndRecording(selected ? EKeepRecords::kPush : EKeepRecords::kDrop);
    // A missing service, an unavailable one and a selection that returns false all end at the same
    // message below.
    if (selected) return;
  }
  const std::u16string message =
      m_viewModel ? m_viewModel->GetAddressBookNotFoundMessage() : LoadLvString(IDS_TEAM_ADDRESS_BOOK_ERROR);
  ShowMessageBox(message, vcl::mtError, vcl::MsgDlgSet({vcl::mbOK}));
}

void TTeamView::OnSendEmailClick() {
  IMailService* mail = MailService();
  if (!mail || gvTeam->SelectedCount() == 0) return;
  std::u16string addresses;
  for (CTeamMember* member : ExportedMembers(ETeamRows::kSelected)) {
    // Members without an address are skipped, and the separator is written only between two
    // addresses: "a", none and "b" give "a; b".
    if (!*member->GetEmail()) continue;
    if (!addresses.empty()) addresses += u"; ";
    addresses += member->GetEmail();
  }
  if (addresses.empty())
    return ShowBalloonHintForControl(LoadLvString(IDS_TEAM_NO_EMAIL_ADDRESS), kErrorBalloon, gvTeam);
  mail->SendMail(addresses, u"", u"");
}
