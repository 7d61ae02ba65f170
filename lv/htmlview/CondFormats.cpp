/*
 * Finds, in a walk over a page's SPAN elements, which conditional format of each one holds and
 * writes its look into the element's inline style. Learn supplies the cached facts of an element,
 * GetProxy its parsed rules, Evaluate the index of the rule that holds or -1, and Show changes the
 * page where that differs from the index marked on the element. Rules and places live in the
 * CCondFormatCache and can serve several walks; formula values and column counts live in the
 * walker. Changed data therefore needs a new walker, changed formats a cleared cache.
 */
#include "lv/htmlview/CondFormats.h"

#include <optional>
#include <vector>

#include "core/forms/FormCondFormatProxy.h"
#include "core/forms/FormDoc.h"
#include "core/forms/FormDocUtil.h"
#include "core/formulas/ConditionTest.h"
#include "core/formulas/FormFieldIndex.h"
#include "formula/FormulaValues.h"
#include "groundwork/HtmlStyle.h"
#include "groundwork/NumberUtil.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/Utf.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlConversions.h"
#include "webtext/dom/HtmlQuery.h"

using platform::ComPtr;

namespace {

constexpr unsigned long kWhite = 0xFFFFFF;

int IntOf(const std::u16string& text) { return groundwork::BaseStrToInt(text.c_str(), 0); }

// A stored colour keeps its 32 bits: -1 and 4294967295, which the record writes for it,
// are the same colour, so a record read, written and read again keeps its colours.
uint32_t ColourOf(const std::u16string& text) {
  // The cast goes through int64_t because turning a negative double straight into an unsigned type
  // is undefined. Both "-1" and "4294967295" end as 0xFFFFFFFF. The limits let through -2147483648
  // up to 4294967295; other text falls to the integer parser.
  double value = 0;
  if (groundwork::StrToDouble(text.c_str(), &value, groundwork::eRawFormat) && value > -2147483649.0 &&
      value < 4294967296.0)
    return static_cast<uint32_t>(static_cast<int64_t>(value));
  return static_cast<uint32_t>(IntOf(text));
}

std::u16string Attr(IHTMLElement* element, const std::u16string& name) {
  return GetHTMLNodeAttributeText(element, name.c_str());
}

// A missing entry and an empty one look the same to the callers, and both mean "not given".
std::u16string Value(const groundwork::StyleMap& map, const char16_t* name) {
  auto found = map.find(name);
  return found == map.end() ? std::u16string() : found->second;
}

ComPtr<IHTMLStyle> StyleOf(IHTMLElement* element) {
  IHTMLStyle* style = nullptr;
  if (!element || FAILED(element->get_style(&style)) || !style) return {};
  return ComPtr<IHTMLStyle>::Adopt(style);
}

std::u16string BstrText(BSTR text) { return text ? std::u16string(text, platform::SysStringLen(text)) : u""; }

void PutColour(IHTMLStyle* style, HRESULT (IHTMLStyle::*put)(VARIANT), uint32_t colour) {
  VARIANT value;
  platform::VariantInit(&value);
  value.vt = VT_I4;
  // Colours with the top bit set become negative here with their bits unchanged: 0xFFFFFFFF is
  // passed as -1.
  value.lVal = static_cast<LONG>(colour);
  (style->*put)(value);
}

unsigned long ReadColour(IHTMLStyle* style, HRESULT (IHTMLStyle::*get)(VARIANT*)) {
  webtext::ScopedVariant colour;
  (style->*get)(&colour.v);
  // CaptureDefaultFormat stores this result as a format colour, and PutColour writes format
  // colours without converting them. The byte order given here must therefore be the one PutColour
  // hands to the browser.
  return FlipColor(HTMLColorToColor(&colour.v, kWhite));
}

}  // namespace

