#include "webtext/dom/HtmlStyle.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "groundwork/ComUtil.h"
#include "groundwork/MathUtil.h"
#include "groundwork/NumberUtil.h"
#include "platform/base/Saturate.h"
#include "platform/html/mshtml/MsHtmlEdit.h"
#include "webtext/dom/HtmlConversions.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlUtil.h"

using platform::ComPtr;
namespace mask = webtext::style_mask;

namespace {

using TextGetter = HRESULT (IHTMLStyle::*)(BSTR*);
using TextSetter = HRESULT (IHTMLStyle::*)(BSTR);
using VariantGetter = HRESULT (IHTMLStyle::*)(VARIANT*);
using VariantSetter = HRESULT (IHTMLStyle::*)(VARIANT);

std::u16string ReadText(IHTMLStyle* style, TextGetter get) {
  ATL::CComBSTR text;
  if (FAILED((style->*get)(&text.m_str))) return {};
  return groundwork::SafeBSTRPtr(text);
}

// The property's text; a value that cannot be read or is not text counts as empty.
std::u16string ReadVariantText(IHTMLStyle* style, VariantGetter get) {
  VARIANT value;
  platform::VariantInit(&value);
  ATL::CComBSTR text;
  if (SUCCEEDED((style->*get)(&value))) groundwork::VariantToBSTR(&value, text);
  platform::VariantClear(&value);
  return groundwork::SafeBSTRPtr(text);
}

void WriteText(IHTMLStyle* style, TextSetter put, const std::u16string& text) {
  ATL::CComBSTR value(text.c_str());
  (style->*put)(value);
}

void WriteVariantText(IHTMLStyle* style, VariantSetter put, const std::u16string& text) {
  ATL::CComBSTR holder(text.c_str());
  VARIANT value;
  platform::VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = holder;
  (style->*put)(value);
}

void WriteVariantEmpty(IHTMLStyle* style, VariantSetter put) {
  VARIANT value;
  platform::VariantInit(&value);
  (style->*put)(value);
}

void WriteVariantInt(IHTMLStyle* style, VariantSetter put, LONG number) {
  VARIANT value;
  platform::VariantInit(&value);
  value.vt = VT_I4;
  value.lVal = number;
  (style->*put)(value);
}

LONG LengthIn(const std::u16string& text, CUnitConvert::CMeasurementUnits unit) {
  return platform::TruncatedInt(ConvertHTMLLengthUnit(text.c_str(), unit));
}

// A colour text of a background or border: empty and "transparent" are no colour, a text
// that HTMLColorToColor reads (names, "#rgb", "rgb()", "#rrggbb") is that colour.
COLORREF ColorFromText(const std::u16string& text) {
  if (text.empty() || text == u"transparent") return CStyle::clNone;
  ATL::CComBSTR holder(text.c_str());
  VARIANT value;
  platform::VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = holder;
  return static_cast<COLORREF>(HTMLColorToColor(&value, 0));
}

LONG FlippedColor(COLORREF color) { return static_cast<LONG>(FlipColor(color)); }

// Lengths are written as text; 0 removes the property.
std::u16string LengthText(double value, const char16_t* unit) {
  if (IsDoubleEqual(value, 0)) return {};
  return groundwork::DoubleToStr(value, groundwork::eRawFormat) + unit;
}

constexpr std::u16string_view kNone = u"none";

CStyle::CBorderStyle BorderStyleOf(std::u16string_view name) {
  if (name == u"dotted") return CStyle::bdrDot;
  if (name == u"dashed") return CStyle::bdrDash;
  if (name == u"solid") return CStyle::bdrSolid;
  if (name == u"double") return CStyle::bdrDouble;
  return CStyle::bdrNone;
}

std::u16string BorderStyleName(int value) {
  switch (value) {
    case CStyle::bdrSolid: return u"solid";
    case CStyle::bdrDash:
    case CStyle::bdrDashDot: return u"dashed";
    case CStyle::bdrDot:
    case CStyle::bdrDashDotDot: return u"dotted";
    case CStyle::bdrDouble: return u"double";
    default: return std::u16string(kNone);
  }
}

ComPtr<IOleCommandTarget> CommandTarget(IDispatch* document) {
  return webtext::QueryAs<IOleCommandTarget>(document, IID_IOleCommandTarget);
}

// Bold, italic, underline and strike-through, in this order.
constexpr ULONG kToggles[4] = {IDM_BOLD, IDM_ITALIC, IDM_UNDERLINE, IDM_STRIKETHROUGH};

bool QueryToggles(IOleCommandTarget* target, bool latched[4]) {
  OLECMD commands[4];
  for (int i = 0; i < 4; ++i) commands[i] = {kToggles[i], 0};
  if (FAILED(target->QueryStatus(&CGID_MSHTML, 4, commands, nullptr))) return false;
  for (int i = 0; i < 4; ++i) latched[i] = (commands[i].cmdf & OLECMDF_LATCHED) != 0;
  return true;
}

HRESULT Exec(IOleCommandTarget* target, DWORD command, VARIANT* in, VARIANT* out) {
  return target->Exec(&CGID_MSHTML, command, OLECMDEXECOPT_DONTPROMPTUSER, in, out);
}

}  // namespace

