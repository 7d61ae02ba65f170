/*
 * Shared helpers for the views: reading and writing numbers and dates, filtering keys, splitting
 * text, moving rich text and clipboard tables, and changing the state or size of whole forms. The
 * number functions take a flag that chooses between the user's decimal separator and a fixed
 * point; text must be read with the same choice it was written with. Readers report failure by
 * their result and leave the caller's value as it was. The control helpers walk component or
 * control trees and change them in place.
 */
#include "lv/viewbase/UIUtil.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <limits>
#include <ostream>

#include "groundwork/DateUtil.h"
#include "groundwork/StringUtil.h"
#include "platform/base/Ascii.h"
#include "platform/base/DateTime.h"
#include "platform/base/Locale.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/Utf.h"
#include "platform/html/dom/Node.h"
#include "platform/html/dom/Parser.h"
#include "platform/html/dom/Range.h"
#include "platform/html/dom/Serializer.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/RichEdit.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Themes.h"
#include "webtext/io/SharedUtil.h"

using namespace vcl;

namespace {

constexpr char16_t kCtrlC = 3, kCtrlV = 22, kCtrlX = 24;

// The fixed choice is US English, whose decimal point matches the "." that TryParseDouble expects
// when the flag is false.
LCID FormatLocale(bool userFormat) { return userFormat ? LOCALE_USER_DEFAULT : LCID_EN_US; }

std::u16string UserDecimalSeparator() {
  return platform::GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL).value_or(u".");
}

}  // namespace

// ---- Numbers and dates

bool TryParseDouble(const std::u16string& text, double* value, bool userFormat) {
  const std::u16string decimal = userFormat ? UserDecimalSeparator() : u".";
  double parsed = 0;
  // No thousands separators: a number of the edit boxes is written without them.
  if (platform::ParseR8(text, decimal, u"", &parsed) != S_OK) return false;
  const double magnitude = std::fabs(parsed);
  // Zero is let through first, as its magnitude lies below the smallest normal number. Other
  // values that small, such as 1e-310, are refused, and so are infinite ones.
  if (parsed != 0 && (magnitude < std::numeric_limits<double>::min() || magnitude > std::numeric_limits<double>::max()))
    return false;
  // Callers that want just the verdict, like IsDoubleText, pass null.
  if (value) *value = parsed;
  return true;
}

bool IsDoubleText(const std::u16string& text, bool userFormat) { return TryParseDouble(text, nullptr, userFormat); }

bool IsIntegerText(const std::u16string& text) {
  double value = 0;
  // The value is tested, not the spelling, so 5.0 counts as an integer and 5.5 does not.
  return TryParseDouble(text, &value, /*userFormat=*/true) && std::trunc(value) == value;
}

std::u16string FormatDouble(double value, bool userFormat) {
  if (std::isnan(value)) return u"nan";
  if (std::isinf(value)) return value < 0 ? u"-inf" : u"inf";
  std::u16string out;
  platform::VarBstrFromR8(value, FormatLocale(userFormat), 0, out);
  for (char16_t& c : out)
    if (c == u'E') c = u'e';
  // Values below 1e308 are returned without the trial reading. The largest double,
  // 1.7976931348623157e308, is rounded to 1.79769313486232e308, which exceeds the range and fails
  // to read, so it goes on to the exact digits.
  if (std::fabs(value) < 1e308 || TryParseDouble(out, nullptr, userFormat)) return out;
  // Rounded to its 15 digits a value next to the largest would overflow when read again:
  // it is written with the digits that read back as itself.
  char digits[40];
  const auto written = std::to_chars(digits, digits + sizeof digits, value);
  const std::u16string decimal = userFormat ? UserDecimalSeparator() : u".";
  out.clear();
  for (const char* c = digits; c != written.ptr; ++c) {
    // to_chars writes a point whatever the locale, so the user's separator is put in its place.
    if (*c == '.')
      out += decimal;
    else
      out += static_cast<char16_t>(*c);
  }
  return out;
}

bool TryParseDate(const char16_t* text, double& date) {
  if (!text) return false;
  DATE parsed = 0;
  if (platform::VarDateFromStr(text, LOCALE_USER_DEFAULT, 0, &parsed) != S_OK) return false;
  date = parsed;
  return true;
}

