/*
 * Keeps a rich text with a selection, given by anchor and caret, and edits it by keys, typing,
 * formatting and clipboard data. An edit that can be undone first stores a snapshot through
 * BeginEdit, then changes m_text, and ends in Changed, which raises the revision and calls
 * onChange. Loading a whole text drops the undo steps instead. A format chosen with nothing
 * selected waits as the pending format until text is inserted or the selection moves. Key turns
 * keys into these calls and needs a layout just for Up and Down.
 */
#include "platform/text/RichEditor.h"

#include <unicode/uchar.h>

#include "platform/text/RtfReader.h"
#include "platform/text/RtfWriter.h"

namespace rtf {

namespace {

constexpr std::size_t kUndoDepth = 100;

bool IsWord(char16_t c) { return u_isalnum(c) || c == u'_'; }

}  // namespace

RichEditor::RichEditor() { m_text.Clear(m_default, ParaFormat{}); }

void RichEditor::Changed() {
  ++m_revision;
  if (onChange) onChange();
}

// Must run before the text changes, since it stores the text and selection as they are. Typing
// right after typing adds no snapshot: a, b and c typed in a row go with one Undo, while a SetSel
// in between starts a new step.
void RichEditor::BeginEdit(bool typing) {
  if (!(typing && m_lastWasTyping && !m_undo.empty())) {
    m_undo.push_back(Snapshot{m_text, m_anchor, m_caret});
    if (m_undo.size() > kUndoDepth) m_undo.erase(m_undo.begin());
  }
  m_lastWasTyping = typing;
}

void RichEditor::SetPlainText(std::u16string_view text) {
  m_text.Clear(m_default, ParaFormat{});
  m_text.Replace(0, 0, text, m_default);
  m_undo.clear();
  m_lastWasTyping = false;
  m_anchor = m_caret = 0;
  Changed();
}

// Reads straight into m_text, so the undo steps and the selection are reset even when reading
// fails; false then comes back with the reader's error.
bool RichEditor::LoadRtf(std::string_view rtf, std::string* error) {
  const ReadResult r = ReadRtf(rtf, m_text, m_default);
  if (error) *error = r.error;
  m_undo.clear();
  m_lastWasTyping = false;
  m_anchor = m_caret = 0;
  Changed();
  return r.ok;
}

std::string RichEditor::SaveRtf() const { return WriteRtf(m_text); }

void RichEditor::SetSel(int32_t anchor, int32_t caret) {
  const int32_t n = m_text.Length();
  if (caret < 0) caret = n;
  anchor = std::clamp(anchor, 0, n);
  caret = std::clamp(caret, 0, n);
  const bool moved = anchor != m_anchor || caret != m_caret;
  m_anchor = anchor;
  m_caret = caret;
  m_lastWasTyping = false;
  if (moved) {
    m_pendingFormatSet = false;
    if (onSelectionChange) onSelectionChange();
  }
}

std::u16string RichEditor::SelText() const { return m_text.TextRange(SelStart(), SelStart() + SelLength()); }

CharFormat RichEditor::InsertFormat() const {
  if (m_pendingFormatSet) return m_pendingFormat;
  // Text that replaces a selection takes the format of its first character.
  const int32_t start = SelStart();
  return m_text.FormatAt(SelLength() ? start + 1 : start);
}

void RichEditor::ReplaceSel(std::u16string_view text) {
  BeginEdit(false);
  const int32_t start = SelStart();
  const CharFormat f = InsertFormat();
  const int32_t before = m_text.Length();
  m_text.Replace(start, start + SelLength(), text, f);
  // Measured from the lengths rather than from the argument; SelLength() still tells the old
  // selection, as anchor and caret move below. From length 10 with 3 selected to length 9 makes 9
  // - (10 - 3) = 2 inserted.
  const int32_t inserted = m_text.Length() - (before - SelLength());
  m_pendingFormatSet = false;
  m_anchor = m_caret = start + inserted;
  Changed();
  if (onSelectionChange) onSelectionChange();
}

CharFormat RichEditor::SelFormat() const {
  if (SelLength() == 0 && m_pendingFormatSet) return m_pendingFormat;
  return m_text.GetCharFormat(SelStart(), SelStart() + SelLength());
}

void RichEditor::SetSelFormat(const CharFormat& change) {
  if (SelLength() == 0) {
    // With nothing selected, existing characters stay as they are and the change waits for the
    // next insertion. The format at the caret is taken just the first time, so bold and then
    // italic add up to both.
    if (!m_pendingFormatSet) m_pendingFormat = m_text.FormatAt(m_caret);
    ApplyCharFormat(m_pendingFormat, change);
    m_pendingFormat.mask = CharMaskAll;
    m_pendingFormatSet = true;
    if (m_text.Length() == 0) ApplyCharFormat(m_text.Paragraphs()[0].markFormat, change);
    return;
  }
  BeginEdit(false);
  m_text.SetCharFormat(SelStart(), SelStart() + SelLength(), change);
  Changed();
}

void RichEditor::SetDefaultFormat(const CharFormat& change) {
  ApplyCharFormat(m_default, change);
  m_default.mask = CharMaskAll;
  ++m_revision;
  // An empty control shows its default format.
  if (m_text.Length() == 0) m_text.Clear(m_default, m_text.Paragraphs()[0].format);
}

ParaFormat RichEditor::SelParaFormat() const { return m_text.GetParaFormat(SelStart(), SelStart() + SelLength()); }

void RichEditor::SetSelParaFormat(const ParaFormat& change) {
  BeginEdit(false);
  m_text.SetParaFormat(SelStart(), SelStart() + SelLength(), change);
  Changed();
}

void RichEditor::MoveTo(int32_t position, bool extend) { SetSel(extend ? m_anchor : position, position); }

bool RichEditor::Key(EditKey key, bool shift, bool ctrl, const RichLayout* layout) {
  const std::u16string text = m_text.Text();
  const int32_t n = static_cast<int32_t>(text.size());
  // Skips what is no word, then the word: in "one, two" it goes from 8 to 5, then from 5 to 0.
  // wordRight skips the word first and stops at the start of the next, from 0 to 5.
  auto wordLeft = [&](int32_t p) {
    while (p > 0 && !IsWord(text[static_cast<std::size_t>(p) - 1])) --p;
    while (p > 0 && IsWord(text[static_cast<std::size_t>(p) - 1])) --p;
    return p;
  };
  auto wordRight = [&](int32_t p) {
    while (p < n && IsWord(text[static_cast<std::size_t>(p)])) ++p;
    while (p < n && !IsWord(text[static_cast<std::size_t>(p)])) ++p;
    return p;
  };
  const ParaPos here = m_text.Locate(m_caret);
  switch (key) {
    case EditKey::Left:
      if (!shift && SelLength()) return MoveTo(SelStart(), false), true;
      MoveTo(ctrl ? wordLeft(m_caret) : std::max(m_caret - 1, 0), shift);
      return true;
    case EditKey::Right:
      if (!shift && SelLength()) return MoveTo(SelStart() + SelLength(), false), true;
      MoveTo(ctrl ? wordRight(m_caret) : std::min(m_caret + 1, n), shift);
      return true;
    case EditKey::Home: MoveTo(ctrl ? 0 : m_text.PositionOf(here.paragraph), shift); return true;
    case EditKey::End:
      MoveTo(ctrl ? n : m_text.PositionOf(here.paragraph) + m_text.Paragraphs()[here.paragraph].Length(), shift);
      return true;
    case EditKey::Up:
    case EditKey::Down: {
      if (!layout) return false;
      const RichLayout::Caret c = layout->CaretAt(m_caret);
      const double y = key == EditKey::Up ? c.top - 1 : c.top + c.height + 1;
      if (y < 0) return MoveTo(0, shift), true;
      MoveTo(layout->HitTest(c.x, y), shift);
      return true;
    }
    case EditKey::SelectAll: SetSel(0, n); return true;
    case EditKey::Undo: return Undo();
    case EditKey::Backspace:
    case EditKey::Delete: {
      if (readOnly) return false;
      if (SelLength() == 0) {
        const bool back = key == EditKey::Backspace;
        // Without ctrl this is -1 at the start of the text and n + 1 at its end; the key is then
        // taken without effect.
        const int32_t other =
            back ? (ctrl ? wordLeft(m_caret) : m_caret - 1) : (ctrl ? wordRight(m_caret) : m_caret + 1);
        if (other < 0 || other > n) return true;
        // Selects the piece to go without a call to onSelectionChange. The snapshot taken in
        // ReplaceSel holds this selection, so Undo brings the piece back selected.
        m_anchor = other;
      }
      ReplaceSel(u"");
      return true;
    }
    case EditKey::Enter:
      if (readOnly) return false;
      Type(u"\r");
      return true;
  }
  return false;
}

void RichEditor::Type(std::u16string_view text) {
  if (readOnly || text.empty()) return;
  const bool typing = SelLength() == 0;
  BeginEdit(typing);
  const int32_t start = SelStart();
  const CharFormat f = InsertFormat();
  const int32_t before = m_text.Length() - SelLength();
  m_text.Replace(start, start + SelLength(), text, f);
  m_pendingFormatSet = false;
  m_anchor = m_caret = start + (m_text.Length() - before);
  m_lastWasTyping = typing;
  Changed();
  if (onSelectionChange) onSelectionChange();
}

bool RichEditor::Undo() {
  if (m_undo.empty()) return false;
  Snapshot s = std::move(m_undo.back());
  m_undo.pop_back();
  m_text = std::move(s.text);
  m_anchor = s.anchor;
  m_caret = s.caret;
  m_lastWasTyping = false;
  Changed();
  if (onSelectionChange) onSelectionChange();
  return true;
}

ClipData RichEditor::Copy() const {
  ClipData d;
  if (SelLength() == 0) return d;
  d.rtf = WriteRtf(m_text, SelStart(), SelStart() + SelLength());
  std::u16string t;
  for (char16_t c : SelText()) {
    if (c == ParagraphMark) {
      t += u"\r\n";
    } else {
      t += c;
    }
  }
  d.text = std::move(t);
  return d;
}

ClipData RichEditor::Cut() {
  ClipData d = Copy();
  if (!readOnly && SelLength()) ReplaceSel(u"");
  return d;
}

// Takes no snapshot and calls no handler; the caller does both around it. Two paragraphs "ab" and
// "c" put in at 3 bring one mark: "ab" at 3, the mark at 5, "c" at 6, caret at 7, and "c" joins
// the text that followed.
void RichEditor::InsertRich(const RichText& piece) {
  // The piece's runs keep their formats; its paragraphs but the last keep theirs.
  int32_t pos = SelStart();
  m_text.Replace(pos, pos + SelLength(), u"", m_text.FormatAt(pos));
  const auto& ps = piece.Paragraphs();
  for (std::size_t i = 0; i < ps.size(); ++i) {
    for (const rtf::Run& r : ps[i].runs) {
      m_text.Replace(pos, pos, r.text, r.format);
      pos += static_cast<int32_t>(r.text.size());
    }
    if (i + 1 < ps.size()) {
      m_text.Replace(pos, pos, u"\r", ps[i].markFormat);
      ParaFormat f = ps[i].format;
      f.mask = ParaMaskAll;
      // Set while pos is still before the new mark, so it applies to the finished paragraph and
      // not to the one after.
      m_text.SetParaFormat(pos, pos, f);
      ++pos;
    }
  }
  m_anchor = m_caret = pos;
}

// Reads into a piece of its own first, so unreadable RTF leaves the text, selection and undo steps
// as they were, and Paste can fall back to plain text.
bool RichEditor::ReplaceSelRtf(std::string_view rtf) {
  RichText piece;
  if (!ReadRtf(rtf, piece, m_default).ok) return false;
  BeginEdit(false);
  InsertRich(piece);
  Changed();
  if (onSelectionChange) onSelectionChange();
  return true;
}

void RichEditor::Paste(const ClipData& data) {
  if (readOnly) return;
  if (!data.rtf.empty() && ReplaceSelRtf(data.rtf)) return;
  if (!data.text.empty()) ReplaceSel(data.text);
}

TwipsRect RichEditor::RequiredRect(const gfx::Surface& reference, int32_t width) const {
  RichLayout layout(reference);
  FormatRequest r;
  // Half the largest value as bottom, so the height hardly limits the layout and sums with it have
  // room before they overflow.
  r.rect = {0, 0, width, INT32_MAX / 2};
  const FormatResult res = layout.Format(m_text, r);
  return res.used;
}

}  // namespace rtf