void CloneStyle(IHTMLElement* source, IHTMLElement* target) {
  if (!source || !target) return;
  IHTMLStyle* from = nullptr;
  IHTMLStyle* to = nullptr;
  if (FAILED(source->get_style(&from))) from = nullptr;
  if (FAILED(target->get_style(&to))) to = nullptr;
  ComPtr<IHTMLStyle> sourceStyle = ComPtr<IHTMLStyle>::Adopt(from), targetStyle = ComPtr<IHTMLStyle>::Adopt(to);
  if (!sourceStyle || !targetStyle) return;
  ATL::CComBSTR text;
  if (FAILED(sourceStyle->get_cssText(&text.m_str)) || !text.Length()) return;
  targetStyle->put_cssText(text);
}

void HtmlFontStyleToCStyle(IHTMLStyle* style, CStyle* record, bool forceMask) {
  if (!style || !record) return;
  record->SetBold(ReadText(style, &IHTMLStyle::get_fontWeight) == u"bold");
  record->SetItalic(ReadText(style, &IHTMLStyle::get_fontStyle) == u"italic");
  VARIANT_BOOL on = VARIANT_FALSE;
  if (FAILED(style->get_textDecorationUnderline(&on))) on = VARIANT_FALSE;
  record->SetUnderline(on == VARIANT_TRUE);
  on = VARIANT_FALSE;
  if (FAILED(style->get_textDecorationLineThrough(&on))) on = VARIANT_FALSE;
  record->SetStrikeThrough(on == VARIANT_TRUE);
  record->SetFontName(ReadText(style, &IHTMLStyle::get_fontFamily).c_str());
  record->SetFontSize(LengthIn(ReadVariantText(style, &IHTMLStyle::get_fontSize), CUnitConvert::Points));
  VARIANT color;
  platform::VariantInit(&color);
  if (FAILED(style->get_color(&color))) platform::VariantInit(&color);
  record->SetColor(static_cast<COLORREF>(HTMLColorToColor(&color, 0)));
  platform::VariantClear(&color);
  if (forceMask) record->SetMask(mask::kFontGroup);
}

void HtmlFontStyleFromCStyle(IHTMLStyle* style, CStyle* record) {
  if (!style || !record) return;
  const uint32_t bits = record->GetMask();
  auto boolean = [](bool on) { return on ? VARIANT_TRUE : VARIANT_FALSE; };
  if (bits & mask::kBold) WriteText(style, &IHTMLStyle::put_fontWeight, record->GetBold() ? u"bold" : u"normal");
  if (bits & mask::kItalic) WriteText(style, &IHTMLStyle::put_fontStyle, record->GetItalic() ? u"italic" : u"normal");
  if (bits & mask::kUnderline) style->put_textDecorationUnderline(boolean(record->GetUnderline()));
  if (bits & mask::kStrikeThrough) style->put_textDecorationLineThrough(boolean(record->GetStrikeThrough()));
  if (bits & mask::kFontName) WriteText(style, &IHTMLStyle::put_fontFamily, record->GetFontName());
  if (bits & mask::kFontSize)
    WriteVariantText(style, &IHTMLStyle::put_fontSize, groundwork::BaseIntToStr(record->GetFontSize(), 10) + u"pt");
  if (bits & mask::kColor) WriteVariantInt(style, &IHTMLStyle::put_color, FlippedColor(record->GetColor()));
}

