#pragma once
// The formatting record of the system: the look of a diagram item (fill, line, shadow,
// connector routing, arrow heads, text), of an idea, of a form control and of a piece of
// HTML text (font, alignment, indents, spacing, numbering, borders, background).
//
// Besides its thirty-five persisted attributes (a name, a kind and thirty-three formatting
// attributes) a style carries two masks that are never saved, over the same bits:
// - the attribute mask: the attributes the style carries. Every effective setter sets its
//   attribute's bit; the code that applies a style applies only the attributes whose bits
//   are set.
// - the overlay mask: the attributes that differ among several styles laid over one
//   another (OverlayStyle), shown as indeterminate by the style dialogs. A setter given
//   the value already stored still applies it (mask bit, notification, dirty flag) when
//   the attribute's overlay bit is set: an indeterminate value the user confirms is
//   applied.
//
// Setters that change something notify the observers with kind 0 and data 0 (no property
// is named), mark the style dirty and, while changes are tracked, the project. Colours are
// 0x00BBGGRR (red in the lowest byte); indents and paragraph spacings are in twips.
//
// Two attributes have an effective value: GetPatternStyle answers patNone while the
// background is clNone, and GetBorderStyle answers bdrNone while the border colour is
// clNone. Everything that reads a style goes through the getters and sees those values;
// the persisted members keep what was stored.

#include <cstdint>
#include <string>

#include "core/model/ObjectCollection.h"
#include "core/model/Persist.h"
#include "core/model/Subject.h"

class CStyle : public CPersist<CStyle>, public CSubject<CStyle> {
  DECLARE_PERSIST_CLASS(CStyle)
 public:
  enum CStyleType : int32_t {
    styBuiltIn = 0,      // comes with the tool: never deleted nor renamed by the style manager
    styUserDefined = 1,  // made by the user
    styAnonymous = 2,    // the own style of one item, named by AssignName
  };
  enum CCopyType : int32_t { cpyMasked = 0, cpyAll = 1 };
  enum CPatternStyle : int32_t {
    patSolid = 0,
    patNone = 1,
    patHorizontal = 2,
    patVertical = 3,
    patForwardDiagonal = 4,
    patBackwardDiagonal = 5,
    patCross = 6,
    patDiagonalCross = 7,
  };
  enum CBorderStyle : int32_t {
    bdrSolid = 0,
    bdrDash = 1,
    bdrDot = 2,
    bdrDashDot = 3,
    bdrDashDotDot = 4,
    bdrNone = 5,
    bdrInsideFrame = 6,
    bdrDouble = 7,
  };
  enum CTextAlign : int32_t { txaLeft = 0, txaRight = 1, txaCenter = 2 };
  enum CVerticalAlign : int32_t { vtaTop = 0, vtaMiddle = 1, vtaBottom = 2 };
  // The diagram model's connector kinds, passed through unchanged.
  enum CConnectorStyle : int32_t {
    conStraight = 0,
    conRightAngle = 1,
    conRightAngleTweaked = 2,
    conCustom = 3,
    conLightningBolt = 4,
    conGoods = 5,
    conNone = 6,
  };
  // The diagram model's arrow heads.
  enum CArrowStyle : int32_t {
    arrNone = 0,
    arrOpenArrow = 1,
    arrFilledArrow = 2,
    arrEmptyArrow = 3,
    arrFilledDiamond = 4,
    arrEmptyDiamond = 5,
    arrFilledCircle = 6,
    arrEmptyCircle = 7,
    arrPlusCircle = 8,
    arrMinusCircle = 9,
  };
  enum CLineSpacing : int32_t { lspSingle = 0, lspOneAndHalf = 1, lspDouble = 2 };
  enum CNumbering : int32_t { numNone = 0, numBullets = 1, numNumbers = 2 };