void ParseCondFormat(const std::u16string& text, CFormCondFormatCore& format) {
  groundwork::StyleMap map;
  groundwork::ParseHtmlStyleString(text.c_str(), map);
  // The apply switches are set whether or not an entry is given, so a format object used before
  // does not keep old ones. The colours themselves are only overwritten when given.
  format.SetCondition(Value(map, u"condition").c_str());
  const std::u16string bg = Value(map, u"bg-color");
  format.SetApplyBgColor(!bg.empty());
  if (!bg.empty()) {
    format.SetBgColor(ColourOf(bg));
    // One entry feeds both the background and the cell colour.
    format.SetCellColor(ColourOf(bg));
  }
  const std::u16string font = Value(map, u"font-color");
  format.SetApplyFontColor(!font.empty());
  if (!font.empty()) format.SetFontColor(ColourOf(font));
  struct Flag {
    const char16_t* name;
    void (CFormCondFormatCore::*apply)(bool);
    void (CFormCondFormatCore::*set)(bool);
  };
  // Each of these has three states: without an entry the style is left alone, "true" switches it
  // on and any other text switches it off. "bold: false" thus sets the apply switch with bold off,
  // and ApplyFormat then writes the weight "normal".
  const Flag flags[] = {
      {u"bold", &CFormCondFormatCore::SetApplyBold, &CFormCondFormatCore::SetBold},
      {u"italic", &CFormCondFormatCore::SetApplyItalic, &CFormCondFormatCore::SetItalic},
      {u"underline", &CFormCondFormatCore::SetApplyUnderline, &CFormCondFormatCore::SetUnderline},
      {u"strikethrough", &CFormCondFormatCore::SetApplyStrikeThrough, &CFormCondFormatCore::SetStrikeThrough},
  };
  for (const Flag& flag : flags) {
    const std::u16string value = Value(map, flag.name);
    (format.*flag.apply)(!value.empty());
    if (!value.empty()) (format.*flag.set)(value == u"true");
  }
  format.SetOverwriteFormulaResult(Value(map, u"overwrite-formula-result") == u"true");
  format.SetOverwriteText(Value(map, u"overwrite-text").c_str());
}

void ReadDefaultCondFormat(IHTMLElement* element, CFormCondFormatCore& format) {
  ParseCondFormat(Attr(element, u"clv:cond-format-default"), format);
}

bool ReadCondFormats(IHTMLElement* element, CFormCondFormatProxy* proxy) {
  if (!element || !proxy) return false;
  // Emptied before anything is read, so an element without formats leaves no rules of an earlier
  // one behind.
  proxy->Clear();
  const std::u16string count = Attr(element, u"clv:cond-format-count");
  const int wanted = count.empty() ? 0 : IntOf(count);
  // The attributes count from 1 while the proxy counts from 0, so "clv:cond-format-1" becomes rule
  // 0. The first gap ends the list: with a count of 3 and no second attribute, only one rule is
  // read.
  for (int i = 1; i <= wanted && i <= kMaxCondFormats; ++i) {
    std::u16string text;
    if (!GetHTMLNodeAttribute(element, (u"clv:cond-format-" + platform::FromUtf8(std::to_string(i))).c_str(), text))
      break;
    CFormCondFormatCore format;
    ParseCondFormat(text, format);
    proxy->Add(format);
  }
  const bool specified = Attr(element, u"clv:cond-format-default-specified") == u"true";
  proxy->SetDefaultFormatSpecified(specified);
  if (specified) ReadDefaultCondFormat(element, *proxy->GetDefault());
  // Tells whether the count attribute has any text, not whether rules were found; a count of "0"
  // also gives true.
  return !count.empty();
}

CCondFormatCache::CCondFormatCache() = default;
CCondFormatCache::~CCondFormatCache() = default;

void CCondFormatCache::Clear() {
  // Both maps go together, as both were learned from the page. This also releases the table cells
  // held in the places, and the next walk reads everything again.
  m_controls.clear();
  m_proxies.clear();
}

// Without a cache from the caller the walker uses its own, and what it learns ends with it. A
// cache passed in must outlive the walker.
CHtmlElemCondFormat::CHtmlElemCondFormat(CFormDocument* form, CCondFormatCache* cache, const CFormFieldIndex* fields)
    : m_form(form), m_cache(cache ? cache : &m_ownCache), m_fields(fields) {
  m_TagNames = {u"SPAN"};
}

CHtmlElemCondFormat::~CHtmlElemCondFormat() {
  // Evaluate lets TestCondition fill these entries, and the walker owns one reference to each.
  // Entries never filled are null.
  for (auto& [name, values] : m_values)
    if (values) values->Release();
}

bool CHtmlElemCondFormat::OnElementFound(IHTMLElement* element) {
  const CCondFormatCache::Control& control = Learn(element);
  if (!control.hasFormats) return true;
  // Comes before Show because it may record the element's present look in its attributes, which
  // has to happen before a rule alters the style.
  CFormCondFormatProxy* proxy = GetProxy(element, control.id);
  Show(element, proxy, control.place, Evaluate(control, proxy));
  m_found = true;
  return true;
}

// What the cache knows of the element; on first sight whether it has formats (most
// elements have none: one look-up by a name made once tells), its id, control name and
// place.
const CCondFormatCache::Control& CHtmlElemCondFormat::Learn(IHTMLElement* element) {
  std::unique_ptr<CCondFormatCache::Control>& known = m_cache->m_controls[element];
  if (known) return *known;
  known = std::make_unique<CCondFormatCache::Control>();
  // The buffer is shared by all visits, so it is emptied first and no count of the previous
  // element can be taken for this one's.
  m_count.clear();
  GetHTMLNodeAttribute(element, m_countName, m_count);
  known->hasFormats = !m_count.empty() && IntOf(m_count) >= 1;
  // The negative answer is cached too; id, control name and place stay empty, and OnElementFound
  // does not use them then.
  if (!known->hasFormats) return *known;
  known->id = Attr(element, u"id");
  GetHTMLNodeAttribute(element, m_controlNameName, known->controlName);
  known->place = FindPlace(element);
  return *known;
}

