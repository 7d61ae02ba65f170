/*
 * Writes a chart as VML and reads its common options back from stored chart XML. CreateGraph hands
 * the texts to the layout, lets the chart kind add its data, fixes the size, runs the layout and
 * then calls CreateGraphVML, which turns the resulting rectangles into nested groups. The kind's
 * hooks are called at set points of that sequence, so where a hook's output lands decides which
 * coordinates it uses. Texts and options are written as "clv:" attributes, and LoadOptionsBase
 * looks for the same names, so both sides must change together.
 */
#include "core/charts/GraphProxy.h"

#include <libxml/tree.h>

#include <algorithm>
#include <climits>
#include <sstream>

#include "core/CoreStrings.h"
#include "core/charts/VMLHelper.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "platform/base/Ascii.h"

namespace {

void AssignIfGiven(std::string& field, const char* text) {
  if (text) field = text;
}

// The value of the attribute "text" of the text part that carries the component name.
bool ReadComponentText(_xmlDoc* doc, const char* component, std::string& out) {
  // The component name goes into the query as it stands between single quotes, so it must not
  // contain an apostrophe. The path expects the chart's group directly below the root element.
  const std::string xpath = std::string("/*/v:group/v:line[@clv:component='") + component + "']";
  _xmlNode* node = DoXPath(xpath.c_str(), doc);
  if (!node) return false;
  out = GetNodeAttrib(node, "text");
  return true;
}

}  // namespace

CGraphProxy::CGraphProxy()
    : m_sLegendTitle(groundwork::ToUtf8(CoreString(IDS_CHART_VARIABLE))),
      m_pLayout(std::make_unique<CLayoutManager>()) {
  // CreateGraph itself switches only the title, axis-label and MARGIN1 regions, so a chart kind
  // that needs one of these six has to show it.
  for (const char16_t* region :
       {u"LEGEND", u"WIDELEGEND", u"XSECSCALE", u"YSECSCALE", u"BAREXTRALABEL", u"YSECAXISLABEL"})
    m_pLayout->SetRegionVisible(region, /*visible=*/false);
}

CGraphProxy::~CGraphProxy() = default;

void CGraphProxy::SetTitle(const char* text) { AssignIfGiven(m_sTitle, text); }
void CGraphProxy::SetLegendTitleText(const char* text) { AssignIfGiven(m_sLegendTitle, text); }
void CGraphProxy::SetYAxisLabel(const char* text) { AssignIfGiven(m_sYAxisLabel, text); }
void CGraphProxy::SetXAxisLabel(const char* text) { AssignIfGiven(m_sXAxisLabel, text); }
void CGraphProxy::SetFontColor(const char* color) { AssignIfGiven(m_sTextColor, color); }

void CGraphProxy::SetTitleFontSize(int size) {
  if (size > 0) m_iTitleFontSize = size;
}

void CGraphProxy::SetXScaleTickLabelAngle(bool primary, int angle) {
  if (angle < 0 || angle > 90) return;
  (primary ? m_iXPrimeAngle : m_iXSecAngle) = angle;
}