bool FormatDate(double date, const char16_t* format, std::u16string& out) {
  return groundwork::ConvertDateToStr(date, format ? format : u"ddddd", out, LOCALE_USER_DEFAULT);
}

bool FormatTime(double time, const char16_t* format, std::u16string& out) {
  SYSTEMTIME parts{};
  // If the time can't be split into its parts, the second call is skipped and `out` is left
  // untouched.
  return platform::VariantTimeToSystemTime(time, &parts) &&
         platform::GetTimeFormat(LOCALE_USER_DEFAULT, 0, &parts, format, out);
}

// ---- Text

bool SplitDelimitedText(std::vector<std::u16string>* list, const std::u16string& text, const std::u16string& delimiters,
                        bool mergeDelimiters, char16_t quote) {
  if (!list) return false;
  list->clear();
  std::u16string piece;
  bool quoted = false, endsWithDelimiter = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // A quote mark switches delimiters off until the next one and stays in the piece. With comma
    // and double quote, a,"b,c", gives the two pieces a and "b,c", the second with its marks.
    if (quote && c == quote) quoted = !quoted;
    endsWithDelimiter = !quoted && delimiters.find(c) != std::u16string::npos;
    if (!endsWithDelimiter) {
      piece += c;
      continue;
    }
    list->push_back(std::move(piece));
    // A moved-from string has no certain content, so it is emptied before the next piece is
    // gathered.
    piece.clear();
    while (mergeDelimiters && i + 1 < text.size() && delimiters.find(text[i + 1]) != std::u16string::npos) ++i;
  }
  // Text after the last delimiter is a piece; a delimiter at the end adds no empty one. Between
  // delimiters empty pieces do count: a,,b gives three pieces, or two when delimiters are merged.
  if (!text.empty() && !endsWithDelimiter) list->push_back(std::move(piece));
  return true;
}

std::u16string EscapeMenuAmpersands(const std::u16string& text) {
  // A single ampersand in a menu caption marks the shortcut letter and is not shown; a doubled one
  // shows as one.
  return groundwork::StringReplace(text.c_str(), u"&", u"&&");
}

// Filters a key press for a number box: a refused key is set to 0, an allowed one is left as it
// came. The selection matters because the key will replace it.
void IsNumericKeyAllowed(char16_t& key, const std::u16string& text, int selStart, int selEnd, bool noDecimals,
                         bool noNegatives) {
  // A digit typed at the caret in front of a leading minus would give text such as 5-3.
  const bool atSignedStart = selStart == 0 && !text.empty() && text[0] == u'-';
  const std::u16string decimal = UserDecimalSeparator();
  bool allowed = false;
  if (platform::IsAsciiDigit(key)) {
    allowed = !atSignedStart;
  } else if (key == u'-') {
    allowed = !noNegatives && selStart == 0 && (text.find(u'-') == std::u16string::npos || selEnd > selStart);
  } else if (!noDecimals && decimal.size() == 1 && key == decimal[0]) {
    const size_t at = text.find(decimal[0]);
    // A second separator may come in if the selection covers the first. In 1.5 the separator is at
    // 1: selecting 0 to 3 allows the key, selecting 2 to 3 does not.
    allowed =
        at == std::u16string::npos ? !atSignedStart : static_cast<int>(at) >= selStart && static_cast<int>(at) < selEnd;
  } else {
    // Backspace and the clipboard shortcuts arrive as characters too and would stop working if
    // they were set to 0.
    allowed = key == u'\b' || key == kCtrlC || key == kCtrlV || key == kCtrlX;
  }
  if (!allowed) key = 0;
}

// ---- Rich text and clipboard

bool LoadRichEditFromStream(TCustomRichEdit& edit, std::istream& in) {
  // The first attempt reads the stream to its end, so the second has to go back to this place; the
  // stream must therefore allow seeking.
  const std::streampos start = in.tellg();
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  if (edit.SetRtfText(bytes)) return true;
  // Not RTF the control can read: the same bytes again as plain text.
  in.clear();
  in.seekg(start);
  // Plain mode is on just for the loading. The control ends in rich mode whether or not the
  // reading succeeds.
  edit.SetPlainText(true);
  const bool read = edit.Lines().LoadFromStream(in);
  edit.SetPlainText(false);
  return read;
}

