#pragma once
// The three interfaces through which a chart reads its data (points for the scatterplot,
// bar groups for the bar and Pareto charts, tasks for the Gantt chart), the records that
// cross them, and the in-memory sources that hand back records given beforehand. Names and
// texts are UTF-8; dates are OLE Automation day numbers.
//
// Calling rules: names are never null (an empty table name asks for fields outside any
// data table); the result vector is empty when a call is made; no operation reports
// failure, a source with nothing to give leaves the vector empty and the date flags false.

#include <memory>
#include <string>
#include <utility>
#include <vector>

// A number as its data holds it ("." as decimal point) in the user's number format, as
// the axes show theirs; a text that is no number comes back as it is.
std::string NumberDisplayText(const std::string& raw);

// (label ready for display, value as the data holds it)
using CRefLineList = std::vector<std::pair<std::string, std::string>>;

class IXYDataSrc {
 public:
  struct CXYData {
    double m_dX = 0;
    double m_dY = 0;
    std::string m_sLabel;
  };

  virtual void GetAxisDateData(const char* table, const char* xField, const char* yField, bool& xIsDate,
                               bool& yIsDate) = 0;
  // Appends the points of one series in drawing order.
  virtual void GetSeriesData(const char* table, const char* xField, const char* yField, const char* labelField,
                             std::vector<CXYData>& points) = 0;
  virtual void GetRefLineData(const char* table, const char* labelField, const char* valueField,
                              CRefLineList& lines) = 0;
  virtual ~IXYDataSrc() = default;
};

class IBarDataSrc {
 public:
  struct CBarData {
    std::vector<double> m_vValues;  // one per series
    std::string m_sCategory;
  };
  // Bit 1 of the flags asks for count mode: the fields hold categories, counted per field.
  static constexpr int kCountMode = 1;

  virtual void GetBarData(const char* table, const std::vector<std::string>& valueFields, const char* categoryField,
                          int flags, std::vector<CBarData>& bars) = 0;
  virtual ~IBarDataSrc() = default;
};

class IGanttDataSrc {
 public:
  struct CGanttData {
    double m_dBegin = 0;
    double m_dEnd = 0;
    double m_dProgress = 0;
    std::string m_sLabel;
  };

  virtual void GetGanttData(const char* table, const char* beginField, const char* endField, const char* progressField,
                            const char* labelField, std::vector<CGanttData>& rows) = 0;
  virtual void GetRefLineData(const char* table, const char* labelField, const char* valueField,
                              CRefLineList& lines) = 0;
  virtual ~IGanttDataSrc() = default;
};

// Series found by name: the x field name of a query names the series.
class CXYDataSrc : public IXYDataSrc {
 public:
  struct CSeriesData {
    std::string m_sName;
    std::vector<IXYDataSrc::CXYData> m_vData;
  };

  void SetData(const std::vector<CSeriesData>& series) { m_vSeries = series; }
  void GetAxisDateData(const char*, const char*, const char*, bool& xIsDate, bool& yIsDate) override {
    xIsDate = yIsDate = false;
  }
  // The points of the first series whose name equals the x field name byte for byte; the
  // vector stays as it is when none does.
  void GetSeriesData(const char* table, const char* xField, const char* yField, const char* labelField,
                     std::vector<CXYData>& points) override;
  void GetRefLineData(const char*, const char*, const char*, CRefLineList&) override {}

 private:
  std::vector<CSeriesData> m_vSeries;
};

class CBarDataSrc : public IBarDataSrc {
 public:
  void SetData(const std::vector<CBarData>& bars) { m_vBars = bars; }
  void GetBarData(const char*, const std::vector<std::string>&, const char*, int,
                  std::vector<CBarData>& bars) override {
    bars = m_vBars;
  }

 private:
  std::vector<CBarData> m_vBars;
};

class CGanttDataSrc : public IGanttDataSrc {
 public:
  void SetData(const std::vector<CGanttData>& rows) { m_vRows = rows; }
  void GetGanttData(const char*, const char*, const char*, const char*, const char*,
                    std::vector<CGanttData>& rows) override {
    rows = m_vRows;
  }
  void GetRefLineData(const char*, const char*, const char*, CRefLineList&) override {}

 private:
  std::vector<CGanttData> m_vRows;
};

// The data source a chart reads: one the caller keeps (borrowed), or one the chart made
// from data handed to it (owned, freed when replaced and with the chart).
template <class T>
class CChartSourceSlot {
 public:
  T* Get() const { return m_owned ? m_owned.get() : m_borrowed; }
  // Reads `source` from now on; a source of its own that the chart made goes.
  void Borrow(T* source) {
    if (source == Get()) return;
    m_owned.reset();
    m_borrowed = source;
  }
  void Own(std::unique_ptr<T> source) {
    m_owned = std::move(source);
    m_borrowed = nullptr;
  }

 private:
  T* m_borrowed = nullptr;
  std::unique_ptr<T> m_owned;
};