  // Bits of the attribute mask and the overlay mask. Name and Type have none; the shadow
  // flag and its colour share one.
  static constexpr uint32_t mskBackgroundColor = 1u << 0;
  static constexpr uint32_t mskBorderTop = 1u << 1;
  static constexpr uint32_t mskBorderBottom = 1u << 2;
  static constexpr uint32_t mskBorderLeft = 1u << 3;
  static constexpr uint32_t mskBorderRight = 1u << 4;
  static constexpr uint32_t mskBorderColor = 1u << 5;
  static constexpr uint32_t mskBorderWidth = 1u << 6;
  static constexpr uint32_t mskBorderStyle = 1u << 7;
  static constexpr uint32_t mskColor = 1u << 8;
  static constexpr uint32_t mskFontName = 1u << 9;
  static constexpr uint32_t mskFontSize = 1u << 10;
  static constexpr uint32_t mskItalic = 1u << 11;
  static constexpr uint32_t mskBold = 1u << 12;
  static constexpr uint32_t mskStrikeThrough = 1u << 13;
  static constexpr uint32_t mskUnderline = 1u << 14;
  static constexpr uint32_t mskTextAlign = 1u << 15;
  static constexpr uint32_t mskVerticalAlign = 1u << 16;
  static constexpr uint32_t mskArrowBegin = 1u << 17;
  static constexpr uint32_t mskArrowBeginSize = 1u << 18;
  static constexpr uint32_t mskArrowEnd = 1u << 19;
  static constexpr uint32_t mskArrowEndSize = 1u << 20;
  static constexpr uint32_t mskLineSpacing = 1u << 21;
  static constexpr uint32_t mskNumbering = 1u << 22;
  static constexpr uint32_t mskIndentRight = 1u << 23;
  static constexpr uint32_t mskIndentLeft = 1u << 24;
  static constexpr uint32_t mskIndentFirst = 1u << 25;
  static constexpr uint32_t mskSpacingBefore = 1u << 26;
  static constexpr uint32_t mskSpacingAfter = 1u << 27;
  static constexpr uint32_t mskShadow = 1u << 28;
  static constexpr uint32_t mskPatternColor = 1u << 29;
  static constexpr uint32_t mskPatternStyle = 1u << 30;
  static constexpr uint32_t mskConnectorStyle = 1u << 31;
  static constexpr uint32_t mskAll = 0xFFFFFFFFu;

  // Colour values that are no colour.
  static constexpr COLORREF clNone = 0x1FFFFFFF;           // transparent: no fill, no line
  static constexpr COLORREF clDefault = 0x20000000;        // the target's own default colour
  static constexpr COLORREF clIndeterminate = 0x02FFFFFF;  // differs within a selection (style dialogs)

  // The defaults: Tahoma 8 pt black text, white solid background, black solid border of
  // width 0 on no side, middle vertical alignment, no arrows (sizes 2), grey shadow colour
  // without shadow, kind styAnonymous, empty name, both masks 0.
  CStyle() = default;
  // Observers hear kind 1 first.
  ~CStyle() override;

  // The readable one-line form of the look (never the name, kind or masks), by which
  // callers recognise equal styles, comparing without regard to case. Valid until the
  // next call or the style's destruction; changes nothing else.
  virtual const char16_t* GetDescription();

  virtual void ClearMask() { m_mask = 0; }
  virtual void SetMask(uint32_t bits) { m_mask |= bits; }
  virtual void UnsetMask(uint32_t bits) { m_mask &= ~bits; }
  virtual uint32_t GetMask() const { return m_mask; }

  // Sets the overlay bit of every attribute (but Name and Type) in which the other style
  // differs; values, attribute mask and dirty flag stay, nobody is notified. A null style
  // does nothing.
  virtual void OverlayStyle(CStyle* other);
  // Calls this style's setters with the source's values: the attributes of the source's
  // mask (cpyMasked), or all but Name and Type (any other type). A null source does
  // nothing.
  virtual void CopyStyleAttrs(CStyle* source, CCopyType type);
  // Every attribute (but the border sides, the connector, the arrows, Name and Type) whose
  // value equals old's takes new's; the observers hear at most one notification. A null
  // old or new style does nothing.
  virtual void ReplaceStyle(CStyle* oldStyle, CStyle* newStyle);

