// Custom field rows and section folding of the data pane pages.

#include "lv/viewbase/CustomFieldRows.h"

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "groundwork/HtmlUtil.h"
#include "groundwork/NumberUtil.h"
#include "platform/base/Ascii.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlUtil.h"

namespace {

std::u16string Escaped(const std::u16string& text) {
  return groundwork::HtmlEscape(text.c_str(), /*spaces=*/true, /*lineBreaks=*/true, /*dashes=*/true);
}

// An attribute value: only what ends or breaks the quoted value is replaced.
std::u16string AttributeText(const std::u16string& text) {
  // Leaves spaces, line breaks and dashes as they are, because ids, option texts and script
  // arguments must reach the page with the characters they had.
  return groundwork::HtmlEscape(text.c_str(), /*spaces=*/false, /*lineBreaks=*/false, /*dashes=*/false);
}

// One argument of the caption's editData call: a script string inside an attribute.
std::u16string ScriptArgument(const std::u16string& text) {
  // The order matters: a browser decodes the attribute first and parses the script afterwards, so
  // the script escape has to be the inner layer and the attribute escape the outer one.
  return u"'" + AttributeText(ScriptStringText(text)) + u"'";
}

// Each option's value is the position of its entry in the catalog's list, not its text: the third
// entry gets value "2". The first entry starts out selected, and an empty list gives a box without
// options. Only the entry's text is escaped here; id and extra go in as they come.
void AppendList(const std::u16string& property, CCatalogItem& catalog, const std::u16string& id,
                const std::u16string& extra, std::u16string& out) {
  out += u":</SPAN></TD><TD><SELECT style=\"width:100%\" id=\"" + id +
         u"\" type=\"text\" class=\"combobox\" onchange=\"on_selectchange(this);\"" + extra + u">";
  const CListValues entries = catalog.GetListValues(property.c_str());
  for (size_t i = 0; i < entries.size(); ++i)
    out += u"<OPTION value=\"" + groundwork::BaseIntToStr(static_cast<int>(i), 10) + u"\" " +
           (i == 0 ? u"selected" : u"") + u">" + AttributeText(entries[i].first) + u"</OPTION>";
  out += u"</SELECT></TD></TR>";
}

// The control of the row after its caption; false for a control type without one.
bool AppendControl(int control, const std::u16string& property, CCatalogItem& catalog, const std::u16string& id,
                   const std::u16string& extra, std::u16string& out) {
  // The caller leaves the caption's SPAN and cell open, so each case begins by closing them and
  // ends by closing the row. A new control type must do both, or the rows after it land inside
  // this one.
  switch (control) {
    case CONTROLTYPE_SINGLE:
      out += u":</SPAN></TD><TD><INPUT id=\"" + id +
             u"\" type=\"text\" value=\"\" class=\"editbox\" onblur=\"on_blur(this);\" "
             u"onkeypress=\"on_keypress(this);\" style=\"width:100%\"" +
             extra + u"/></TD></TR>";
      return true;
    case CONTROLTYPE_LIST: AppendList(property, catalog, id, extra, out); return true;
    case CONTROLTYPE_DATE:
      // The picture's id is "dateimage" followed by the field's id, which links the two for code
      // that knows either. The extra text goes to the picture here, while the other controls carry
      // it on the element that holds the value. The blur handler sits on the surrounding Span
      // because focusout bubbles up to it from the input.
      out +=
          u":</SPAN></TD><TD><Span onfocusout=\"on_dateblur(this);\" style=\"background:white\"/><Table "
          u"width=\"100%\"><COLGROUP><COL width=\"*\" /><COL width=\"16\" /></COLGROUP><TR><TD><Input id=\"" +
          id +
          u"\" type=\"text\" value=\"\" class=\"editbox\" style=\"vertical-align:middle; width:100%\" "
          u"onkeypress=\"on_keypress(this);\"/></TD><TD><Img id=\"dateimage" +
          id + u"\" src=\"images\\date_picker.gif\" style=\"vertical-align:middle\"/" + extra +
          u"></TD></TR></TABLE></Span></TD></TR>";
      return true;
    case CONTROLTYPE_MEMO:
      out += u":</SPAN></TD><TD><TEXTAREA id=\"" + id +
             u"\"class=\"editbox\" onblur=\"on_blur(this);\" style=\"HEIGHT: 58px; width=100%\" rows=\"1\"" + extra +
             u"></TextArea></TD></TR>";
      return true;
    case CONTROLTYPE_FORMULA:
      // The value is computed, so the box is read-only and, unlike the single-line field, has no
      // blur or key handler of its own.
      out += u":</SPAN></TD><TD><INPUT id=\"" + id +
             u"\" type=\"text\" value=\"\" class=\"editbox\" readonly=\"true\" "
             u"style=\"width:100%;background-Color:silver\"" +
             extra + u"/></TD></TR>";
      return true;
  }
  // Nothing has been added to the output at this point, which lets the caller drop the whole row.
  return false;
}

}  // namespace

