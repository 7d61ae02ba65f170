#include "core/metrics/MetricDocument.h"

#include "core/document/DataStorage.h"
#include "groundwork/XmlUtil.h"

IMPLEMENT_PERSIST_CLASS(CMetricDocument, "4BC4C90D-3950-412B-A12B-14062A0E6BEA")
// clang-format off
BEGIN_PERSIST_MAP(CMetricDocument)
END_PERSIST_MAP()
// clang-format on

namespace {

constexpr char16_t kMetricsXml[] = u"METRICSXML";
constexpr char16_t kMetricsXslt[] = u"METRICSXSLT";

// Making the storages is part of making the document, not a change of the project.
void AddStorage(CDataStorages* storages, const char16_t* name) {
  auto* storage = new CDataStorage();
  storage->SetTrackChanges(false);
  storage->SetName(name);
  storage->SetDirty(false);
  storage->SetTrackChanges(true);
  if (!storages->Add(storage)) delete storage;
}

}  // namespace

CMetricDocument::CMetricDocument(CDocument* parent) : CDocument(parent) {
  AddStorage(GetStorages(), kMetricsXml);
  AddStorage(GetStorages(), kMetricsXslt);
}

CMetricDocument::~CMetricDocument() { CSubject<CDocument>::Notify(this, kNotifyDestroying, 0); }

CDataStorage* CMetricDocument::GetMetricsXML() const { return GetStorages()->FindStorage(kMetricsXml); }
CDataStorage* CMetricDocument::GetMetricsXSLT() const { return GetStorages()->FindStorage(kMetricsXslt); }

void CMetricDocument::GetData(std::string& out) const {
  const CDataStorage* stylesheet = GetMetricsXSLT();
  const CDataStorage* metrics = GetMetricsXML();
  if (!stylesheet || !metrics) return;
  out = DoRestrictedXSLT(stylesheet->GetUTF8(), metrics->GetUTF8());
  const std::size_t doctype = out.find("<!DOCTYPE");
  if (doctype != std::string::npos) {
    const std::size_t end = out.find('>', doctype);
    if (end != std::string::npos) out.erase(doctype, end - doctype + 1);
  }
  const std::size_t declaration = out.find("<?xml");
  const std::size_t lineEnd = out.find(">\n");
  if (declaration != std::string::npos && lineEnd != std::string::npos && lineEnd >= declaration)
    out.erase(declaration, lineEnd + 2 - declaration);
  out.insert(0, "\xEF\xBB\xBF");
}

std::string CMetricDocument::GetMarkupType(unsigned int) { return ".html"; }

unsigned int CMetricDocument::GetPartCount() { return 1; }

std::string CMetricDocument::GetMarkup(unsigned int) {
  const CDataStorage* stylesheet = GetMetricsXSLT();
  const CDataStorage* metrics = GetMetricsXML();
  if (!stylesheet || !metrics) return {};
  return DoRestrictedXSLT(stylesheet->GetUTF8(), metrics->GetUTF8());
}