void HtmlParaStyleToCStyle(IHTMLStyle* style, CStyle* record, bool forceMask) {
  if (!style || !record) return;
  const std::u16string align = ReadText(style, &IHTMLStyle::get_textAlign);
  record->SetTextAlign(align == u"center" ? CStyle::txaCenter : align == u"right" ? CStyle::txaRight : CStyle::txaLeft);
  const std::u16string vertical = ReadVariantText(style, &IHTMLStyle::get_verticalAlign);
  record->SetVerticalAlign(vertical == u"top"      ? CStyle::vtaTop
                           : vertical == u"bottom" ? CStyle::vtaBottom
                                                   : CStyle::vtaMiddle);
  record->SetIndentLeft(LengthIn(ReadVariantText(style, &IHTMLStyle::get_paddingLeft), CUnitConvert::Twips));
  record->SetIndentRight(LengthIn(ReadVariantText(style, &IHTMLStyle::get_paddingRight), CUnitConvert::Twips));
  record->SetIndentFirst(LengthIn(ReadVariantText(style, &IHTMLStyle::get_textIndent), CUnitConvert::Twips));
  record->SetSpacingBefore(LengthIn(ReadVariantText(style, &IHTMLStyle::get_paddingTop), CUnitConvert::Twips));
  record->SetSpacingAfter(LengthIn(ReadVariantText(style, &IHTMLStyle::get_paddingBottom), CUnitConvert::Twips));
  const std::u16string height = ReadVariantText(style, &IHTMLStyle::get_lineHeight);
  const double lines = height.empty() ? 0 : groundwork::StrToDouble(height.c_str(), groundwork::eRawFormat, 0);
  record->SetLineSpacing(lines >= 2.0 ? CStyle::lspDouble : lines >= 1.5 ? CStyle::lspOneAndHalf : CStyle::lspSingle);
  if (forceMask) record->SetMask(mask::kParagraphGroup);
}

void HtmlParaStyleFromCStyle(IHTMLStyle* style, CStyle* record) {
  if (!style || !record) return;
  const uint32_t bits = record->GetMask();
  if (bits & mask::kTextAlign) {
    const int align = record->GetTextAlign();
    WriteText(style, &IHTMLStyle::put_textAlign,
              align == CStyle::txaLeft     ? u"left"
              : align == CStyle::txaRight  ? u"right"
              : align == CStyle::txaCenter ? u"center"
                                           : u"");
  }
  if (bits & mask::kVerticalAlign) {
    const int vertical = record->GetVerticalAlign();
    if (vertical == CStyle::vtaTop || vertical == CStyle::vtaMiddle || vertical == CStyle::vtaBottom)
      WriteVariantText(style, &IHTMLStyle::put_verticalAlign,
                       vertical == CStyle::vtaTop      ? u"top"
                       : vertical == CStyle::vtaMiddle ? u"middle"
                                                       : u"bottom");
    else
      WriteVariantEmpty(style, &IHTMLStyle::put_verticalAlign);
  }
  struct Length {
    uint32_t bit;
    LONG (CStyle::*get)() const;
    VariantSetter put;
    bool indent;  // inches, else points
  };
  const Length lengths[] = {
      {mask::kIndentLeft, &CStyle::GetIndentLeft, &IHTMLStyle::put_paddingLeft, true},
      {mask::kIndentRight, &CStyle::GetIndentRight, &IHTMLStyle::put_paddingRight, true},
      {mask::kIndentFirst, &CStyle::GetIndentFirst, &IHTMLStyle::put_textIndent, true},
      {mask::kSpacingBefore, &CStyle::GetSpacingBefore, &IHTMLStyle::put_paddingTop, false},
      {mask::kSpacingAfter, &CStyle::GetSpacingAfter, &IHTMLStyle::put_paddingBottom, false},
  };
  for (const Length& l : lengths) {
    if (!(bits & l.bit)) continue;
    const double twips = (record->*l.get)();
    WriteVariantText(style, l.put, l.indent ? LengthText(twips / 1440, u"in") : LengthText(twips * 0.05, u"pt"));
  }
  if (bits & mask::kLineSpacing) {
    switch (record->GetLineSpacing()) {
      case CStyle::lspSingle: WriteVariantText(style, &IHTMLStyle::put_lineHeight, u""); break;
      case CStyle::lspOneAndHalf: WriteVariantText(style, &IHTMLStyle::put_lineHeight, u"1.5"); break;
      case CStyle::lspDouble: WriteVariantText(style, &IHTMLStyle::put_lineHeight, u"2"); break;
      default: WriteVariantEmpty(style, &IHTMLStyle::put_lineHeight); break;
    }
  }
}

