// The node's text: setting it, laying it out into the text picture, placing the picture,
// fitting the node to it, and find and replace.

#include <algorithm>
#include <cmath>
#include <utility>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/FlowRichEdit.h"
#include "platform/base/AutoReset.h"
#include "platform/base/Utf.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/text/RichLayout.h"

namespace {

// Text is never laid out taller than ten inches.
constexpr int kMaxLayoutHeight = 14400;
// How wide a text that fits its node across may grow before it wraps: forty inches.
constexpr int kUnwrappedWidth = 4 * 14400;
// Italic text leans past its measured width.
constexpr int kItalicAllowancePixels = 14;

bool IsVertical(TTextAngle angle) { return angle == ta90 || angle == ta270; }

// The screen, to measure on: the one screen model's resolution.
gfx::DeviceInfo ScreenInfo(int widthPixels, int heightPixels) {
  const int dpiX = 1440 / std::max(1, TwipsPerPixelX()), dpiY = 1440 / std::max(1, TwipsPerPixelY());
  return gfx::DeviceInfo::Plain(std::max(1, widthPixels), std::max(1, heightPixels), dpiX, dpiY);
}

// Turns the picture's pixels for the text angle; a quarter turn swaps its sides.
gfx::Matrix TurnFor(TTextAngle angle, double width, double height) {
  switch (angle) {
    case ta90: return {0, -1, 1, 0, 0, width};  // reads upward
    case ta180: return {-1, 0, 0, -1, width, height};
    case ta270: return {0, 1, -1, 0, height, 0};  // reads downward
    case taNone: break;
  }
  return {};
}

// The text's end after its last "}": stray bytes after the document are dropped.
std::string UpToLastBrace(const std::string& text) {
  const size_t end = text.rfind('}');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

bool Blank(const std::u16string& text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c <= u' ' || c == 0x00A0; });
}

// The nearest grid line at least half a step beyond the edge, as a size from the start.
int ToGrid(int size, int start, int step) {
  if (step <= 0) return size;
  return static_cast<int>(std::ceil(static_cast<double>(size + start) / step + 0.5) * step - start);
}

}  // namespace

TFlowRichEdit* TFlowItem::GetHelperRich() const {
  if (m_chart) return &m_chart->HelperRich();
  // Items without a chart share one, made on first use and kept for the process.
  static TFlowRichEdit* shared = new TFlowRichEdit(nullptr, TRichEditLook::kTransparent);
  return shared;
}

TFlowRichEdit* TFlowNode::GetRichEdit(bool selectAll) {
  if (m_isEditing && Chart()) return &Chart()->Editor();
  TFlowRichEdit* edit = GetHelperRich();
  edit->LoadStoredText(m_text);
  edit->SetSelStart(0);
  edit->SetSelLength(0);
  if (selectAll) edit->SelectAll();
  return edit;
}

void TFlowNode::SetText(const std::string& text) {
  if (text == m_text) return;
  if (text.find("{\\rtf1") != std::string::npos) {
    m_text = UpToLastBrace(text);
    TFlowRichEdit* edit = GetRichEdit(/*selectAll=*/false);
    m_plainText = edit->Editor().PlainText();
  } else {
    m_plainText = platform::FromUtf8(text);
    TFlowRichEdit* edit = GetRichEdit(/*selectAll=*/true);
    edit->SetSelText(m_plainText);
    m_text = UpToLastBrace(GetRichEditText(edit));
  }
  m_attributes.Update();
  m_textStoredInEdit = m_isEditing;
  if (!m_isEditing) {
    RenderText();
    Repaint(ctContent);
  }
  DoFitToTextInternal();
}

void TFlowNode::SetIsEditing(bool value) {
  m_isEditing = value;
  if (value || !std::exchange(m_textStoredInEdit, false)) return;
  RenderText();
  Repaint(ctContent);
}

void TFlowNode::SetTextAngle(TTextAngle value) {
  if (value == m_textAngle) return;
  m_textAngle = value;
  RenderText();
  DoFitToTextInternal();
  Repaint(ctContent);
}

void TFlowNode::RotateText() {
  if (m_textAngle == taNone)
    SetTextAngle(ta90);
  else if (m_textAngle == ta90)
    SetTextAngle(taNone);
}

void TFlowNode::SetTextPadding(int& field, int value) {
  // Margins from a file stay within the diagram's reach.
  value = std::clamp(value, -kDiagramCoordinateLimit, kDiagramCoordinateLimit);
  if (value == field) return;
  field = value;
  RenderText();
  DoFitToTextInternal();
}

void TFlowNode::SetTextPaddingX(int value) { SetTextPadding(m_textPaddingX, value); }
void TFlowNode::SetTextPaddingY(int value) { SetTextPadding(m_textPaddingY, value); }

void TFlowNode::SetAutoFitText(bool value) {
  if (value == m_autoFitText) return;
  m_autoFitText = value;
  DoFitToTextInternal();
}

