#pragma once
// Chart data sources over the data tables of a form's data document ("Form", its
// "DataTable" elements by "name", their "Body/Row/Field" elements by "name"). Cells of
// different fields are paired by their position in document order. A value text "*" is a
// missing value. The sources only read the document, which their caller keeps alive, and
// query it anew on every call.
//
// Numbers read from cells are always finite: a text whose number does not fit a double
// counts as no value.

#include <optional>
#include <string>
#include <vector>

#include "core/charts/ChartDataSource.h"

struct _xmlDoc;

// The leading decimal number of the text (white space skipped, optional sign, digits with
// "." as decimal point, optional exponent); 0 when the text does not begin with one, no
// value when it does not fit a double.
std::optional<double> ReadLeadingNumber(const char* text);

// Reference lines from the document: (label, value text) for every value cell that is
// neither empty nor "*"; cells of the table, or of the whole document for an empty table
// name. The list is emptied first, unless there is no document.
void GetFormRefLineData(_xmlDoc* doc, const char* table, const char* labelField, const char* valueField,
                        CRefLineList& lines);

class CXYDataSrcForm : public IXYDataSrc {
 public:
  ~CXYDataSrcForm() override = default;
  void SetFormData(_xmlDoc* doc) { m_pDoc = doc; }
  void GetAxisDateData(const char* table, const char* xField, const char* yField, bool& xIsDate,
                       bool& yIsDate) override;
  // A point for every position with an x and a y value; a date field whose text is no
  // date gives no point there.
  void GetSeriesData(const char* table, const char* xField, const char* yField, const char* labelField,
                     std::vector<CXYData>& points) override;
  void GetRefLineData(const char* table, const char* labelField, const char* valueField, CRefLineList& lines) override {
    GetFormRefLineData(m_pDoc, table, labelField, valueField, lines);
  }

 private:
  _xmlDoc* m_pDoc = nullptr;
};

class CBarDataSrcForm : public IBarDataSrc {
 public:
  ~CBarDataSrcForm() override = default;
  void SetFormData(_xmlDoc* doc) { m_pDoc = doc; }
  // Drops the rows without a positive value, even those with a category.
  void SetPareto(bool pareto) { m_bPareto = pareto; }
  void GetBarData(const char* table, const std::vector<std::string>& valueFields, const char* categoryField, int flags,
                  std::vector<CBarData>& bars) override;

 private:
  void GetCountData(const char* table, const std::vector<std::string>& valueFields, std::vector<CBarData>& bars);
  void GetValueData(const char* table, const std::vector<std::string>& valueFields, const char* categoryField,
                    std::vector<CBarData>& bars);

  _xmlDoc* m_pDoc = nullptr;
  bool m_bPareto = false;
};

class CGanttDataSrcForm : public IGanttDataSrc {
 public:
  ~CGanttDataSrcForm() override = default;
  void SetFormData(_xmlDoc* doc) { m_pDoc = doc; }
  // One task per begin cell, when there are as many end cells; unreadable dates give 0.
  void GetGanttData(const char* table, const char* beginField, const char* endField, const char* progressField,
                    const char* labelField, std::vector<CGanttData>& rows) override;
  void GetRefLineData(const char* table, const char* labelField, const char* valueField, CRefLineList& lines) override {
    GetFormRefLineData(m_pDoc, table, labelField, valueField, lines);
  }

 private:
  _xmlDoc* m_pDoc = nullptr;
};
