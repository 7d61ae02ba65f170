/*
 * Formats raw numbers for display and looks up the stored points of a series by name, falling back
 * on the unchanged input or result instead of reporting failure.
 */
#include "core/charts/ChartDataSource.h"

#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"

std::string NumberDisplayText(const std::string& raw) {
  std::u16string out;
  if (!groundwork::RawToUser(groundwork::FromUtf8(raw).c_str(), out)) return raw;
  return groundwork::ToUtf8(out);
}

void CXYDataSrc::GetSeriesData(const char*, const char* xField, const char*, const char*,
                               std::vector<CXYData>& points) {
  // A null name is looked up as the empty name.
  const char* name = xField ? xField : "";
  for (const CSeriesData& series : m_vSeries) {
    if (series.m_sName == name) {
      points = series.m_vData;
      return;
    }
  }
}