std::string CGraphProxy::CreateGraph(bool designModeArg, IGraphSizeInfo* info) {
  if (!designModeArg) {
    m_pLayout->SetRegionVisible(u"TITLE", !m_sTitle.empty());
    m_pLayout->SetRegionVisible(u"YAXISLABEL", !m_sYAxisLabel.empty());
    m_pLayout->SetRegionVisible(u"XAXISLABEL", !m_sXAxisLabel.empty());
    // The margin follows the X axis label, so a chart without that label does not keep the gap
    // either.
    m_pLayout->SetRegionVisible(u"MARGIN1", !m_sXAxisLabel.empty());
  }
  m_pLayout->SetTitle(groundwork::FromUtf8(m_sTitle).c_str());
  m_pLayout->SetYAxisLabel(groundwork::FromUtf8(m_sYAxisLabel).c_str());
  m_pLayout->SetXAxisLabel(groundwork::FromUtf8(m_sXAxisLabel).c_str());

  // The hook must run before the size is set and the layout is done: what the kind puts into its
  // regions then counts when room is measured.
  OnGraphCreate(designModeArg);

  int width = 600, height = 400;
  bool bounded = false;
  if (info) {
    // The place's size comes from stored forms: a side beyond what the layout's pixel
    // arithmetic holds, or below 0, is taken at the nearest bound and written back.
    width = std::clamp(info->GetWidth(), 0, kMaxGraphSide);
    height = std::clamp(info->GetHeight(), 0, kMaxGraphSide);
    // Compared with the raw values, so one side out of bounds is enough. A place of 40000 x 300
    // gives width 32767 and height 300, and both sides are written back below.
    bounded = width != info->GetWidth() || height != info->GetHeight();
  }
  // The call may enlarge width and height, which is why the values written back are taken from
  // these variables after it.
  const bool grown = m_pLayout->SetGraphSize(width, height);
  m_pLayout->DoLayout();
  std::string xml = CreateGraphVML(designModeArg);
  if ((grown || bounded) && info) {
    info->SetHeight(height);
    info->SetWidth(width);
  }
  return xml;
}

std::string CGraphProxy::CreateTextPart(const std::string& text, const char16_t* region,
                                        const Corvanta::Rect<int>& line, const char* component) {
  // CreateText gets text that is already escaped, while OptionAttribute escapes by itself and so
  // gets the raw text; handing it the escaped copy would escape it twice.
  const std::string escaped = CVMLHelper::EscapeAttribute(text.c_str());
  // These two attributes are what ReadComponentText searches for and reads, so the title and axis
  // labels survive a round trip through the stored XML.
  const std::string extra = OptionAttribute("clv:component", component) + OptionAttribute("clv:text", text);
  return CVMLHelper::CreateText(
      escaped.c_str(), m_pLayout->GetFontSize(region), CVMLHelper::EscapeAttribute(m_sFontName.c_str()).c_str(),
      CVMLHelper::EscapeAttribute(m_sTextColor.c_str()).c_str(), line, CVMLHelper::taCenter, extra.c_str());
}

std::string CGraphProxy::CreateGraphVML(bool designModeArg) {
  // Kept in the member because the content hooks called below take no argument and can learn the
  // mode only from there.
  designMode = designModeArg;
  int width = 0, height = 0;
  // Size and rectangles come from the layout, not from a caller, so the layout has to be up to
  // date before this method is called directly.
  m_pLayout->GetGraphSize(width, height);
  Corvanta::Rect<int> titleLine, yLabelLine, xLabelLine, data;
  m_pLayout->GetTitleRect(titleLine);
  m_pLayout->GetYAxisLabelRect(yLabelLine);
  m_pLayout->GetXAxisLabelRect(xLabelLine);
  m_pLayout->GetDataRect(data);
  const int w = data.right - data.left;
  const int h = data.bottom - data.top;

  // Written ahead of the top group, so this output is a sibling of the chart group and not part of
  // it.
  std::string out = CreatePreMainData();
  out += "<v:group style=\"width: 100%; height: 100%;\" coordsize=\"" + std::to_string(width) + ',' +
         std::to_string(height) + "\" ";
  out += OptionAttribute("clv:legend-position", m_bLegendBelowGraph ? "bottom" : "right");
  out += OptionAttribute("clv:xprimescale-ticklabel-angle", std::to_string(m_iXPrimeAngle));
  out += OptionAttribute("clv:xsecscale-ticklabel-angle", std::to_string(m_iXSecAngle));
  // The start tag is still open here, so the hook may return only attributes, in the form
  // OptionAttribute gives them.
  out += CreateMainOptions();
  out += '>';
  out += CVMLHelper::CreateRect(Corvanta::Rect<int>(0, width, 0, height), 1, nullptr, "#f1ece2", nullptr);
  out += CreateTextPart(m_sTitle, u"TITLE", titleLine, "title");
  out += CreateTextPart(m_sYAxisLabel, u"YAXISLABEL", yLabelLine, "y-axis-label");
  out += CreateTextPart(m_sXAxisLabel, u"XAXISLABEL", xLabelLine, "x-axis-label");
  // The coordinate size equals the pixel size, so one unit stays one chart pixel but the origin
  // moves. With data.left 60 and data.right 560, w is 500 and x = 0 inside the group lies at 60 in
  // the chart.
  out += "<v:group style=\"left: " + std::to_string(data.left) + "; width: " + std::to_string(w) +
         "; top: " + std::to_string(data.top) + "; height: " + std::to_string(h) + "px\" coordsize = \"" +
         std::to_string(w) + ',' + std::to_string(h) + "\">";
  out += CVMLHelper::CreateRect(Corvanta::Rect<int>(0, w, 0, h), 1, "black", "white", nullptr);
  out += CreateDataRegionData();
  out += "</v:group>";
  // The data group is closed by now, so this hook draws in chart coordinates, unlike
  // CreateDataRegionData.
  out += CreateAdditionalData();
  out += "</v:group>";
  return out;
}