void HtmlBackgroundStyleToCStyle(IHTMLStyle* style, CStyle* record, bool forceMask) {
  if (!style || !record) return;
  const std::u16string text = ReadVariantText(style, &IHTMLStyle::get_backgroundColor);
  if (text.empty() || text == u"transparent") {
    record->SetBackgroundColor(CStyle::clNone);
    return;
  }
  record->SetBackgroundColor(ColorFromText(text));
  if (forceMask) record->SetMask(mask::kBackground);
}

void HtmlBackgroundStyleFromCStyle(IHTMLStyle* style, CStyle* record) {
  if (!style || !record || !(record->GetMask() & mask::kBackground)) return;
  if (record->GetBackgroundColor() == CStyle::clNone)
    WriteVariantText(style, &IHTMLStyle::put_backgroundColor, u"transparent");
  else
    WriteVariantInt(style, &IHTMLStyle::put_backgroundColor, FlippedColor(record->GetBackgroundColor()));
}

void HtmlBorderStyleToCStyle(IHTMLStyle* style, CStyle* record, bool forceMask) {
  if (!style || !record) return;
  record->SetBorderColor(ColorFromText(ReadVariantText(style, &IHTMLStyle::get_borderLeftColor)));
  record->SetBorderWidth(LengthIn(ReadText(style, &IHTMLStyle::get_borderWidth), CUnitConvert::Twips));
  const std::u16string left = ReadText(style, &IHTMLStyle::get_borderLeftStyle);
  const std::u16string right = ReadText(style, &IHTMLStyle::get_borderRightStyle);
  const std::u16string top = ReadText(style, &IHTMLStyle::get_borderTopStyle);
  const std::u16string bottom = ReadText(style, &IHTMLStyle::get_borderBottomStyle);
  const std::u16string& picked = left != kNone ? left : right != kNone ? right : top != kNone ? top : bottom;
  CStyle::CBorderStyle kind = BorderStyleOf(picked);
  if (kind == CStyle::bdrNone) {
    record->SetBorderColor(CStyle::clNone);
    kind = CStyle::bdrSolid;
  }
  record->SetBorderStyle(kind);
  auto present = [](const std::u16string& side) { return !side.empty() && side != kNone; };
  record->SetBorderLeft(present(left));
  record->SetBorderRight(present(right));
  record->SetBorderTop(present(top));
  record->SetBorderBottom(present(bottom));
  if (forceMask) record->SetMask(mask::kBorderGroup);
}

