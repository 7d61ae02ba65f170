/*
 * Keeps a document's descriptive texts and dates and announces changes to them. The setters funnel
 * into three helpers, for plain texts, dates and memos, which compare first, then store, then call
 * Changed. Memos have one stored form, markup, and are converted on the way in or out when the
 * caller works in plain text. No setter here touches another field, so changing a text does not
 * update the modifier or the modification date; the caller has to set those.
 */
#include "core/document/DocumentSummary.h"

#include "core/globaldata/RichTextData.h"

IMPLEMENT_PERSIST_CLASS(CDocumentSummary, "CA0B38B0-99D8-4ed8-A821-83AD83E21FD1")
// clang-format off
BEGIN_PERSIST_MAP(CDocumentSummary)
  PersistEntry<&CDocumentSummary::m_createdBy>("CreatedBy"),
  PersistEntry<&CDocumentSummary::m_created, ptDateTime>("Created"),
  PersistEntry<&CDocumentSummary::m_modifiedBy>("ModifiedBy"),
  PersistEntry<&CDocumentSummary::m_modified, ptDateTime>("Modified"),
  PersistEntry<&CDocumentSummary::m_category>("Category"),
  PersistEntry<&CDocumentSummary::m_keywords>("Keywords"),
  PersistEntry<&CDocumentSummary::m_description>("Description"),
  PersistEntry<&CDocumentSummary::m_comments>("Comments"),
END_PERSIST_MAP()
// clang-format on

namespace {

// Building a view from a null pointer is undefined, hence the test. The view borrows the caller's
// characters and must not outlive them.
std::u16string_view TextOf(const char16_t* value) { return value ? std::u16string_view(value) : std::u16string_view(); }

// The stored form of a memo text: markup as given, plain text escaped.
std::u16string StoredMemo(const char16_t* text, bool markup) {
  if (markup) return std::u16string(TextOf(text));
  return PlainTextToRichTextData(text);
}

}  // namespace

// Observers hear of the end while every field is still there.
CDocumentSummary::~CDocumentSummary() { Notify(this, kNotifyDestroying, 0); }

void CDocumentSummary::SetCreatedBy(const char16_t* value) { AssignText(m_createdBy, value, u"createdby"); }
void CDocumentSummary::SetCreated(double value) { AssignDate(m_created, value, u"created"); }
void CDocumentSummary::SetModifiedBy(const char16_t* value) { AssignText(m_modifiedBy, value, nullptr); }
void CDocumentSummary::SetModified(double value) { AssignDate(m_modified, value, nullptr); }
void CDocumentSummary::SetCategory(const char16_t* value) { AssignText(m_category, value, u"category"); }
void CDocumentSummary::SetKeywords(const char16_t* value) { AssignText(m_keywords, value, u"keywords"); }

void CDocumentSummary::SetDescription(const char16_t* text, bool markup) {
  // The current text is fetched in the same form as the argument and by value, so it stays intact
  // when AssignMemo overwrites the field.
  AssignMemo(m_description, GetDescription(markup), text, markup, u"description");
}

std::u16string CDocumentSummary::GetDescription(bool markup) const {
  return markup ? m_description : RichTextDataToPlainText(m_description.c_str());
}

// Compared in the argument's form, like the description: comparing a plain text with
// the stored markup would report a change on every re-set of a text that escaping alters.
void CDocumentSummary::SetComments(const char16_t* text, bool markup) {
  AssignMemo(m_comments, GetComments(markup), text, markup, u"comments");
}

std::u16string CDocumentSummary::GetComments(bool markup) const {
  return markup ? m_comments : RichTextDataToPlainText(m_comments.c_str());
}

void CDocumentSummary::AssignText(std::u16string& field, const char16_t* value, const char16_t* key) {
  const std::u16string_view text = TextOf(value);
  if (field == text) return;
  field.assign(text);
  Changed(key);
}

void CDocumentSummary::AssignDate(double& field, double value, const char16_t* key) {
  if (field == value) return;
  field = value;
  Changed(key);
}

void CDocumentSummary::AssignMemo(std::u16string& field, const std::u16string& current, const char16_t* text,
                                  bool markup, const char16_t* key) {
  // With markup false this compares plain readings. After "R&D" is stored escaped, setting "R&D"
  // again finds both sides equal and returns. It also means that a plain text equal to the reading
  // of formatted markup leaves that markup, formatting included, as it is.
  if (current == TextOf(text)) return;
  field = StoredMemo(text, markup);
  Changed(key);
}

void CDocumentSummary::Changed(const char16_t* key) {
  // The field already holds the new value here, so an observer that calls the getter reads the new
  // one. The dirty mark follows once the notification has returned.
  NotifyText(this, kNotifyChanged, key);
  SetDirty(true);
}
