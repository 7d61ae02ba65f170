#include "core/charts/ChartDataSource.h"

void CXYDataSrc::GetSeriesData(const char*, const char* xField, const char*, const char*,
                               std::vector<CXYData>& points) {
  const char* name = xField ? xField : "";
  for (const CSeriesData& series : m_vSeries) {
    if (series.m_sName == name) {
      points = series.m_vData;
      return;
    }
  }
}
