#pragma once
// The setter pattern of the records that are their own subject, a data item and
// persistent (tasks, team members, process variables, the project's records): a change
// notifies the record's own observers (kind 0, no data), then its data-item observers
// (kind 0, the field's key, and the key of a property computed from it when there is one),
// and marks the record dirty and, while changes are tracked, the project. An equal value
// does nothing.
//
// Memo fields keep rich text (HTML, possibly with picture data). Plain text given to a
// memo setter is stored HTML-escaped, with line breaks and runs of spaces written as
// markup, and read back in its plain-text reading.

#include <string>
#include <string_view>

#include "core/globaldata/DataItem.h"
#include "core/globaldata/RichTextData.h"
#include "core/model/Persist.h"
#include "core/model/Subject.h"
#include "groundwork/HtmlUtil.h"

inline std::u16string_view RecordText(const char16_t* value) {
  return value ? std::u16string_view(value) : std::u16string_view();
}

// The stored form of a text given in the form named by rich.
inline std::u16string MemoStoredForm(const char16_t* text, bool rich) {
  if (rich) return std::u16string(RecordText(text));
  return PlainTextToRichTextData(text);
}

// The stored rich text read in the form named by rich.
inline std::u16string MemoReading(const std::u16string& stored, bool rich) {
  return rich ? stored : RichTextDataToPlainText(stored.c_str());
}

template <class R>
void NotifyRecordChange(R& record, const char16_t* key, const char16_t* dependentKey = nullptr) {
  record.CSubject<R>::Notify(&record, kNotifyChanged, 0);
  record.CSubject<CDataItem>::NotifyText(&record, kNotifyChanged, key);
  if (dependentKey) record.CSubject<CDataItem>::NotifyText(&record, kNotifyChanged, dependentKey);
  record.CPersist<R>::SetDirty(true);
}

// Null counts as empty; texts compare exactly. True when the field changed.
template <class R>
bool AssignRecordText(R& record, std::u16string& field, const char16_t* value, const char16_t* key) {
  const std::u16string_view text = RecordText(value);
  if (field == text) return false;
  field.assign(text);
  NotifyRecordChange(record, key);
  return true;
}

// Compared in the argument's form (current is the field read in that form), so that a
// plain text set again is no change even though escaping altered its stored form.
template <class R>
void AssignRecordMemo(R& record, std::u16string& field, const std::u16string& current, const char16_t* text, bool rich,
                      const char16_t* key) {
  if (current == RecordText(text)) return;
  field = MemoStoredForm(text, rich);
  NotifyRecordChange(record, key);
}