bool SaveRichEditToStream(TCustomRichEdit& edit, std::ostream& out) {
  const bool plain = edit.PlainText();
  // Rich mode makes the stream receive the formats even if the control was in plain mode, which is
  // put back afterwards.
  edit.SetPlainText(false);
  const bool written = edit.Lines().SaveToStream(out);
  edit.SetPlainText(plain);
  return written;
}

void SetEditTextOrRtf(const std::string& stored, TCustomRichEdit& edit) {
  edit.Lines().Clear();
  if (stored.empty()) return;
  // The marker may stand anywhere in the stored text. Without it the text is taken as UTF-8 and
  // inserted into the control just emptied.
  if (stored.find("{\\rtf1") != std::string::npos) {
    edit.SetRtfText(stored);
    return;
  }
  edit.SetSelText(platform::FromUtf8(stored));
}

std::string GetRichEditRtf(TCustomRichEdit* edit) {
  // A control without text gives an empty string instead of an RTF frame with nothing in it, and
  // SetEditTextOrRtf turns that back into an empty control.
  if (!edit || edit->Editor().PlainText().empty()) return {};
  return edit->RtfText();
}

void ReadClipboardTable(std::vector<std::vector<std::u16string>>& rows, bool trimCells) {
  if (Clipboard().HasFormat(CF_UNICODETEXT)) ReadTableText(Clipboard().AsText(), rows, trimCells);
}

// Turns tab-separated lines into rows of equal width. Lines a, tab, b and then c give {a, b} and
// {c, ""}. Rows are appended to what the caller passes, and empty lines are skipped.
void ReadTableText(const std::u16string& clipboardText, std::vector<std::vector<std::u16string>>& rows,
                   bool trimCells) {
  const std::u16string text = groundwork::StringReplace(clipboardText.c_str(), u"\r\n", u"\n");
  std::vector<std::u16string> lines;
  groundwork::Split(text.c_str(), lines, u"\n", /*skipEmpty=*/true);
  size_t widest = 0;
  for (const std::u16string& line : lines) {
    if (line.empty()) continue;
    std::vector<std::u16string> cells;
    groundwork::Split(line.c_str(), cells, u"\t", /*skipEmpty=*/false);
    if (line.back() == u'\t') cells.emplace_back();  // an empty last cell is a cell too
    if (cells.empty()) continue;
    if (trimCells)
      for (std::u16string& cell : cells) cell = groundwork::Trim(cell.c_str());
    widest = std::max(widest, cells.size());
    rows.push_back(std::move(cells));
  }
  // Runs over the rows that were there before as well: shorter ones are padded to the widest new
  // row, wider ones keep their length.
  for (auto& row : rows)
    if (row.size() < widest) row.resize(widest);
}

// ---- Controls

namespace {

// Goes by the button's result, not its caption: OK disappears, and Cancel stays usable as the way
// out. Of the rest, just a button captioned Help keeps working.
void MakeButtonReadOnly(TButton& button) {
  if (button.ModalResult() == mrOk) {
    button.SetVisible(false);
  } else if (button.ModalResult() == mrCancel) {
    button.SetCaption(u"Close");
  } else if (button.Caption() != u"Help") {
    button.SetEnabled(false);
  }
}

}  // namespace

void SetFormReadOnly(TCustomForm& form) {
  for (int i = 0; i < form.ComponentCount(); ++i) {
    TComponent* component = form.Components(i);
    // TButton has to be asked first, because it is a TButtonControl too and would otherwise be
    // disabled without regard to its role.
    if (auto* button = dynamic_cast<TButton*>(component)) {
      MakeButtonReadOnly(*button);
    } else if (auto* other = dynamic_cast<TButtonControl*>(component)) {
      other->SetEnabled(false);
    } else if (dynamic_cast<TDateTimePicker*>(component) || dynamic_cast<TCustomEdit*>(component) ||
               dynamic_cast<TCustomListControl*>(component)) {
      auto* control = static_cast<TControl*>(dynamic_cast<TWinControl*>(component));
      control->SetEnabled(false);
      control->SetColor(clBtnFace);
    }
  }
}