  // A null name is the empty name. No mask bit, no overlay test.
  virtual void SetName(const char16_t* name);
  virtual const char16_t* GetName() const { return m_name.c_str(); }
  // No mask bit, no overlay test.
  virtual void SetType(CStyleType type);
  virtual CStyleType GetType() const { return m_type; }
  // clNone also takes the shadow away; a real colour after clNone makes the pattern solid.
  virtual void SetBackgroundColor(COLORREF color);
  virtual COLORREF GetBackgroundColor() const { return static_cast<COLORREF>(m_backgroundColor); }
  // patNone is refused: a style has no fill only through a transparent background.
  virtual void SetPatternStyle(CPatternStyle style);
  virtual CPatternStyle GetPatternStyle() const;
  virtual void SetPatternColor(COLORREF color);
  virtual COLORREF GetPatternColor() const { return static_cast<COLORREF>(m_patternColor); }
  virtual void SetBorderTop(bool on);
  virtual bool GetBorderTop() const { return m_borderTop; }
  virtual void SetBorderBottom(bool on);
  virtual bool GetBorderBottom() const { return m_borderBottom; }
  virtual void SetBorderLeft(bool on);
  virtual bool GetBorderLeft() const { return m_borderLeft; }
  virtual void SetBorderRight(bool on);
  virtual bool GetBorderRight() const { return m_borderRight; }
  // clNone means no line; a real colour after clNone makes the border style solid.
  virtual void SetBorderColor(COLORREF color);
  virtual COLORREF GetBorderColor() const { return static_cast<COLORREF>(m_borderColor); }
  // Pixels on diagram items; the HTML converters read and write it as twips.
  virtual void SetBorderWidth(LONG width);
  virtual LONG GetBorderWidth() const { return m_borderWidth; }
  virtual void SetBorderStyle(CBorderStyle style);
  virtual CBorderStyle GetBorderStyle() const;
  virtual void SetColor(COLORREF color);
  virtual COLORREF GetColor() const { return static_cast<COLORREF>(m_color); }
  // A null name is the empty name.
  virtual void SetFontName(const char16_t* name);
  virtual const char16_t* GetFontName() const { return m_fontName.c_str(); }
  // An equal size of 0 is never re-applied, whatever the overlay bit.
  virtual void SetFontSize(LONG points);
  virtual LONG GetFontSize() const { return m_fontSize; }
  virtual void SetItalic(bool on);
  virtual bool GetItalic() const { return m_italic; }
  virtual void SetBold(bool on);
  virtual bool GetBold() const { return m_bold; }
  virtual void SetTextAlign(CTextAlign align);
  virtual CTextAlign GetTextAlign() const { return m_textAlign; }
  virtual void SetStrikeThrough(bool on);
  virtual bool GetStrikeThrough() const { return m_strikeThrough; }
  virtual void SetUnderline(bool on);
  virtual bool GetUnderline() const { return m_underline; }
  virtual void SetVerticalAlign(CVerticalAlign align);
  virtual CVerticalAlign GetVerticalAlign() const { return m_verticalAlign; }
  virtual void SetConnectorStyle(CConnectorStyle style);
  virtual CConnectorStyle GetConnectorStyle() const { return m_connectorStyle; }
  virtual void SetArrowBegin(CArrowStyle style);
  virtual CArrowStyle GetArrowBegin() const { return m_arrowBegin; }
  virtual void SetArrowBeginSize(LONG size);
  virtual LONG GetArrowBeginSize() const { return m_arrowBeginSize; }
  virtual void SetArrowEnd(CArrowStyle style);
  virtual CArrowStyle GetArrowEnd() const { return m_arrowEnd; }
  virtual void SetArrowEndSize(LONG size);
  virtual LONG GetArrowEndSize() const { return m_arrowEndSize; }
  // A value above lspDouble becomes lspSingle.
  virtual void SetLineSpacing(CLineSpacing spacing);
  virtual CLineSpacing GetLineSpacing() const { return m_lineSpacing; }
  virtual void SetNumbering(CNumbering numbering);
  virtual CNumbering GetNumbering() const { return m_numbering; }
  virtual void SetIndentLeft(LONG twips);
  virtual LONG GetIndentLeft() const { return m_indentLeft; }
  virtual void SetIndentRight(LONG twips);
  virtual LONG GetIndentRight() const { return m_indentRight; }
  virtual void SetIndentFirst(LONG twips);
  virtual LONG GetIndentFirst() const { return m_indentFirst; }
  virtual void SetSpacingBefore(LONG twips);
  virtual LONG GetSpacingBefore() const { return m_spacingBefore; }
  virtual void SetSpacingAfter(LONG twips);
  virtual LONG GetSpacingAfter() const { return m_spacingAfter; }
  virtual void SetShadow(bool on);
  virtual bool GetShadow() const { return m_shadow; }
  virtual void SetShadowColor(COLORREF color);
  virtual COLORREF GetShadowColor() const { return static_cast<COLORREF>(m_shadowColor); }