groundwork::XmlDocHandle CGraphProxy::ParseOptions(const char* xml, int /*line*/) {
  // The handle is returned so that a chart kind can read its own options from the same parsed
  // tree. A null xml gives an empty handle, just as a failed parse does.
  groundwork::XmlDocHandle doc(xml ? ParseXML(xml, -1) : nullptr);
  if (!doc) return doc;  // a stored chart that does not parse keeps the options it has
  LoadOptionsBase(doc.get());
  return doc;
}

void CGraphProxy::LoadOptionsBase(_xmlDoc* doc) {
  if (!doc) return;
  ReadComponentText(doc, "title", m_sTitle);
  ReadComponentText(doc, "y-axis-label", m_sYAxisLabel);
  ReadComponentText(doc, "x-axis-label", m_sXAxisLabel);
  if (_xmlNode* group = DoXPath("/*/v:group", doc)) {
    m_iXPrimeAngle = ReadOptionInt(GetNodeAttrib(group, "xprimescale-ticklabel-angle"));
    m_iXSecAngle = ReadOptionInt(GetNodeAttrib(group, "xsecscale-ticklabel-angle"));
    // Only the exact value "bottom" puts the legend below; with another value it goes to the
    // right.
    m_bLegendBelowGraph = GetNodeAttrib(group, "legend-position") == "bottom";
  }
}

// For example "  -12px" skips the blanks, notes the sign, reads 12, stops at "p" and gives -12.
int CGraphProxy::ReadOptionInt(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && platform::IsAsciiSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && platform::IsAsciiDigit(text[i]); ++i) {
    value = value * 10 + (text[i] - '0');
    // Capping at each digit keeps the long long from overflowing however many digits follow. The
    // cap is one above INT_MAX so that negation can still reach INT_MIN: with a 32-bit int,
    // "-99999999999" gives -2147483648, and the positive form is lowered to 2147483647 below.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<int>(value);
}

std::string CGraphProxy::OptionAttribute(const char* name, const std::string& value) {
  std::string out(name);
  out += "=\"";
  out += CVMLHelper::EscapeAttribute(value.c_str());
  // The trailing blank lets attributes be joined by plain concatenation; SeriesMarkers removes it
  // again before closing its tag.
  out += "\" ";
  return out;
}

// The default hooks add nothing, so a chart kind overrides only those it needs.
void CGraphProxy::OnGraphCreate(bool) {}
std::string CGraphProxy::CreatePreMainData() { return std::string(); }
std::string CGraphProxy::CreateMainOptions() { return std::string(); }
std::string CGraphProxy::CreateDataRegionData() { return std::string(); }
std::string CGraphProxy::CreateAdditionalData() { return std::string(); }