void TFlowNode::SetAutoFitHeightOnly(bool value) {
  if (value == m_autoFitHeightOnly) return;
  m_autoFitHeightOnly = value;
  DoFitToTextInternal();
}

void TFlowNode::SetAutoFitOverrideDefaults(bool value) {
  if (value == m_autoFitOverrideDefaults) return;
  m_autoFitOverrideDefaults = value;
  DoFitToTextInternal();
}

void TFlowNode::SetAutoFitMaxWidth(int value) {
  value = std::clamp(value, 0, kDiagramCoordinateLimit);
  if (value == m_autoFitMaxWidth) return;
  m_autoFitMaxWidth = value;
  RenderText();
  DoFitToTextInternal();
}

bool TFlowNode::HasBlankText() const { return Blank(m_plainText); }

int TFlowNode::LayoutWidth() const {
  TRect a = GetClientRect();
  a = {a.Left - 1, a.Top - 1, a.Right + 1, a.Bottom + 1};
  return IsVertical(m_textAngle) ? a.Height() : a.Width();
}

// ---------------------------------------------------------------------------------------
// Layout

void TFlowNode::LayoutText() {
  if (HasBlankText()) return;
  const int px = std::max(1, TwipsPerPixelX()), py = std::max(1, TwipsPerPixelY());
  int w = LayoutWidth();
  // A text area narrower than a pixel holds no text.
  if (w < px) return;
  TFlowRichEdit* edit = GetRichEdit(/*selectAll=*/false);
  const rtf::RichText& text = edit->Editor().Text();
  gfx::RecordingSurface screen(ScreenInfo(1, 1), gfx::TextMetricsKind::Font);
  rtf::RichLayout layout(screen);
  const auto format = [&](int width, int height) {
    rtf::FormatRequest request;
    request.rect = request.page = {0, 0, width, height};
    return layout.Format(text, request).used;
  };
  // A node that fits its width to the text measures the text unwrapped.
  const bool fitsAcross = m_autoFitText && !m_autoFitHeightOnly;
  rtf::TwipsRect used = format(fitsAcross ? kUnwrappedWidth : w, kMaxLayoutHeight);
  // The picture's size in whole pixels, as a recorded picture reports it: the extent of
  // what was drawn across, the laid-out lines down.
  const auto toPixels = [](int twips, int per) { return (std::max(0, twips) + per - 1) / per * per; };
  TRect e{0, 0, toPixels(layout.InkBounds().Width(), px), toPixels(used.Height(), py)};
  if (m_autoFitText) {
    w = e.Width() + (m_attributes.GetFont().Style() & vcl::fsItalic ? kItalicAllowancePixels * px : 0);
    if (m_autoFitMaxWidth != 0 && m_autoFitMaxWidth < w) {
      w = m_autoFitMaxWidth;
      used = format(w, kMaxLayoutHeight);
      e = {0, 0, used.Width(), used.Height()};
    }
    if (w < px) return;
  }
  m_textExtent = {e.Left - 2 * px, e.Top - 2 * py, e.Right + 2 * px, e.Bottom + 2 * py};
  // One twip more: the used height is cut to whole twips.
  format(std::max(w, 1), std::max(used.bottom, 0) + 1);
  // The picture in screen pixels from the ink's left edge, turned for the text angle.
  const rtf::TwipsRect ink = layout.InkBounds();
  const int widthPx = std::max(1, toPixels(std::min(ink.Width(), w), px) / px);
  const int heightPx = std::max(1, toPixels(used.bottom, py) / py);
  const bool vertical = IsVertical(m_textAngle);
  m_textImage = std::make_unique<gfx::RecordingSurface>(
      ScreenInfo(vertical ? heightPx : widthPx, vertical ? widthPx : heightPx), gfx::TextMetricsKind::Font);
  layout.Render(*m_textImage, -ink.left, 0, TurnFor(m_textAngle, widthPx, heightPx));
  // Every shape of a chart keeps its picture: none keeps room for more than it holds.
  m_textImage->Trim();
  m_textImageRect = {0, 0, m_textImage->Info().width * px, m_textImage->Info().height * py};
}

TRect TFlowNode::TextBox() const {
  if (HasBlankText() || !m_textImage) return {};
  const TRect c = GetClientRect();
  const int w = m_textImageRect.Width(), h = m_textImageRect.Height();
  const THorizontalAlign ha = m_attributes.GetHorizontalAlign();
  const TVerticalAlign va = m_attributes.GetVerticalAlign();
  int x = c.Left + (c.Width() - w) / 2, y = c.Top + (c.Height() - h) / 2;
  if (!IsVertical(m_textAngle)) {
    if (ha == haLeft) x = c.Left;
    if (ha == haRight) x = c.Right - w;
    if (va == vaTop) y = c.Top;
    if (va == vaBottom) y = c.Bottom - h;
  } else {
    // The lines run up or down: the horizontal alignment moves along the height.
    if (ha == haLeft) y = c.Bottom - h;
    if (ha == haRight) y = c.Top;
    if (va == vaTop) x = c.Left;
    if (va == vaBottom) x = c.Right - w;
  }
  return {x, y, x + w, y + h};
}