  void ClearOverlayMask() { m_overlayMask = 0; }
  void SetOverlayMask(uint32_t bits) { m_overlayMask |= bits; }
  void UnsetOverlayMask(uint32_t bits) { m_overlayMask &= ~bits; }
  uint32_t GetOverlayMask() const { return m_overlayMask; }

  // Names the style with a new GUID in registry form ("{XXXXXXXX-...}", upper case, 38
  // characters); no notification, no dirty flag, no mask bit.
  void AssignName();

 private:
  // The common setter: stores a changed value (or re-applies an equal one while the
  // overlay bit is set), sets the mask bit, notifies and marks dirty.
  // Whether a setter goes on: the value changes, or the attribute's overlay bit asks for
  // an equal value to be applied again.
  bool Applies(bool unchanged, uint32_t bit) const { return !unchanged || (m_overlayMask & bit) != 0; }
  template <class V>
  void Assign(V& member, V value, uint32_t bit) {
    if (!Applies(member == value, bit)) return;
    member = value;
    SetMask(bit);
    Changed();
  }
  void AssignColor(LONG& member, COLORREF color, uint32_t bit) { Assign(member, static_cast<LONG>(color), bit); }
  void Changed();

  std::u16string m_description;
  uint32_t m_mask = 0;
  uint32_t m_overlayMask = 0;

  // Persisted. Colours are held in the stored 32-bit form.
  std::u16string m_name;
  CStyleType m_type = styAnonymous;
  LONG m_backgroundColor = 0x00FFFFFF;
  bool m_borderTop = false;
  bool m_borderBottom = false;
  bool m_borderLeft = false;
  bool m_borderRight = false;
  LONG m_borderColor = 0x00000000;
  LONG m_borderWidth = 0;
  CBorderStyle m_borderStyle = bdrSolid;
  LONG m_color = 0x00000000;
  std::u16string m_fontName = u"Tahoma";
  LONG m_fontSize = 8;
  bool m_italic = false;
  bool m_bold = false;
  CTextAlign m_textAlign = txaLeft;
  bool m_strikeThrough = false;
  bool m_underline = false;
  CVerticalAlign m_verticalAlign = vtaMiddle;
  CConnectorStyle m_connectorStyle = conStraight;
  CArrowStyle m_arrowBegin = arrNone;
  LONG m_arrowBeginSize = 2;
  CArrowStyle m_arrowEnd = arrNone;
  LONG m_arrowEndSize = 2;
  CLineSpacing m_lineSpacing = lspSingle;
  CNumbering m_numbering = numNone;
  LONG m_indentRight = 0;
  LONG m_indentLeft = 0;
  LONG m_indentFirst = 0;
  LONG m_spacingBefore = 0;
  LONG m_spacingAfter = 0;
  bool m_shadow = false;
  LONG m_shadowColor = 0x00808080;
  LONG m_patternColor = 0x00000000;
  CPatternStyle m_patternStyle = patSolid;
};

// The styles of a document, in document order; the collection owns them.
using CStyles = CObjectCollection<CStyle, CDefaultObjectPolicy<CStyle>>;

// Whether a style's name equals the kept name, letter case ignored (under the user's
// locale). A null name is the empty name.
class CStyleFindByName {
 public:
  explicit CStyleFindByName(const char16_t* name) : m_name(name ? name : u"") {}
  bool operator()(const CStyle* style) const;

 private:
  std::u16string m_name;
};

// A style of the moment that no document holds: the look read from a selection or a page,
// the style a control's markup is written with, the record a dialog edits before it writes
// its markup. Setting it changes nothing of the project, so it never marks the project
// changed (nor clears the project's mark).
class CScratchStyle : public CStyle {
 public:
  CScratchStyle() { SetTrackChanges(false); }
};
