#pragma once
// The Y-metrics tool: a document whose whole content is two data storages of its own,
// the metric XML ("METRICSXML") and the stylesheet that turns it into the page of the
// metric table ("METRICSXSLT"). The constructor makes both, empty; a load replaces them
// with the file's.
//
// The stylesheet comes with the project file: it is applied with no access to files or
// other documents, so it sees only the metric XML.

#include <string>

#include "core/document/Document.h"

class CDataStorage;

class CMetricDocument : public CPersist<CMetricDocument>, public CDocument, public IMarkupSource {
  DECLARE_PERSIST_DERIVED_CLASS(CMetricDocument, CDocument)
 public:
  explicit CMetricDocument(CDocument* parent = nullptr);
  ~CMetricDocument() override;

  // The storage of that name, or null (a file may lack it).
  CDataStorage* GetMetricsXML() const;
  CDataStorage* GetMetricsXSLT() const;
  // The page: the stylesheet applied to the metric XML, without document type and XML
  // declarations, behind a UTF-8 byte-order mark (the mark alone when the transform
  // fails). Unchanged when either storage is missing.
  void GetData(std::string& out) const;

  // One part, ".html", for every part number.
  std::string GetMarkupType(unsigned int part) override;
  unsigned int GetPartCount() override;
  // The transformed page as printing and export take it, editable regions made read-only
  // and every chart placeholder filled with the scatterplot of the selected metric; empty
  // when a storage is missing, the transform fails or its output is not well-formed XML.
  // Variables of the selected metric without a display key get one ("1") on the way.
  std::string GetMarkup(unsigned int part) override;
};
