#pragma once
// The rich edit control. The text, selection, editing and formats live in the rich-text
// editing state of platform/text; the control paints its layout through the canvas and
// feeds it keys and the mouse, so editing behaves the same in tests and on screen.

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/RecordingSurface.h"
#include "platform/text/RichEditor.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/StdCtrls.h"

namespace vcl {

class TCustomRichEdit;

enum class TAttributeType { atSelected, atDefaultText };
using enum TAttributeType;

// The character attributes of the selection or of the default text.
class TTextAttributes : public TPersistent {
 public:
  TTextAttributes(TCustomRichEdit& edit, TAttributeType type) : m_edit(edit), m_type(type) {}

  // The extended character format: the mask of a read names the consistent fields, the
  // mask of a write the fields to change.
  rtf::CharFormat GetFormat() const;
  void SetFormat(const rtf::CharFormat& change);

  TColor Color() const;
  void SetColor(TColor color);
  std::u16string Name() const { return GetFormat().face; }
  void SetName(std::u16string_view name);
  int Size() const;  // points
  void SetSize(int points);
  int Height() const;  // pixels at 96 dpi
  void SetHeight(int pixels);
  TFontStyles Style() const;
  void SetStyle(TFontStyles style);
  int Charset() const { return GetFormat().charset; }
  void SetCharset(int charset);
  int Pitch() const { return GetFormat().pitch; }
  void SetPitch(int pitch);
  void Assign(const TPersistent& source) override;

 private:
  TCustomRichEdit& m_edit;
  TAttributeType m_type;
};

enum class TNumberingStyle { nsNone, nsBullet };
using enum TNumberingStyle;

// The paragraph attributes of the selection; indents in pixels at 96 dpi.
class TParaAttributes : public TPersistent {
 public:
  explicit TParaAttributes(TCustomRichEdit& edit) : m_edit(edit) {}

  rtf::ParaFormat GetFormat() const;
  void SetFormat(const rtf::ParaFormat& change);

  TAlignment Alignment() const;
  void SetAlignment(TAlignment alignment);
  int FirstIndent() const;  // the first line, from the left edge
  void SetFirstIndent(int pixels);
  int LeftIndent() const;  // the following lines, relative to the first
  void SetLeftIndent(int pixels);
  int RightIndent() const;
  void SetRightIndent(int pixels);
  TNumberingStyle Numbering() const;
  void SetNumbering(TNumberingStyle numbering);

 private:
  TCustomRichEdit& m_edit;
};

// The lines of a rich edit: its paragraphs. Streams carry RTF, or plain text when
// PlainText is set.
class TRichEditStrings : public TStrings {
 public:
  explicit TRichEditStrings(TCustomRichEdit& edit) : m_edit(edit) {}
  int Count() const override;
  const std::u16string& Strings(int index) const override;
  void SetStrings(int index, std::u16string_view text) override;
  TObject* Objects(int) const override { return nullptr; }
  void SetObjects(int, TObject*) override {}
  void Clear() override;
  void Delete(int index) override;
  void InsertObject(int index, std::u16string_view text, TObject* object) override;

  // False when the stream could not be read or written; a failed RTF read keeps what was
  // read before the fault.
  bool LoadFromStream(std::istream& in);
  bool SaveToStream(std::ostream& out) const;

 private:
  TCustomRichEdit& m_edit;
  mutable std::vector<std::u16string> m_cache;
};

struct TFindOptions {
  bool wholeWord = false;
  bool matchCase = false;
};

using TRichEditResizeEvent = std::function<void(TObject* Sender, TRect Rect)>;

class TCustomRichEdit : public TCustomEdit {
 public:
  explicit TCustomRichEdit(TComponent* AOwner);
  ~TCustomRichEdit() override;
  std::u16string WindowClassName() const override { return u"RICHEDIT"; }

  rtf::RichEditor& Editor() { return m_editor; }
  const rtf::RichEditor& Editor() const { return m_editor; }

  TRichEditStrings& Lines() { return m_lines; }
  // Streams of Lines carry plain text instead of RTF.
  bool PlainText() const { return m_plainText; }
  void SetPlainText(bool plain) { m_plainText = plain; }
  // The text as RTF, and set from RTF (false when it was malformed; the text read stays).
  std::string RtfText() const { return m_editor.SaveRtf(); }
  bool SetRtfText(std::string_view rtf);

  int SelStart() const { return m_editor.SelStart(); }
  void SetSelStart(int start);
  int SelLength() const { return m_editor.SelLength(); }
  void SetSelLength(int length);
  std::u16string SelText() const { return m_editor.SelText(); }
  void SetSelText(std::u16string_view text);
  void SelectAll();
  TTextAttributes& SelAttributes() { return m_selAttributes; }
  TTextAttributes& DefAttributes() { return m_defAttributes; }
  TParaAttributes& Paragraph() { return m_paragraph; }

  // The first match in [start, start + length), or -1.
  int FindText(std::u16string_view text, int start, int length, TFindOptions options) const;

