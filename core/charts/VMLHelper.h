#pragma once
// The one VML writer of the charts, and the style tables from which every chart (and the
// metrics graph) picks the look of a series: eleven dash styles, ten marker shapes, ten
// marker colours and ten bar colours. Every Create* call returns the markup of one element
// as UTF-8, without whitespace between elements.
//
// Texts, titles, colours and extra attributes are written as given: callers pass values
// that are already escaped for an attribute value, user texts through EscapeAttribute.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/charts/Rect.h"

class CVMLHelper {
 public:
  enum ELineStyles : int {
    lsSolid = 0,
    lsShortDash,
    lsShortDot,
    lsShortDashDot,
    lsShortDashDotDot,
    lsDot,
    lsDash,
    lsLongDash,
    lsDashDot,
    lsLongDashDot,
    lsLongDashDotDot,
  };
  enum ETextAlign : int { taLeft = 0, taCenter = 1, taRight = 2 };

  CVMLHelper() = delete;

  // Fills the tables once; later calls return at once.
  static void Init();

  // The style at position index mod 11 of the style map.
  static ELineStyles GetLineStyle(int index);
  static std::string GetMarkerType(int index);
  // From series 10 on the colours are shifted against the marker types.
  static std::string GetMarkerColor(int index);
  static std::string GetBarColor(int index);
  static const std::vector<ELineStyles>& GetLineStyles();
  static const std::vector<std::string>& GetMarkerTypes();
  static const std::vector<std::string>& GetMarkerColors();
  static const std::vector<std::string>& GetBarColors();

  // A "v:line" carrying a text path along the baseline; short baselines are lengthened to
  // 200 pixels in the direction of the alignment.
  static std::string CreateText(const char* text, int fontSize, const char* fontFamily, const char* color,
                                const Corvanta::Rect<int>& baseline, ETextAlign align, const char* extraAttributes);
  static std::string CreateLine(const Corvanta::Rect<int>& line, int weight, const char* color, ELineStyles style,
                                int opacity);
  static std::string CreatePolyline(const std::vector<std::pair<int, int>>& points, int weight, const char* color,
                                    ELineStyles style, int opacity);
  // The ten marker shape types, whose ids are the marker type names.
  static std::string CreateShapeTypeList();
  static std::string CreateShape(int x, int y, const char* markerType, const char* color, int size,
                                 const char* extraAttributes);
  static std::string CreateRect(const Corvanta::Rect<int>& rect, int strokeWeight, const char* strokeColor,
                                const char* fillColor, const char* title);

  // A user text made fit for any attribute value a chart writes: "&", the double quote,
  // "<" and ">" as entities and a CR LF as "&lt;br/&gt;", which an attribute reader gives
  // back as the "<br/>" of the chart's HTML texts. A lone CR, LF or tab is kept as a
  // character reference (a parser would turn it into a blank), other control characters
  // that XML cannot carry are dropped, and malformed UTF-8 becomes U+FFFD. Null gives "".
  static std::string EscapeAttribute(const char* text);

 private:
  static std::map<ELineStyles, std::string> m_cLineStyleMap;
  static std::vector<ELineStyles> m_vLineStyles;
  static std::vector<std::string> m_vsMarkerTypes;
  static std::vector<std::string> m_vsMarkerColors;
  static std::vector<std::string> m_vsBarColors;
  static bool m_bInitialized;
};