// Applies the k-th rule (none for -1), or puts the default look back when the rule shown
// before no longer holds.
void CHtmlElemCondFormat::Show(IHTMLElement* element, CFormCondFormatProxy* proxy, const CondFormatPlace& place,
                               int k) {
  std::u16string applied;
  // Presence and content are told apart: a missing mark means the element was never handled, an
  // empty one that it shows no rule.
  const bool marked = GetHTMLNodeAttribute(element, m_appliedName, applied);
  const auto restoreDefault = [&] {
    ApplyFormat(element, *proxy->GetDefault(), ETarget::kElement);
    if (place.cell) ApplyFormat(place.cell.get(), *proxy->GetDefault(), ETarget::kCellBackground);
  };
  CFormCondFormatCore* rule = k >= 0 ? proxy->Get(k) : nullptr;
  if (!rule) {
    if (!applied.empty()) restoreDefault();
    // An element already marked as showing no rule is not written again.
    if (!marked || !applied.empty()) SetHTMLNodeAttribute(element, u"clv:cond-format-applied", u"");
  } else if (applied != platform::FromUtf8(std::to_string(k)) || rule->GetOverwriteFormulaResult()) {
    // The default goes first because the new rule may set fewer properties than the old. If rule 2
    // made the text bold and rule 0 only sets a colour, going from "2" to "0" would otherwise
    // leave it bold. A rule that overwrites the text is applied again even when the index is
    // unchanged, since the text may have been written anew in between.
    if (!applied.empty()) restoreDefault();
    ApplyFormat(element, *rule, ETarget::kElement);
    if (place.cell) ApplyFormat(place.cell.get(), *rule, ETarget::kCellBackground);
    SetHTMLNodeAttribute(element, u"clv:cond-format-applied", platform::FromUtf8(std::to_string(k)).c_str());
  }
}

CFormCondFormatProxy* CHtmlElemCondFormat::GetProxy(IHTMLElement* element, const std::u16string& id) {
  // Elements with the same id share one proxy, such as the repetitions of a control in a table.
  // All elements without an id use the empty key, so the pointer returned for one of them is valid
  // only until the next such element is read.
  auto found = m_cache->m_proxies.find(id);
  if (!id.empty() && found != m_cache->m_proxies.end()) return found->second.get();
  auto proxy = std::make_unique<CFormCondFormatProxy>();
  ReadCondFormats(element, proxy.get());
  if (!proxy->IsDefaultFormatSpecified()) CaptureDefaultFormat(element);
  CFormCondFormatProxy* kept = proxy.get();
  // An element without an id is read afresh at each visit.
  m_cache->m_proxies[id] = std::move(proxy);
  return kept;
}

CondFormatPlace CHtmlElemCondFormat::FindPlace(IHTMLElement* element) {
  CondFormatPlace place;
  CHtmlElemFindDataTableAttr table;
  IterateHtmlDocUp(element, &table);
  place.tableId = table.GetDataTableID();
  if (place.tableId.empty()) return place;
  // The table walk counts repetitions from 1 and gives 0 outside of one, while the place counts
  // from 0: index 3 becomes row 2, and both 1 and 0 become row 0.
  place.row = table.GetRepeatRowIndex() > 0 ? table.GetRepeatRowIndex() - 1 : 0;
  place.column = table.GetRepeatColIndex() > 0 ? table.GetRepeatColIndex() - 1 : 0;
  CHtmlElemFindByTagName cell(u"TD", /*stopAtFirst=*/true);
  IterateHtmlDocUp(element, &cell);
  IHTMLElement* found = nullptr;
  cell.GetElement(&found, 0);
  // Takes over the reference from GetElement. The cell stays null when no TD encloses the element,
  // and outside a data table it is not looked for; Show then colours the element alone.
  place.cell = ComPtr<IHTMLElement>::Adopt(found);
  return place;
}

int CHtmlElemCondFormat::GetRepeatColCount(const std::u16string& controlName, const std::u16string& tableId) {
  auto found = m_repeatColCounts.find(controlName);
  if (found != m_repeatColCounts.end()) return found->second;
  _xmlDoc* data = m_form ? m_form->GetDataXmlDoc() : nullptr;
  const std::string table = platform::ToUtf8(tableId), name = platform::ToUtf8(controlName);
  int rows = 0, columns = 0;
  // The field index is asked first. Only when there is none, or it has no answer, is the data XML
  // searched. A control outside a repeating column gets the count 0, which is remembered as well.
  std::optional<bool> inside = m_fields ? m_fields->HasRepeatColField(name, table) : std::nullopt;
  if (!inside && data) inside = IsInsideRepeatCol(data, name.c_str(), table.c_str());
  if (data && inside.value_or(false)) GetDataTableSize(data, table.c_str(), &rows, &columns);
  return m_repeatColCounts[controlName] = columns;
}