void HtmlBorderStyleFromCStyle(IHTMLStyle* style, CStyle* record) {
  if (!style || !record) return;
  const uint32_t bits = record->GetMask();
  CScratchStyle present;
  HtmlBorderStyleToCStyle(style, &present, false);
  if (bits & mask::kBorderColor) {
    const COLORREF color = record->GetBorderColor();
    WriteText(style, &IHTMLStyle::put_borderColor,
              color == CStyle::clDefault ? std::u16string() : ColorToHex(FlipColor(color)));
  }
  if (bits & mask::kBorderWidth)
    WriteText(style, &IHTMLStyle::put_borderWidth,
              groundwork::DoubleToStr(record->GetBorderWidth() * 0.05, groundwork::eRawFormat) + u"pt");
  const std::u16string name =
      BorderStyleName((bits & mask::kBorderStyle) ? record->GetBorderStyle() : present.GetBorderStyle());
  struct Side {
    uint32_t bit;
    bool (CStyle::*get)() const;
    TextSetter put;
  };
  const Side sides[] = {
      {mask::kBorderLeft, &CStyle::GetBorderLeft, &IHTMLStyle::put_borderLeftStyle},
      {mask::kBorderRight, &CStyle::GetBorderRight, &IHTMLStyle::put_borderRightStyle},
      {mask::kBorderTop, &CStyle::GetBorderTop, &IHTMLStyle::put_borderTopStyle},
      {mask::kBorderBottom, &CStyle::GetBorderBottom, &IHTMLStyle::put_borderBottomStyle},
  };
  for (const Side& side : sides) {
    if (bits & side.bit)
      WriteText(style, side.put, (record->*side.get)() ? name : std::u16string(kNone));
    else if ((bits & mask::kBorderStyle) && (present.*side.get)())
      WriteText(style, side.put, name);
  }
}

void HtmlRangeSelFontToCStyle(IDispatch* document, CStyle* record, bool forceMask) {
  auto target = CommandTarget(document);
  if (!target || !record) return;
  uint32_t noted = 0;
  bool latched[4];
  if (QueryToggles(target.get(), latched)) {
    record->SetBold(latched[0]);
    record->SetItalic(latched[1]);
    record->SetUnderline(latched[2]);
    record->SetStrikeThrough(latched[3]);
    noted |= mask::kBold | mask::kItalic | mask::kUnderline | mask::kStrikeThrough;
  }
  VARIANT out;
  platform::VariantInit(&out);
  if (SUCCEEDED(Exec(target.get(), IDM_FONTNAME, nullptr, &out))) {
    ATL::CComBSTR name;
    groundwork::VariantToBSTR(&out, name);
    record->SetFontName(groundwork::SafeBSTRPtr(name));
    noted |= mask::kFontName;
  }
  platform::VariantClear(&out);
  if (SUCCEEDED(Exec(target.get(), IDM_FONTSIZE, nullptr, &out)) && out.vt == VT_I4) {
    record->SetFontSize(HTMLToPoint(out.lVal));
    noted |= mask::kFontSize;
  }
  platform::VariantClear(&out);
  if (SUCCEEDED(Exec(target.get(), IDM_FORECOLOR, nullptr, &out)) && out.vt == VT_I4) {
    record->SetColor(static_cast<COLORREF>(out.lVal));
    noted |= mask::kColor;
  }
  platform::VariantClear(&out);
  if (forceMask) record->SetMask(noted);
}

void HtmlRangeSelFontFromCStyle(IDispatch* document, CStyle* record) {
  auto target = CommandTarget(document);
  if (!target || !record) return;
  const uint32_t bits = record->GetMask();
  VARIANT in;
  platform::VariantInit(&in);
  if (bits & mask::kFontName) {
    ATL::CComBSTR name(record->GetFontName());
    in.vt = VT_BSTR;
    in.bstrVal = name;
    Exec(target.get(), IDM_FONTNAME, &in, nullptr);
    platform::VariantInit(&in);
  }
  in.vt = VT_I4;
  if (bits & mask::kFontSize) {
    in.lVal = PointToHTML(record->GetFontSize());
    Exec(target.get(), IDM_FONTSIZE, &in, nullptr);
  }
  if (bits & mask::kColor) {
    in.lVal = static_cast<LONG>(record->GetColor());
    Exec(target.get(), IDM_FORECOLOR, &in, nullptr);
  }
  bool latched[4];
  if (!QueryToggles(target.get(), latched)) return;
  const uint32_t toggleBits[4] = {mask::kBold, mask::kItalic, mask::kUnderline, mask::kStrikeThrough};
  const bool wanted[4] = {record->GetBold(), record->GetItalic(), record->GetUnderline(), record->GetStrikeThrough()};
  for (int i = 0; i < 4; ++i)
    if ((bits & toggleBits[i]) && wanted[i] != latched[i]) Exec(target.get(), kToggles[i], nullptr, nullptr);
}

