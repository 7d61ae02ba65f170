#include "upgrade/UpgradeCases.h"

#include <string>

#include "groundwork/DateUtil.h"
#include "groundwork/MathUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "upgrade/UpgradeOperations.h"

namespace Upgrade {

namespace {

// The storages whose documents the steps edit, as XPaths to their "Data" elements.
constexpr char kFormData[] = "//Form/Document/Storages/Storage[Name='nodata-xml' or Name='data-xml']/Data";
constexpr char kFormStylesheets[] = "//Form/Document/Storages/Storage[Name='contents-xslt']/Data";
constexpr char kMetricStylesheets[] = "//MetricDocument/Document/Storages/Storage[Name='METRICSXSLT']/Data";
constexpr char kProcessMaps[] = "//Flowchart/Document/Storages/Storage[Name='diagram-xml']/Data";

constexpr char kSlideStyles[] = "//SlideDocument/Document/Styles";
constexpr char kSlideProperties[] = "//SlideDocument/Document/PropertyMap/PropertyMap/Propertys";

xmlNode* First(const char* xpath, xmlDoc* doc) {
  const NodeList nodes = XPathNodes(xpath, doc);
  return nodes.empty() ? nullptr : nodes.front();
}

bool Has(const std::string& xpath, xmlDoc* doc) { return First(xpath.c_str(), doc) != nullptr; }

void SetAttributeOnAll(const char* xpath, xmlDoc* doc, const char* name, const char* value) {
  for (xmlNode* node : XPathNodes(xpath, doc)) SetNodeAttrib(node, name, value);
}

// Inserts the style from the resource into the first slide document unless any slide
// document has it already.
void InsertSlideStyle(xmlDoc* doc, const char* style, const char* resource) {
  if (Has(std::string(kSlideStyles) + "/Style[Name=" + SafeXPathString(style) + "]", doc)) return;
  xmlNode* styles = First(kSlideStyles, doc);
  if (styles && InsertResourceXml(styles, resource)) CountUp(styles);
}

std::string SlidePropertyXPath(const char* key) {
  return std::string(kSlideProperties) + "/Property[Name=" + SafeXPathString(key) + "]";
}

// Adds the property entry to the first slide document unless any slide document has it.
void AddDefaultProperty(xmlDoc* doc, const char* key, const char* value, const char* id) {
  if (Has(SlidePropertyXPath(key), doc)) return;
  if (xmlNode* propertys = First(kSlideProperties, doc)) AddPropertyEntry(propertys, id, key, value);
}

void EnsureChildren(xmlNode* parent, std::initializer_list<const char*> names) {
  if (!parent) return;
  for (const char* name : names) EnsureChildElement(parent, name);
}

// A day number (the fraction is the time of day) as "yyyy-MM-dd" and the time in the user's
// time format; unchanged when the text is a date already, no number, 0 or out of range.
void DayNumberToText(xmlNode* node) {
  const std::u16string text = groundwork::FromUtf8(GetNodeValue(node));
  if (groundwork::IsDateFormat(text.c_str(), LOCALE_USER_DEFAULT)) return;
  double day = 0;
  if (!groundwork::StrToDouble(text.c_str(), &day, groundwork::eRawFormat) || IsDoubleEqual(day, 0)) return;
  std::u16string date, time;
  if (!groundwork::ConvertDateToStr(day, u"yyyy-MM-dd", date, LOCALE_USER_DEFAULT) ||
      !groundwork::ConvertTimeToStr(day, nullptr, time, LOCALE_USER_DEFAULT))
    return;
  SetElementText(node, groundwork::ToUtf8(date + u" " + time).c_str());
}

void UpgradeCase1(xmlDoc* doc, groundwork::CZip*) {
  NodeList dates;
  for (const char* xpath :
       {"//Summary/Created", "//Summary/Modified", "//Summary/Start", "//Summary/End",
        "//MetricDocument/Milestones/Milestone/Date", "//TaskDocument/Tasks/Task/Created",
        "//TaskDocument/Tasks/Task/DueDate", "//TaskDocument/Tasks/Task/StartDate",
        "//DataDocument/Inputs/Input/StatusDate"})
    AppendXPathNodes(xpath, doc, dates);
  for (xmlNode* node : dates) DayNumberToText(node);

  EnsureChildren(First("//ProjectSummary/ProjectSummary", doc), {"Metrics", "CriticalTo", "Scope", "DefectDefinition"});

  ForEachStorageDocument(kFormData, doc, [](xmlDoc* data) {
    SetAttributeOnAll("//Field[@datasrc='/tool/tooltype']", data, "datasrc", "/tool/type");
  });
  ForEachStorageDocument(kFormStylesheets, doc, [](xmlDoc* stylesheet) {
    SetAttributeOnAll("//*[@clv:datasrc='/tool/tooltype']", stylesheet, "clv:datasrc", "/tool/type");
  });
}

void UpgradeCase2(xmlDoc* doc, groundwork::CZip*) {
  InsertSlideStyle(doc, "Annotation", "IDT_ANNOTATION_STYLE_XML");
  for (xmlNode* tag : XPathNodes("//SlideDocument/Document/Styles/Style/Tag", doc)) DeleteNode(tag);
}

void UpgradeCase3(xmlDoc* doc, groundwork::CZip*) {
  if (Has(SlidePropertyXPath("\\Defaults\\Annotation"), doc)) return;
  xmlNode* propertys = First(kSlideProperties, doc);
  if (!propertys) return;
  AddPropertyEntry(propertys, "11111111", "\\Defaults\\Annotation", "Annotation");
  AddPropertyEntry(propertys, "22222222", "\\Defaults\\Title", "Title");
}

void UpgradeCase4(xmlDoc* doc, groundwork::CZip*) {
  ForEachStorageDocument(kFormStylesheets, doc, [](xmlDoc* stylesheet) {
    SetAttributeOnAll("//*[@clv:control='optionbutton']", stylesheet, "disabled", "disabled");
  });
}

void ClassifyControls(xmlDoc* stylesheet) {
  SetAttributeOnAll("//*[@clv:control='text']", stylesheet, "class", "textbox");
  SetAttributeOnAll("//*[@clv:control='richtext']", stylesheet, "class", "richedit");
  SetAttributeOnAll("//*[@clv:control='date']", stylesheet, "class", "datepicker");
  xmlNode* style = First("//*[@type='text/css']", stylesheet);
  if (!style) return;
  std::string rules = GetNodeValue(style);
  for (const char* selector : {"span.textbox", "span.datepicker", "div.richedit"})
    if (rules.find(selector) == std::string::npos) rules += std::string(selector) + " { padding: 2px; }\n";
  SetElementText(style, rules.c_str());
}

void UpgradeCase5(xmlDoc* doc, groundwork::CZip*) {
  ForEachStorageDocument(kFormStylesheets, doc, ClassifyControls);
  ForEachStorageDocument(kMetricStylesheets, doc, ClassifyControls);
}

void UpgradeCase6(xmlDoc* doc, groundwork::CZip*) {
  InsertSlideStyle(doc, "Shape", "IDT_SHAPE_STYLE_XML");
  AddDefaultProperty(doc, "\\Defaults\\Shape", "Shape", "33333333");
  if (Has("//SlideDocument/Document/Styles/Style[Name='Annotation']", doc))
    SetElementText(First("//SlideDocument/Document/Styles/Style/Name[.='Annotation']", doc), "Text Box");
  // The value renamed is the one of the renamed property, never another property's.
  xmlNode* name = First("//SlideDocument/Document/PropertyMap/PropertyMap/Propertys/Property/Name[.='\\Defaults\\Annotation']", doc);
  if (!name) return;
  SetElementText(name, "\\Defaults\\Text Box");
  if (xmlNode* value = FirstXPathNode("../Value[.='Annotation']", name)) SetElementText(value, "Text Box");
}

void UpgradeCase7(xmlDoc* doc, groundwork::CZip*) {
  ForEachStorageDocument(kProcessMaps, doc,
                         [](xmlDoc* diagram) { SetAttributeOnAll("//Shape[@Type='7']", diagram, "Type", "19"); });
}

void UpgradeCase8(xmlDoc* doc, groundwork::CZip*) {
  InsertSlideStyle(doc, "Line", "IDT_LINE_STYLE_XML");
  AddDefaultProperty(doc, "\\Defaults\\Line", "Line", "44444444");
}

void UpgradeCase9(xmlDoc* doc, groundwork::CZip*) {
  if (xmlNode* project = First("//Project", doc)) {
    if (xmlNode* field = EnsureChildElement(project, "ProjectFinancial")) {
      SetNodeAttrib(field, "valid", "true");
      xmlNode* record = EnsureChildElement(field, "ProjectFinancial");
      SetNodeAttrib(record, "classtype", "C9D1209E-6B40-4265-A8CA-EA76F98CD8EE");
      SetNodeAttrib(record, "id", "15451111");
      SetNodeAttrib(record, "oid", NewObjectId().c_str());
      SetNodeAttrib(record, "version", "1");
      EnsureChildren(record, {"TrackingPeriod", "HardSavingsEstimate", "SoftSavingsEstimate", "ImplCostsEstimate",
                              "HardSavingsFinal", "SoftSavingsFinal", "ImplCostsFinal"});
    }
  }
  for (xmlNode* data : XPathNodes("//Storage[Name='SPELLING']/Data", doc)) EmptyNode(data, true);
  for (xmlNode* name : XPathNodes("//Storage/Name[text()='SPELLING']", doc)) SetElementText(name, "skipwords-txt");
}

void UpgradeCase10(xmlDoc* doc, groundwork::CZip*) {
  InsertSlideStyle(doc, "Freehand", "IDT_FREEHAND_STYLE_XML");
  AddDefaultProperty(doc, "\\Defaults\\Freehand", "Freehand", "55555555");
}

void UpgradeCase11(xmlDoc* doc, groundwork::CZip*) {
  for (const char* xpath :
       {"//Section/Question", "//MatrixQuestion/Question", "//ChoiceQuestion/Question", "//InputQuestion/Question",
        "//Consensus"})
    EnsureChildElements(xpath, doc, "Source");
}

// Indexed by step number; index 0 is unused.
constexpr UpgradeCaseHandler kHandlers[kUpgradeCaseCount + 1] = {
    nullptr,      UpgradeCase1, UpgradeCase2, UpgradeCase3, UpgradeCase4,  UpgradeCase5,
    UpgradeCase6, UpgradeCase7, UpgradeCase8, UpgradeCase9, UpgradeCase10, UpgradeCase11,
};

}  // namespace

UpgradeCaseHandler GetUpgradeCaseHandler(int step) {
  return step >= 1 && step <= kUpgradeCaseCount ? kHandlers[step] : nullptr;
}

}  // namespace Upgrade