int CHtmlElemCondFormat::Evaluate(const CCondFormatCache::Control& control, CFormCondFormatProxy* proxy) {
  if (!m_form) return -1;
  const CondFormatPlace& place = control.place;
  const int count = place.tableId.empty() ? 0 : GetRepeatColCount(control.controlName, place.tableId);
  // A reference into the map, so what TestCondition stores through it serves the later elements of
  // the same control name. With 50 table rows the conditions need collecting only until the values
  // are there; after that just row and column differ.
  IFormulaValues*& cached = m_values[control.controlName];
  std::vector<std::u16string> conditions;
  // Collected in proxy order, because Show uses the resulting index to pick the rule from the
  // proxy.
  if (!cached)
    for (int i = 0; i < proxy->GetSize(); ++i) conditions.emplace_back(proxy->Get(i)->GetCondition());
  return TestCondition(control.controlName.c_str(), cached ? nullptr : &conditions, m_form, &cached, place.row,
                       place.column, count, m_fields);
}

void CHtmlElemCondFormat::ApplyFormat(IHTMLElement* element, const CFormCondFormatCore& format, ETarget target) {
  const ComPtr<IHTMLStyle> style = StyleOf(element);
  if (!style) return;
  if (format.GetApplyBgColor()) PutColour(style.get(), &IHTMLStyle::put_backgroundColor, format.GetBgColor());
  // The cell around the element takes part in the background only; font settings and text stay
  // with the element.
  if (target == ETarget::kCellBackground) return;
  if (format.GetApplyFontColor()) PutColour(style.get(), &IHTMLStyle::put_color, format.GetFontColor());
  if (format.GetApplyBold()) style->put_fontWeight(ATL::CComBSTR(format.IsBold() ? u"bold" : u"normal"));
  if (format.GetApplyItalic()) style->put_fontStyle(ATL::CComBSTR(format.IsItalic() ? u"italic" : u"normal"));
  if (format.GetApplyUnderline())
    style->put_textDecorationUnderline(format.IsUnderline() ? VARIANT_TRUE : VARIANT_FALSE);
  if (format.GetApplyStrikeThrough())
    style->put_textDecorationLineThrough(format.IsStrikeThrough() ? VARIANT_TRUE : VARIANT_FALSE);
  if (format.GetOverwriteFormulaResult()) SetHTMLNodeText(element, format.GetOverwriteText());
}

void CHtmlElemCondFormat::CaptureDefaultFormat(IHTMLElement* element) {
  const ComPtr<IHTMLStyle> style = StyleOf(element);
  if (!style) return;
  CFormCondFormatCore format;
  // Starts from any default already stored on the element, so entries that are not read from the
  // style below are carried over.
  ReadDefaultCondFormat(element, format);
  ATL::CComBSTR weight, fontStyle;
  style->get_fontWeight(&weight.m_str);
  style->get_fontStyle(&fontStyle.m_str);
  VARIANT_BOOL underline = VARIANT_FALSE, lineThrough = VARIANT_FALSE;
  style->get_textDecorationUnderline(&underline);
  style->get_textDecorationLineThrough(&lineThrough);
  // With every switch on, applying this default writes all six properties and so also turns off
  // what a rule turned on. For a plain element bold is false, which ApplyFormat writes as "normal"
  // instead of skipping it.
  for (auto apply : {&CFormCondFormatCore::SetApplyBgColor, &CFormCondFormatCore::SetApplyFontColor,
                     &CFormCondFormatCore::SetApplyBold, &CFormCondFormatCore::SetApplyItalic,
                     &CFormCondFormatCore::SetApplyUnderline, &CFormCondFormatCore::SetApplyStrikeThrough})
    (format.*apply)(true);
  format.SetFontColor(ReadColour(style.get(), &IHTMLStyle::get_color));
  format.SetBgColor(ReadColour(style.get(), &IHTMLStyle::get_backgroundColor));
  format.SetBold(BstrText(weight.m_str) == u"bold");
  format.SetItalic(BstrText(fontStyle.m_str) == u"italic");
  format.SetUnderline(underline == VARIANT_TRUE);
  format.SetStrikeThrough(lineThrough == VARIANT_TRUE);
  SetHTMLNodeAttribute(element, u"clv:cond-format-default", format.CreateHTML(/*escape=*/true).c_str());
  // Marks the record as present, so a later ReadCondFormats reads it and the look is not captured
  // a second time, when a rule may already be showing.
  SetHTMLNodeAttribute(element, u"clv:cond-format-default-specified", u"true");
}