namespace {

void ListStates(IDispatch* document, bool* ordered, bool* unordered) {
  *ordered = *unordered = false;
  CheckHTMLEditCmndStatus(document, IDM_ORDERLIST, OLECMDF_LATCHED, ordered);
  CheckHTMLEditCmndStatus(document, IDM_UNORDERLIST, OLECMDF_LATCHED, unordered);
}

}  // namespace

void HtmlNumberingToCStyle(IDispatch* document, CStyle* record, bool forceMask) {
  if (!document || !record) return;
  bool ordered, unordered;
  ListStates(document, &ordered, &unordered);
  if (ordered) record->SetNumbering(CStyle::numNumbers);
  if (unordered) record->SetNumbering(CStyle::numBullets);
  if (forceMask) record->SetMask(mask::kNumbering);
}

void HtmlNumberingFromCStyle(IDispatch* document, CStyle* record) {
  if (!document || !record || !(record->GetMask() & mask::kNumbering)) return;
  bool ordered, unordered;
  ListStates(document, &ordered, &unordered);
  DWORD toggle = 0;
  switch (record->GetNumbering()) {
    case CStyle::numNone:
      if (ordered)
        toggle = IDM_ORDERLIST;
      else if (unordered)
        toggle = IDM_UNORDERLIST;
      break;
    case CStyle::numBullets:
      if (!unordered) toggle = IDM_UNORDERLIST;
      break;
    case CStyle::numNumbers:
      if (!ordered) toggle = IDM_ORDERLIST;
      break;
    default: break;
  }
  auto target = CommandTarget(document);
  if (toggle && target) Exec(target.get(), toggle, nullptr, nullptr);
}

HRESULT GetBodyRuntimeStyle(IDispatch* document, IHTMLStyle** style) {
  if (!style) return E_POINTER;
  *style = nullptr;
  auto doc = webtext::QueryAs<IHTMLDocument2>(document, IID_IHTMLDocument2);
  if (!doc) return S_FALSE;
  IHTMLElement* body = nullptr;
  if (FAILED(doc->get_body(&body))) body = nullptr;
  auto body2 = webtext::QueryAs<IHTMLElement2>(ComPtr<IHTMLElement>::Adopt(body).get(), IID_IHTMLElement2);
  if (!body2) return S_FALSE;
  return body2->get_runtimeStyle(style);
}

void HideBrowserScrollbarsAndBorder(IDispatch* document) {
  auto doc = webtext::QueryAs<IHTMLDocument2>(document, IID_IHTMLDocument2);
  if (!doc) return;
  IHTMLElement* found = nullptr;
  if (FAILED(doc->get_body(&found))) found = nullptr;
  ComPtr<IHTMLElement> body = ComPtr<IHTMLElement>::Adopt(found);
  if (!body) return;
  if (auto element = webtext::QueryAs<IHTMLBodyElement>(body.get(), IID_IHTMLBodyElement))
    element->put_scroll(ATL::CComBSTR(u"no"));
  IHTMLStyle* inline_ = nullptr;
  if (FAILED(body->get_style(&inline_))) inline_ = nullptr;
  if (ComPtr<IHTMLStyle> style = ComPtr<IHTMLStyle>::Adopt(inline_))
    style->put_border(ATL::CComBSTR(u"0px none black"));
}
