#pragma once
// The rich edit of node text: the chart's in-place editor, and its hidden helper through
// which nodes read, format and lay out their rich text. The attribute objects add what the
// diagram's formatting commands need over the plain ones: background colour, effects, the
// link effect, and a mixed ("indeterminate") answer wherever a selection can differ.

#include <cstdint>
#include <memory>
#include <string>

#include "lv/diagram/FlowAttributes.h"
#include "platform/vcl/Accessibility.h"
#include "platform/vcl/RichEdit.h"

class TFlowChart;

// The six effects of the formatting commands.
enum TTextEffect : unsigned {
  teBold = 1u << 0,
  teItalic = 1u << 1,
  teUnderline = 1u << 2,
  teStrikeOut = 1u << 3,
  teSuperscript = 1u << 4,
  teSubscript = 1u << 5,
};
using TTextEffects = unsigned;

// An effect of a selection: off, on, or mixed.
enum TEffectState : int { esOff = 0, esOn = 1, esMixed = 2 };

class TTextAttributes2 : public vcl::TTextAttributes {
 public:
  TTextAttributes2(vcl::TCustomRichEdit& edit, vcl::TAttributeType type) : vcl::TTextAttributes(edit, type) {}

  // The window colour stands for the automatic background.
  vcl::TColor GetBackColor() const;
  void SetBackColor(vcl::TColor color);
  TTextEffects GetEffects() const;
  void SetEffects(TTextEffects effects);
  TEffectState GetEffectState(uint32_t maskBit, uint32_t effectBit) const;
  // esMixed changes nothing.
  void SetEffectState(uint32_t maskBit, uint32_t effectBit, TEffectState state);
  TEffectState GetLink() const;
  void SetLink(TEffectState state);
  // From another TTextAttributes2 also the background colour, effects and link state.
  void Assign(const vcl::TPersistent& source) override;
};

// Paragraph attributes of the selection in twips; mixed values read as the
// indeterminate member of each enumeration.
class TParaAttributes2 : public vcl::TParaAttributes {
 public:
  explicit TParaAttributes2(vcl::TCustomRichEdit& edit) : vcl::TParaAttributes(edit) {}

  THorizontalAlign GetHorizontalAlign() const;
  // haIndeterminate changes nothing.
  void SetHorizontalAlign(THorizontalAlign align);
  TNumberingStyle2 GetNumbering() const;
  void SetNumbering(TNumberingStyle2 numbering);
  int GetSpaceBefore() const;  // 0 when mixed
  void SetSpaceBefore(int twips);
  int GetSpaceAfter() const;
  void SetSpaceAfter(int twips);
  TLineSpacing2 GetLineSpacing() const;
  void SetLineSpacing(TLineSpacing2 spacing);
  // The indents, whether or not the selection agrees on them.
  int GetStartIndent() const { return GetFormat().startIndent; }
  void SetStartIndent(int twips);
  int GetOffset() const { return GetFormat().offset; }
  void SetOffset(int twips);
  int GetRightIndent() const { return GetFormat().rightIndent; }
  void SetRightIndent(int twips);

 private:
  // A field in twips: its value when the selection agrees on it, else 0; and set alone.
  int Consistent(uint32_t mask, int32_t rtf::ParaFormat::*field) const;
  void SetTwips(uint32_t mask, int32_t rtf::ParaFormat::*field, int twips);
};

// Whether the editor's window lets what lies under it show through.
enum class TRichEditLook { kFramed, kTransparent };

class TFlowRichEdit : public vcl::TTntRichEdit, public vcl::IAccessibleControl {
 public:
  TFlowRichEdit(vcl::TComponent* owner, TRichEditLook look);
  ~TFlowRichEdit() override;

  TFlowChart* Chart() const { return m_chart; }
  TTextAttributes2& SelAttributes2() { return *m_selAttributes2; }
  TTextAttributes2& DefAttributes2() { return *m_defAttributes2; }
  TParaAttributes2& Paragraph2() { return *m_paragraph2; }

  // Places the editor over a node in client pixels; a caption editor follows its text's
  // width. Asks for the size the text needs.
  void SetEditBounds(TVerticalAlign align, bool isLabel, const vcl::TRect& rect);
  // The text asks for `rect`: the editor grows by the node's vertical alignment, and a
  // caption editor centres on its text's width.
  using vcl::TCustomRichEdit::RequestSize;
  void RequestSize(const vcl::TRect& rect);
  const vcl::TRect& BoundsRect() const { return m_boundsRect; }
  const vcl::TRect& RequestedRect() const { return m_requestedRect; }
  bool IsLabel() const { return m_isLabel; }
  bool EditorReadOnly() const { return ReadOnly(); }
  void SetEditorReadOnly(bool value) { SetReadOnly(value); }
  // Forgets the rectangles between two edits.
  void ResetBounds();
  // A node that fits its width to its text may grow to `pixels` wide while it is edited:
  // the editor widens with the text up to there (0: it keeps its width).
  void SetGrowWidth(int pixels) { m_growWidth = pixels; }
  // The width of the whole text's ink laid out unwrapped (at most 14400 twips), in pixels.
  int TextInkWidth();
  // Loads a node's stored text (RTF, or plain bytes that are none), unless the editor still
  // holds what it last loaded so, unchanged since: a node reads its text several times over.
  void LoadStoredText(const std::string& text);
  // How often LoadStoredText read a text: the work the reuse spares.
  uint64_t StoredTextReads() const { return m_storedTextReads; }

  // Escape ends the edit; so does Return when the chart's EditorReturn says so.
  void KeyDown(WORD& Key, vcl::TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  void DoExit() override;
  // A character message posted to the editor types the character, as a key press does.
  void WndProc(vcl::TMessage& message) override;
  // The text edited in a shape is the drawing's: in the document's colours (a white
  // field, dark letters), whatever the desktop's scheme.
  void Paint() override;
  // A reader hears the in-place editor as a field named by the kind of what it edits.
  void DescribeAccessible(vcl::TAccessibleInfo& info) const override;

 private:
  void PaintFrame(vcl::TCanvas& canvas, vcl::TRect rect);

  TFlowChart* m_chart;
  std::unique_ptr<TTextAttributes2> m_selAttributes2;
  std::unique_ptr<TTextAttributes2> m_defAttributes2;
  std::unique_ptr<TParaAttributes2> m_paragraph2;
  bool m_isLabel = false;
  bool m_swallowReturn = false;  // the Return that ended the edit types nothing
  int m_growWidth = 0;           // pixels; 0 while the editor keeps its width
  TVerticalAlign m_verticalAlign = vaTop;
  vcl::TRect m_boundsRect;
  vcl::TRect m_requestedRect;
  std::string m_storedText;  // what LoadStoredText last read
  uint64_t m_storedRevision = UINT64_MAX;
  uint64_t m_storedTextReads = 0;
};
