#include "core/survey/Respondent.h"

#include <atomic>

#include "core/survey/SurveyDocument.h"

IMPLEMENT_PERSIST_CLASS(CRespondentDatum, "CF2488ED-E7B3-4DF1-B3F6-E076AEB749B1")
// clang-format off
BEGIN_PERSIST_MAP(CRespondentDatum)
  PersistEntry<&CRespondentDatum::m_response>("Response"),
  PersistEntry<&CRespondentDatum::m_key>("Key"),
  PersistEntry<&CRespondentDatum::m_parent, ptReference>("Respondent"),
END_PERSIST_MAP()
// clang-format on

IMPLEMENT_PERSIST_CLASS(CRespondent, "DFAB9610-9807-46C7-9B54-F86825636360")
// clang-format off
BEGIN_PERSIST_MAP(CRespondent)
  PersistEntry<&CRespondent::m_name>("Name"),
  PersistEntry<&CRespondent::m_email>("Email"),
  PersistEntry<&CRespondent::m_allowSkip>("AllowSkip"),
  PersistEntry<&CRespondent::m_finished>("Finished"),
  PersistEntry<&CRespondent::m_parent, ptReference>("Survey"),
END_PERSIST_MAP()
// clang-format on

namespace {

std::atomic<uint64_t> g_keyRevision{0};

void MoveKeyRevision() { g_keyRevision.fetch_add(1, std::memory_order_relaxed); }

}  // namespace

uint64_t CRespondentDatum::GetKeyRevision() { return g_keyRevision.load(std::memory_order_relaxed); }

CRespondentDatum::~CRespondentDatum() {
  MoveKeyRevision();
  CSubject<CRespondentDatum>::Notify(this, kNotifyDestroying, 0);
}

void CRespondentDatum::OnPostLoad(CPersistStorage*) { MoveKeyRevision(); }

void CRespondentDatum::Changed() {
  CSubject<CRespondentDatum>::Notify(this, kNotifyChanged, 0);
  SetDirty(true);
}

void CRespondentDatum::SetResponse(const char16_t* text) {
  if (AssignSurveyText(m_response, text)) Changed();
}
void CRespondentDatum::SetKey(const char16_t* text) {
  if (!AssignSurveyText(m_key, text)) return;
  MoveKeyRevision();
  Changed();
}

CRespondent::CRespondent(CSurveyDocument* survey) : m_parent(survey), m_data(new CRespondentData()) {}

// The stored answers go first, each with its own notices, then the respondent's end.
CRespondent::~CRespondent() {
  delete m_data;
  m_data = nullptr;
  CSubject<CRespondent>::Notify(this, kNotifyDestroying, 0);
}

void CRespondent::Changed() {
  CSubject<CRespondent>::Notify(this, kNotifyChanged, 0);
  SetDirty(true);
}

void CRespondent::SetName(const char16_t* text) {
  if (AssignSurveyText(m_name, text)) Changed();
}
void CRespondent::SetEmail(const char16_t* text) {
  if (AssignSurveyText(m_email, text)) Changed();
}
void CRespondent::SetAllowSkip(bool allow) {
  if (AssignSurveyValue(m_allowSkip, allow)) Changed();
}
void CRespondent::SetFinished(bool finished) {
  if (AssignSurveyValue(m_finished, finished)) Changed();
}

const char16_t* CRespondent::GetResponse(const char16_t* key) const {
  const std::u16string_view wanted = key ? std::u16string_view(key) : std::u16string_view();
  const CRespondentDatum* found = m_data->Find([wanted](const CRespondentDatum* d) { return wanted == d->GetKey(); });
  return found ? found->GetResponse() : u"";
}

void CRespondent::AddDatum(const std::u16string& key, const std::u16string& response) {
  auto* datum = new CRespondentDatum(this);
  datum->SetKey(key.c_str());
  datum->SetResponse(response.c_str());
  if (!m_data->Add(datum)) delete datum;
}

void CRespondent::OnPostSave(CPersistStorage* storage) { storage->WriteCollection(*m_data, nullptr); }
void CRespondent::OnPostLoad(CPersistStorage* storage) { storage->ReadCollection(*m_data, nullptr); }