  bool WordWrap() const { return m_wordWrap; }
  void SetWordWrap(bool wrap) {
    m_wordWrap = wrap;
    m_layoutValid = false;
    Invalidate();
  }
  // With ssVertical or ssBoth the vertical bar shows while the text is taller than the
  // view (inside the border, taken off the text's width) and scrolls it by pixels.
  TScrollStyle ScrollBars() const { return m_scrollBars; }
  void SetScrollBars(TScrollStyle s) {
    m_scrollBars = s;
    m_layoutValid = false;
    Invalidate();
  }
  bool HideSelection() const { return m_hideSelection; }
  void SetHideSelection(bool hide) {
    m_hideSelection = hide;
    Invalidate();
  }
  bool BorderVisible() const { return m_border; }
  void SetBorderVisible(bool border) {
    m_border = border;
    m_layoutValid = false;
    Invalidate();
  }
  // Nothing behind the text is painted: the control shows what lies under it.
  bool Transparent() const { return m_transparent; }
  void SetTransparent(bool transparent) {
    m_transparent = transparent;
    Invalidate();
  }

  // Asks for the size the text needs; OnResizeRequest receives it (client pixels, the
  // control's left and top, its width, the text's height).
  void RequestSize();
  TRichEditResizeEvent OnResizeRequest;
  TNotifyEvent OnSelectionChange;
  // Painted after the client area, over the whole control: its own frame.
  std::function<void(TCanvas& canvas, TRect rect)> OnNonClientPaint;

  // The clipboard: the selection as Unicode text and as "Rich Text Format"; paste takes
  // the rich text when there is one, else the text.
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();

  // Prints the text on the current printer under `title`, over the pages' printable area.
  // False when the job failed or the printer refused it (nothing is left half printed).
  bool Print(std::u16string_view title);

  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  // A reader reads and edits the editor's text (a CR between paragraphs).
  TAccessibleText AccessibleText() const override;
  bool EditAccessibleText(int start, int end, std::u16string_view text) override;
  bool SelectAccessibleText(int anchor, int caret) override;
  // A press puts the caret (Shift: extends the selection); dragging selects.
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Paint() override;
  bool WantsKey(WORD key, TShiftState shift) const override;
  // Committed text is typed at the caret (one edit, one undo step); composed text shows
  // underlined at the caret.
  void Composition(std::u16string_view commit, std::u16string_view preedit) override;
  TRect CompositionCaret() const override;

  // How far the text is scrolled up, in pixels: the caret is kept in view.
  int ScrollTop() const;
  // How far the text is scrolled to the left, in pixels; only text that is not wrapped and
  // is wider than the view scrolls sideways (with the horizontal bar the style names).
  int ScrollLeft() const;
  TRect ScrollBarArea() const override;
  TRect ClientRect() const override;
  void UpdateScrollBars() override;
  void WndProc(TMessage& Message) override;
  bool ScrollsByWheel() const override { return m_vertBar; }
  // Scrolls the caret into view (every edit and selection change does it too).
  void ScrollToCaret();

  // The layout of the client area as last painted or measured.
  const rtf::RichLayout& Layout();

 protected:
  void TextChanged() override;
  // A taller or wider view scrolls back no further than its text needs: text that now fits
  // is shown from its first line.
  void Resize() override;

 private:
  void EditorKeyDown(WORD& Key, TShiftState Shift);
  friend class TTextAttributes;
  friend class TParaAttributes;
  friend class TRichEditStrings;
  void EditorChanged();
  void SelectionChanged();
  // Keeps the caret in view: at once for a control that shows, else when the scroll is
  // next asked for (a hidden helper is laid out only when something needs its layout).
  void FollowCaret();
  void SettleScroll() const;
  int LayoutWidthTwips() const;
  int BarRoom() const;
  int BottomBarRoom() const;
  void FormatLayout();
  // The laid-out text's height and the view's, in pixels.
  int TextHeightPixels() const;
  int ViewHeightPixels() const;
  int TextWidthPixels() const;
  int ViewWidthPixels() const;
  int32_t PositionAt(int X, int Y);
  int Inset() const;
  void PaintPreedit(TCanvas& c);
  TRect PreeditOrigin() const;

  rtf::RichEditor m_editor;
  TTextAttributes m_selAttributes;
  TTextAttributes m_defAttributes;
  TParaAttributes m_paragraph;
  TRichEditStrings m_lines;
  gfx::RecordingSurface m_reference;
  rtf::RichLayout m_layout;
  bool m_layoutValid = false;
  int m_layoutWidth = -1, m_layoutHeight = -1;  // the control's size the layout is for
  bool m_vertBar = false;                       // decided with the layout
  bool m_horzBar = false;                       // likewise
  bool m_syncing = false;
  bool m_dragging = false;
  double m_scrollTop = 0;                // twips
  double m_scrollLeft = 0;               // twips
  mutable bool m_scrollPending = false;  // the caret moved while the control did not show
  bool m_plainText = false;
  bool m_wordWrap = true;
  TScrollStyle m_scrollBars = ssNone;
  bool m_hideSelection = true;
  bool m_border = true;
  bool m_transparent = false;
  std::u16string m_preedit;  // the text being composed
};

class TRichEdit : public TCustomRichEdit {
 public:
  explicit TRichEdit(TComponent* AOwner) : TCustomRichEdit(AOwner) {}
};

using TTntRichEdit = TRichEdit;

}  // namespace vcl