std::u16string ScriptStringText(const std::u16string& text) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    // These two can end or alter a single-quoted string, and a backslash before them is enough:
    // it's becomes it\'s.
    if (c == u'\\' || c == u'\'') {
      out += u'\\';
      out += c;
    } else if (c < 0x20 || c == u'"' || c == u'&' || c == u'<' || c == u'>' || c == 0x2028 || c == 0x2029) {
      out += u"\\u";
      for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

void WriteCustomFieldRow(const std::u16string& property, CCatalogItem& catalog, std::u16string& out,
                         const std::u16string& extra) {
  auto flag = [&](int index) { return catalog.GetPropertyFlag(property.c_str(), index, nullptr); };
  const int control = groundwork::LeadingIntToInt(flag(PF_CONTROLTYPE).c_str());
  std::u16string type = flag(PF_TYPE);
  // A property without a type of its own takes the type of its catalog item, so editData gets that
  // one.
  if (type.empty()) type = catalog.GetItemFlag(IF_TYPE);
  // Escaped once here; AppendControl and AppendList put the id into their markup without escaping
  // it again.
  const std::u16string id = AttributeText(flag(PF_NAME));
  std::u16string row = u"<TR style=\"padding-left=5px\"><TD><SPAN class=\"customheadernotab\" onclick=\"editData(" +
                       ScriptArgument(type) + u", " + ScriptArgument(property) + u")\">" + Escaped(flag(PF_UINAME));
  // The row is built apart and added only when its control exists; writing straight to the output
  // would leave an open caption cell behind for a control type without one.
  if (AppendControl(control, property, catalog, id, extra, row)) out += row;
}

// Pane "Data" and section "Costs" give \Pane\Data\Expand\Costs\, with the closing backslash.
std::u16string PaneSectionKey(const std::u16string& pane, const std::u16string& section) {
  return u"\\Pane\\" + pane + u"\\Expand\\" + section + u"\\";
}

void RestoreSectionState(IDispatch* document, const std::u16string& value, const std::u16string& base) {
  // Only "block", in any letter case, leaves the page as it was loaded; any other value, an empty
  // one included, goes on to fold the section.
  if (platform::EqualsNoCaseAscii(std::u16string_view(value), std::u16string_view(u"block")) || !document) return;
  IHTMLElement* section = nullptr;
  if (FindElementByID(base + u"_section", document, &section) && section) {
    // Adopt takes over the reference the lookup returned, so it is released at the end of the
    // block. Section and toggle are looked up separately: a page that lacks one still gets the
    // other updated.
    auto held = platform::ComPtr<IHTMLElement>::Adopt(section);
    SetElementDisplay(held.get(), value);
  }
  IHTMLElement* toggle = nullptr;
  if (FindElementByID(base + u"_toggle", document, &toggle) && toggle) {
    auto held = platform::ComPtr<IHTMLElement>::Adopt(toggle);
    held->put_innerHTML(ATL::CComBSTR(u"<img src='images/plus16.gif'>"));
  }
}