// Enables or disables a control and what belongs to it. A label passes the state on to the control
// it gives the focus to, even when `children` is false; that flag governs the nested controls
// alone.
void EnableControlTree(TControl* control, bool enable, bool children) {
  if (!control) return;
  control->SetEnabled(enable);
  if (auto* label = dynamic_cast<TCustomLabel*>(control)) {
    EnableControlTree(label->FocusControl(), enable, children);
    return;
  }
  if (auto* text = dynamic_cast<TStaticText*>(control)) EnableControlTree(text->FocusControl(), enable, children);
  auto* windowed = dynamic_cast<TWinControl*>(control);
  if (!windowed) return;
  // These kinds keep their own colour; the other windowed controls show by a white or grey
  // background whether they can be used.
  const bool showsBackground = !dynamic_cast<TButtonControl*>(control) && !dynamic_cast<TCustomGroupBox*>(control) &&
                               !dynamic_cast<TStaticText*>(control) && !dynamic_cast<TTabSheet*>(control);
  if (showsBackground) control->SetColor(enable ? clWindow : clBtnFace);
  if (!children) return;
  for (int i = 0; i < windowed->ControlCount(); ++i) EnableControlTree(windowed->Controls(i), enable, children);
}

// Orders nodes by their place among their siblings, so the result means something for nodes of one
// parent. A null node compares equal to anything.
int CompareTreeNodesByIndex(const TTreeNode* a, const TTreeNode* b) {
  if (!a || !b) return 0;
  const int ia = a->Index(), ib = b->Index();
  return ia < ib ? -1 : ia > ib ? 1 : 0;
}

std::u16string ReplaceHtmlMarker(const std::u16string& text, const std::u16string& marker, const std::u16string& value,
                                 const std::u16string& fallback, unsigned flags, bool wholeWord) {
  return Corvanta::WideStringReplace(text, marker, value.empty() ? fallback : value, flags,
                                     wholeWord ? Corvanta::TWholeWord::kWholeWord : Corvanta::TWholeWord::kAnywhere);
}

// Records the anchors of the control and everything below it, then pins them to the top left so
// that a new dialog size neither moves nor stretches them. Saving again before RestoreAnchors
// would record the pinned anchors in place of the real ones.
void CResizeDialog::SaveAnchors(TControl* control) {
  m_anchors[control] = control->Anchors();
  control->SetAnchors(akLeft | akTop);
  if (auto* parent = dynamic_cast<TWinControl*>(control))
    for (int i = 0; i < parent->ControlCount(); ++i) SaveAnchors(parent->Controls(i));
}

void CResizeDialog::RestoreAnchors() {
  for (auto& [control, anchors] : m_anchors) {
    control->SetAnchors(anchors);
    // A paint box goes to its parent's right edge, measured after the resizing: in a client width
    // of 400 a box 16 wide gets left 384.
    if (dynamic_cast<TPaintBox*>(control) && control->Parent())
      control->SetLeft(control->Parent()->ClientWidth() - control->Width());
  }
  // The map holds plain control pointers, so none are kept once the anchors are back.
  m_anchors.clear();
}

void CResizeDialog::Resize(int width, int height, double factor) {
  if (!m_dialog) return;
  SaveAnchors(m_dialog);
  // The size changes while the anchors are pinned, hence the place of this step between saving and
  // restoring. Fractions are cut off: 401 by 1.5 gives 601.
  m_dialog->SetWidth(static_cast<int>(width * factor));
  m_dialog->SetHeight(static_cast<int>(height * factor));
  // The minimum size grows with the dialog; the maximum is left as it was. A minimum of 0, which
  // means no limit, stays 0.
  TControl::TSizeConstraints limits = m_dialog->Constraints();
  limits.MinWidth = static_cast<int>(limits.MinWidth * factor);
  limits.MinHeight = static_cast<int>(limits.MinHeight * factor);
  m_dialog->SetConstraints(limits);
  RestoreAnchors();
}

void DrawSizeGrip(TCanvas& canvas, int left, int top, int right, int bottom) {
  StyleServices().DrawElement(canvas, teSizeGrip, tsNormal, Rect(left, top, right, bottom));
}

std::u16string SanitizedMarkup(const std::u16string& markup) {
  if (markup.empty()) return markup;
  html::Ref<html::Document> document = html::Document::Create();
  // The markup is read as the content of a DIV, the node list is filtered in place, and what
  // remains is written out anew. The spelling may therefore differ from the input even where
  // nothing was taken out.
  std::vector<html::Ref<html::Node>> nodes = html::ParseFragment(*document, markup, u"DIV");
  html::SanitizePasted(nodes);
  std::u16string clean;
  for (const html::Ref<html::Node>& node : nodes) html::AppendOuterHtml(clean, *node);
  return clean;
}
