#pragma once
// The editing state behind the rich edit control, free of any widget: the text, the
// selection, typing and the editing keys, selection and default formats, find, undo,
// RTF and plain-text streams, the clipboard's two forms, and the size the text asks for.
// The control's peer paints the layout and feeds keys and the mouse here, so editing
// behaves the same in tests and on screen.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/RichLayout.h"
#include "platform/text/RichText.h"

namespace rtf {

enum class EditKey { Left, Right, Up, Down, Home, End, Backspace, Delete, Enter, SelectAll, Undo };

// What a copy puts on the clipboard and a paste takes from it.
struct ClipData {
  std::string rtf;      // "Rich Text Format"; empty when there is none
  std::u16string text;  // Unicode text, paragraphs separated by CR LF
};

class RichEditor {
 public:
  RichEditor();

  const RichText& Text() const { return m_text; }

  // Plain text in (CR, LF or CR LF between paragraphs) and out (CR LF), taken as UTF-16
  // unchanged: nothing passes through a narrow code page.
  void SetPlainText(std::u16string_view text);
  std::u16string PlainText() const { return m_text.PlainText(); }
  // Whole-content streams. A failed RTF read keeps what was read and reports false.
  bool LoadRtf(std::string_view rtf, std::string* error = nullptr);
  std::string SaveRtf() const;

  int32_t SelStart() const { return std::min(m_anchor, m_caret); }
  int32_t SelLength() const { return std::abs(m_caret - m_anchor); }
  int32_t Caret() const { return m_caret; }
  int32_t Anchor() const { return m_anchor; }
  // Selects [anchor, caret); positions are clamped, -1 as the caret means the end.
  void SetSel(int32_t anchor, int32_t caret);
  std::u16string SelText() const;
  // Replaces the selection (an edit: undoable, fires OnChange) and puts the caret after it;
  // the text takes the format of the selection's first character.
  void ReplaceSel(std::u16string_view text);
  // The same with rich text, which keeps its formats; false, changing nothing, when the
  // RTF is malformed.
  bool ReplaceSelRtf(std::string_view rtf);

  // The selection's character format, its mask naming the consistent fields; setting
  // applies the masked fields to the selection, or to what is typed next when it is empty.
  CharFormat SelFormat() const;
  void SetSelFormat(const CharFormat& change);
  const CharFormat& DefaultFormat() const { return m_default; }
  void SetDefaultFormat(const CharFormat& change);
  ParaFormat SelParaFormat() const;
  void SetSelParaFormat(const ParaFormat& change);

  int32_t Find(std::u16string_view what, int32_t start, int32_t end, uint32_t options) const {
    return FindText(m_text, what, start, end, options);
  }

  // Keys; Up and Down need the layout the control shows. Returns whether the key was used.
  bool Key(EditKey key, bool shift = false, bool ctrl = false, const RichLayout* layout = nullptr);
  // Typed characters; a CR is a paragraph break.
  void Type(std::u16string_view text);
  bool CanUndo() const { return !m_undo.empty(); }
  bool Undo();

  ClipData Copy() const;
  // Cut copies then deletes; paste prefers the RTF form. Both are edits.
  ClipData Cut();
  void Paste(const ClipData& data);

  // The rectangle, in twips, that the whole text needs at `width`: the request-resize
  // notification's rectangle.
  TwipsRect RequiredRect(const gfx::Surface& reference, int32_t width) const;

  // Counts the changes of the text and of its default format: equal counts, equal content.
  uint64_t Revision() const { return m_revision; }

  bool readOnly = false;
  std::function<void()> onChange;
  std::function<void()> onSelectionChange;

 private:
  struct Snapshot {
    RichText text;
    int32_t anchor, caret;
  };
  void BeginEdit(bool typing);
  void Changed();
  void MoveTo(int32_t position, bool extend);
  CharFormat InsertFormat() const;
  void InsertRich(const RichText& piece);

  RichText m_text;
  CharFormat m_default;
  int32_t m_anchor = 0;
  int32_t m_caret = 0;
  // The format of the next typed text after SetSelFormat on an empty selection.
  bool m_pendingFormatSet = false;
  CharFormat m_pendingFormat;
  std::vector<Snapshot> m_undo;
  bool m_lastWasTyping = false;
  uint64_t m_revision = 0;
};

}  // namespace rtf