void TFlowNode::DrawText(gfx::Graphics& graphics) {
  if (HasBlankText() || !m_textImage) return;
  const TRect c = GetClientRect(), t = TextBox();
  m_textDrawRect = {std::max(t.Left, c.Left), std::max(t.Top, c.Top), std::min(t.Right, c.Right),
                    std::min(t.Bottom, c.Bottom)};
  // The picture keeps its size in twips on every device.
  graphics.DrawImage(*m_textImage, gfx::RectF{static_cast<float>(t.Left), static_cast<float>(t.Top),
                                              static_cast<float>(t.Width()), static_cast<float>(t.Height())});
}

// ---------------------------------------------------------------------------------------
// Fitting

void TFlowNode::DoFitToTextInternal() {
  if (m_autoFitText)
    DoFitToText(m_autoFitHeightOnly ? TFitExtent::kHeightOnly : TFitExtent::kWidthAndHeight,
                m_autoFitOverrideDefaults ? TFitDefaults::kOverride : TFitDefaults::kKeep);
}

void TFlowNode::FitToText(TFitExtent extent) { DoFitToText(extent, TFitDefaults::kOverride); }

void TFlowNode::DoFitToText(TFitExtent extent, TFitDefaults defaults) {
  if (UpdateCount() > 0) {
    m_fitPending = true;
    return;
  }
  if (m_fitting || HasBlankText()) return;
  platform::AutoReset<bool> fitting(m_fitting, true);
  const TRect c = GetClientRect(), b = GetBoundsRect(), x = m_textExtent;
  const bool vertical = IsVertical(m_textAngle);
  long long nh = static_cast<long long>(b.Height()) + (vertical ? x.Width() : x.Height()) - c.Height();
  long long nw = static_cast<long long>(b.Width()) + (vertical ? x.Height() : x.Width()) - c.Width() + 30;
  if (Chart() && Chart()->Grid().Snap()) {
    nw = ToGrid(static_cast<int>(nw), b.Left, Chart()->Grid().MinorWidth());
    nh = ToGrid(static_cast<int>(nh), b.Top, Chart()->Grid().MinorHeight());
  }
  if (defaults == TFitDefaults::kKeep) {
    const TPoint size = GetDefaultSize();
    nw = std::max<long long>(nw, size.X);
    nh = std::max<long long>(nh, size.Y);
  }
  const int w = static_cast<int>(std::clamp<long long>(nw, 0, kDiagramCoordinateLimit));
  const int h = static_cast<int>(std::clamp<long long>(nh, 0, kDiagramCoordinateLimit));
  // Height only always means across the lines of text.
  const auto setAcross = [&] {
    if (vertical ? w <= 0 : h <= 0) return;
    vertical ? SetWidth(w) : SetHeight(h);
    if (defaults == TFitDefaults::kOverride) (vertical ? m_defaultWidth : m_defaultHeight) = vertical ? w : h;
  };
  const auto setAlong = [&] {
    if (vertical ? h <= 0 : w <= 0) return;
    vertical ? SetHeight(h) : SetWidth(w);
    if (defaults == TFitDefaults::kOverride) (vertical ? m_defaultHeight : m_defaultWidth) = vertical ? h : w;
  };
  setAcross();
  if (extent == TFitExtent::kWidthAndHeight) setAlong();
}

// ---------------------------------------------------------------------------------------
// Editing, find and replace

void TFlowNode::EditText() {
  if (m_isEditing || !Chart()) return;
  Chart()->SetSelected(this);
  Chart()->StartEdit();
}

int TFlowNode::FindText(std::u16string_view text, int start, int length, vcl::TFindOptions options) {
  return GetRichEdit(/*selectAll=*/false)->FindText(text, start, length, options);
}

bool TFlowNode::ReplaceText(std::u16string_view find, std::u16string_view replace, int start, int length,
                            vcl::TFindOptions options) {
  if (find.empty()) return false;
  TFlowRichEdit* edit = GetRichEdit(/*selectAll=*/false);
  start = std::max(0, start);
  if (length == -1) length = static_cast<int>(edit->Editor().PlainText().size());
  long long end = static_cast<long long>(start) + length - 1;
  int p = edit->FindText(find, start, length, options);
  bool replaced = false;
  const int grow = static_cast<int>(replace.size()) - static_cast<int>(find.size());
  while (p >= start && p <= end) {
    edit->SetSelStart(p);
    edit->SetSelLength(static_cast<int>(find.size()));
    edit->SetSelText(replace);
    replaced = true;
    end += grow;
    const int n = static_cast<int>(edit->Editor().PlainText().size());
    p = edit->FindText(find, p + static_cast<int>(replace.size()), n, options);
  }
  if (replaced) SetText(GetRichEditText(edit));
  return replaced;
}
