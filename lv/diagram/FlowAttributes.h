#pragma once
// What a node owns besides its geometry: the attributes of its text, read from and
// written into its rich text; its fill and its drop shadow, plain values that tell the
// node when they change.

#include <functional>

#include "lv/diagram/FlowPaint.h"
#include "platform/vcl/Controls.h"

class TDiagramElement;
class TFlowItem;
class TFlowNode;
class TFlowRichEdit;

enum THorizontalAlign : int { haLeft = 0, haRight = 1, haCenter = 2, haIndeterminate = 3 };
enum TVerticalAlign : int { vaTop = 0, vaMiddle = 1, vaBottom = 2, vaIndeterminate = 3 };
enum TNumberingStyle2 : int { ns2None = 0, ns2Bullet = 1, ns2Numbers = 2, ns2Indeterminate = 3 };
enum TLineSpacing2 : int { ls2Single = 0, ls2OneAndOneHalf = 1, ls2Double = 2, ls2Indeterminate = 3 };
enum TShadowPlacement : int { spTopLeft = 0, spTopRight = 1, spBottomRight = 2, spBottomLeft = 3 };

using TFlowChangeEvent = std::function<void(vcl::TPersistent* sender)>;

// The paragraph and font attributes of a node's text. Each getter answers what the last
// Update read from the rich text; each paragraph setter changes the rich text at once
// (through the in-place editor's selection while the node is edited, else the whole text
// through the chart's helper rich edit) and stores it as the node's text. The vertical
// alignment is the node's own, not part of the rich text.
class TFlowAttributes : public vcl::TPersistent {
 public:
  explicit TFlowAttributes(TFlowNode* node);
  ~TFlowAttributes() override;
  // From other text attributes only the vertical alignment, without OnChange.
  void Assign(const vcl::TPersistent& source) override;

  TFlowNode* Node() const { return m_node; }
  virtual void SetHorizontalAlign(THorizontalAlign value);
  virtual THorizontalAlign GetHorizontalAlign() const { return m_horizontalAlign; }
  virtual void SetVerticalAlign(TVerticalAlign value);
  virtual TVerticalAlign GetVerticalAlign() const;
  virtual void SetNumbering(TNumberingStyle2 value);
  virtual TNumberingStyle2 GetNumbering() const { return m_numbering; }
  virtual void SetSpaceBefore(int value);
  virtual int GetSpaceBefore() const { return m_spaceBefore; }
  virtual void SetSpaceAfter(int value);
  virtual int GetSpaceAfter() const { return m_spaceAfter; }
  virtual void SetLineSpacing(TLineSpacing2 value);
  virtual TLineSpacing2 GetLineSpacing() const { return m_lineSpacing; }
  virtual void SetFirstIndent(int value);
  virtual int GetFirstIndent() const { return m_firstIndent; }
  virtual void SetLeftIndent(int value);
  virtual int GetLeftIndent() const { return m_leftIndent; }
  virtual void SetRightIndent(int value);
  virtual int GetRightIndent() const { return m_rightIndent; }
  // Copies the font and applies it to the text.
  virtual void SetFont(const vcl::TFont& font);
  // The font; changing its properties formats the text. A change of one property of a
  // selection of mixed formats keeps the others as they are.
  virtual vcl::TFont& GetFont();
  virtual void SetOnChange(TFlowChangeEvent handler) { m_onChange = std::move(handler); }
  virtual void DoChange();
  virtual void OnFontChange(vcl::TObject* sender);
  // Reads every attribute back from the text (the editor's selection while editing).
  virtual void Update();

  // The rich edit the node's text is read through; BeginFormat prepares it for a change
  // (its selection, or all of the text) and EndFormat puts an in-place caret back.
  TFlowRichEdit* GetRichEdit() const;
  TFlowRichEdit* BeginFormat();
  void EndFormat();

 private:
  // A paragraph change: BeginFormat, the change, EndFormat, the text back to the node.
  template <typename Change>
  void FormatParagraph(Change change);
  void StoreText(TFlowRichEdit* edit);
  int NumberingOffset() const { return m_numbering == ns2Bullet || m_numbering == ns2Numbers ? 360 : 0; }

  TFlowNode* m_node;
  int m_savedCaret = 0;
  bool m_formatting = false;
  THorizontalAlign m_horizontalAlign = haIndeterminate;
  TNumberingStyle2 m_numbering = ns2None;
  int m_spaceBefore = 0;
  int m_spaceAfter = 0;
  TLineSpacing2 m_lineSpacing = ls2Single;
  int m_firstIndent = 0;
  int m_leftIndent = 0;
  int m_rightIndent = 0;
  vcl::TFont m_font;
  vcl::TFont m_remembered;
  TFlowChangeEvent m_onChange;
};

// The fill: a colour under a pattern brush; a clear brush makes the node transparent.
class TFlowBackground : public vcl::TPersistent {
 public:
  explicit TFlowBackground(TFlowItem* node);
  void Assign(const vcl::TPersistent& source) override;

  TFlowItem* Node() const { return m_node; }
  virtual void SetTransparent(bool value);
  virtual bool GetTransparent() const { return m_brush.Style() == vcl::bsClear; }
  vcl::TColor Color() const { return m_color; }
  virtual void SetColor(vcl::TColor value);
  TNotifyBrush& Brush() { return m_brush; }
  const TNotifyBrush& Brush() const { return m_brush; }
  virtual void SetBrush(const vcl::TBrush& brush) { m_brush.Assign(brush); }
  // Also reaches the brush's own changes.
  virtual void SetOnChange(TFlowChangeEvent handler);
  virtual void DoChange();
  // "Color", "PatternColor" and "PatternStyle" of the node's "Background" element; the
  // node adds its picture.
  void SaveToXml(TDiagramElement& element) const;
  void LoadFromXml(const TDiagramElement& element);

 private:
  TFlowItem* m_node;
  vcl::TColor m_color = vcl::clWindow;
  TNotifyBrush m_brush;
  TFlowChangeEvent m_onChange;
};

class TFlowShadow : public vcl::TPersistent {
 public:
  explicit TFlowShadow(TFlowItem* node);
  // Copies visibility, placement and brush; the offset stays.
  void Assign(const vcl::TPersistent& source) override;

  TFlowItem* Node() const { return m_node; }
  bool Visible() const { return m_visible; }
  void SetVisible(bool value);
  TShadowPlacement Placement() const { return m_placement; }
  void SetPlacement(TShadowPlacement value);
  int Offset() const { return m_offset; }
  void SetOffset(int value);
  // Where the shadow lies from its node: the offset towards the placement's corner.
  vcl::TPoint Displacement() const;
  TNotifyBrush& Brush() { return m_brush; }
  const TNotifyBrush& Brush() const { return m_brush; }
  void SetBrush(const vcl::TBrush& brush);
  void SetOnChange(TFlowChangeEvent handler);
  void DoChange();
  // The node's "Shadow" element.
  void SaveToXml(TDiagramElement& element) const;
  void LoadFromXml(const TDiagramElement& element);

 private:
  TFlowItem* m_node;
  bool m_visible = true;
  TNotifyBrush m_brush;
  TShadowPlacement m_placement = spBottomRight;
  int m_offset = 120;
  TFlowChangeEvent m_onChange;
};