std::string CGraphProxy::CreateUserText(const std::string& text, const char16_t* region,
                                        const Corvanta::Rect<int>& baseline, CVMLHelper::ETextAlign align) {
  // No extra attributes are passed, so LoadOptionsBase does not find these texts; a text that must
  // be read back needs its own marker.
  return CVMLHelper::CreateText(CVMLHelper::EscapeAttribute(text.c_str()).c_str(), m_pLayout->GetFontSize(region),
                                CVMLHelper::EscapeAttribute(m_sFontName.c_str()).c_str(),
                                CVMLHelper::EscapeAttribute(m_sTextColor.c_str()).c_str(), baseline, align, nullptr);
}

std::string CGraphProxy::CreateLegendFrame(int unused) {
  Corvanta::Rect<int> legend;
  m_pLayout->GetLegendRect(unused, legend);
  const int w = legend.right - legend.left, h = legend.bottom - legend.top;
  std::string out = "<v:group style=\"left: " + std::to_string(legend.left) + "; width: " + std::to_string(w) +
                    "; top: " + std::to_string(legend.top) + "; height: " + std::to_string(h) + "\" coordsize = \"" +
                    std::to_string(w) + ',' + std::to_string(h) + "\">";
  out += CVMLHelper::CreateRect(Corvanta::Rect<int>(0, w, 0, h), 1, "black", "white", nullptr);
  return out;
}

std::string CGraphProxy::CreateBoxLegendItem(int index, const char* name, const char* color) {
  Corvanta::Rect<int> box, text;
  m_pLayout->GetLegendSymbolRect(index, box);
  // Each side moves in by 5, so a cell from 0 to 50 leaves a box from 5 to 45. A cell must exceed
  // 10 pixels both ways for a box to remain.
  box.left += 5, box.top += 5, box.right -= 5, box.bottom -= 5;
  std::string out = CVMLHelper::CreateRect(box, 1, "black", CVMLHelper::EscapeAttribute(color).c_str(), nullptr);
  m_pLayout->GetLegendTextRect(index, text);
  out += CreateUserText(name ? name : "", u"LEGEND", text, CVMLHelper::taLeft);
  return out;
}

std::string CGraphProxy::CreateSeriesLegend(const std::vector<std::string>& names,
                                            const std::vector<std::string>& colors, std::size_t drawnSeries) {
  std::string out = CreateLegendFrame(0);
  // Limits the titles to columns that hold an entry: two drawn series in a three-column legend get
  // titles over columns 0 and 1 only.
  const int columns = std::min(static_cast<int>(drawnSeries), m_pLayout->GetLegendColumnCount());
  for (int c = 0; c < columns; ++c) {
    Corvanta::Rect<int> title;
    m_pLayout->GetLegendTitleRect(c, title);
    out += CreateUserText(m_sLegendTitle, u"LEGEND", title, CVMLHelper::taLeft);
  }
  // Names and colours pair up by index and the shorter list ends the loop, so five names with
  // three colours give three entries.
  for (std::size_t i = 0; i < names.size() && i < colors.size(); ++i)
    out += CreateBoxLegendItem(static_cast<int>(i), names[i].c_str(), colors[i].c_str());
  out += "</v:group>";
  return out;
}

std::string CGraphProxy::SeriesMarkers(const std::vector<std::string>& series) {
  std::string out;
  for (const std::string& name : series) {
    std::string value = OptionAttribute("clv:data-value", name);
    // Drops the blank that OptionAttribute appends, so the tag closes right after the quote; the
    // blank after the component attribute stays as the separator.
    value.pop_back();
    out += "<v:group " + OptionAttribute("clv:component", "series") + value + "></v:group>";
  }
  return out;
}

std::vector<std::string> CGraphProxy::ReadColorList(const std::string& value) {
  std::vector<std::string> colors;
  std::vector<std::u16string> pieces;
  groundwork::Split(groundwork::FromUtf8(value).c_str(), pieces, u";", /*skipEmpty=*/false);
  for (const std::u16string& piece : pieces) {
    const std::u16string color = groundwork::Trim(piece.c_str());
    // Empties are dropped after trimming, so pieces of blanks go too, and later colours move up:
    // "red; ;blue;" gives red at index 0 and blue at index 1.
    if (!color.empty()) colors.push_back(groundwork::ToUtf8(color));
  }
  return colors;
}
