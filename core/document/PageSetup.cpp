/*
 * Persists a document's print settings, from paper, margins and scaling to header and footer
 * texts, and announces changes to them. A text goes through AssignText, which stores it only when
 * it differs and then calls Changed, the one place here that notifies observers and marks the
 * record dirty.
 */
#include "core/document/PageSetup.h"

IMPLEMENT_PERSIST_CLASS(CPageSetup, "A41E905B-651E-4c2e-B26B-7F2F0544FB3C")
// clang-format off
BEGIN_PERSIST_MAP(CPageSetup)
  PersistEntry<&CPageSetup::m_orientation>("Orientation"),
  PersistEntry<&CPageSetup::m_scaling>("Scaling"),
  PersistEntry<&CPageSetup::m_adjustSize>("AdjustSize"),
  PersistEntry<&CPageSetup::m_fitWide>("FitWide"),
  PersistEntry<&CPageSetup::m_fitTall>("FitTall"),
  PersistEntry<&CPageSetup::m_paperSize>("PaperSize"),
  PersistEntry<&CPageSetup::m_layoutStyle>("LayoutStyle"),
  PersistEntry<&CPageSetup::m_centering>("Centering"),
  PersistEntry<&CPageSetup::m_leftMargin>("LeftMargin"),
  PersistEntry<&CPageSetup::m_rightMargin>("RightMargin"),
  PersistEntry<&CPageSetup::m_topMargin>("TopMargin"),
  PersistEntry<&CPageSetup::m_bottomMargin>("BottomMargin"),
  PersistEntry<&CPageSetup::m_headerMargin>("HeaderMargin"),
  PersistEntry<&CPageSetup::m_footerMargin>("FooterMargin"),
  PersistEntry<&CPageSetup::m_header>("Header"),
  PersistEntry<&CPageSetup::m_footer>("Footer"),
  PersistEntry<&CPageSetup::m_columnHeadings>("ColumnHeadings"),
  PersistEntry<&CPageSetup::m_pageMode>("PageMode"),
  PersistEntry<&CPageSetup::m_overlap>("Overlap"),
  PersistEntry<&CPageSetup::m_swimLanes>("SwimLanes"),
  PersistEntry<&CPageSetup::m_phases>("Phases"),
  PersistEntry<&CPageSetup::m_pageOrder>("PageOrder"),
END_PERSIST_MAP()
// clang-format on

void CPageSetup::AssignText(std::u16string& field, const char16_t* value) {
  // Null counts as empty, so passing null for a header that is already empty returns at the
  // comparison, without a notification or a dirty mark.
  const std::u16string_view text = value ? std::u16string_view(value) : std::u16string_view();
  if (field == text) return;
  field.assign(text);
  Changed();
}

// Observers refresh the whole record: no field is named.
void CPageSetup::Changed() {
  // Sent after the field has been stored, so observers that reread the record get the new value.
  Notify(this, kNotifyChanged, 0);
  SetDirty(true);
}
