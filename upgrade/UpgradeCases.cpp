#include "upgrade/UpgradeCases.h"

#include <algorithm>
#include <string>
#include <utility>

#include "groundwork/DateUtil.h"
#include "groundwork/EncodingUtil.h"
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

void UpgradeCase12(xmlDoc* doc, groundwork::CZip*) {
  ForEachStorageDocument(kMetricStylesheets, doc, [](xmlDoc* stylesheet) {
    if (xmlNode* table = First("//*[@clv:controlname='MetricTable']", stylesheet))
      SetNodeAttrib(table, "clv:sort", "disabled");
  });
}

// Replaces the content of every node whose whole content is `from`.
void ReplaceContent(const char* xpath, xmlDoc* doc, const char* from, const char* to) {
  for (xmlNode* node : XPathNodes(xpath, doc))
    if (GetInnerXml(node) == from) SetInnerXml(node, to);
}

void UpgradeCase13(xmlDoc* doc, groundwork::CZip*) {
  for (xmlNode* priority : XPathNodes("//Tasks/Task/Priority", doc)) {
    const int value = groundwork::BaseStrToInt(groundwork::FromUtf8(GetInnerXml(priority)).c_str(), 2);
    SetInnerXml(priority, std::to_string(value + 1).c_str());
  }
  ReplaceContent("//TeamMembers/TeamMember/Role", doc, "Leader", "Project Leader");
  ReplaceContent("//TeamMembers/TeamMember/Role", doc, "Finance Rep", "Financial Analyst");
}

void UpgradeCase14(xmlDoc* doc, groundwork::CZip*) {
  ForEachStorageDocument(kFormStylesheets, doc, [](xmlDoc* stylesheet) {
    SetAttributeOnAll("//*[@clv:control='optionalsection']", stylesheet, "clv:controlname", "");
  });
}

void UpgradeCase15(xmlDoc* doc, groundwork::CZip*) {
  InsertSlideStyle(doc, "Geometric", "IDT_GEOMETRIC_STYLE_XML");
  // The same id as the line default's.
  AddDefaultProperty(doc, "\\Defaults\\Geometric", "Geometric", "44444444");
}

void UpgradeCase16(xmlDoc* doc, groundwork::CZip*) {
  for (xmlNode* size : XPathNodes("//PageSetup/PageSetup/PaperSize[.='-1']", doc)) SetElementText(size, "1");
}

void SetDataSource(xmlDoc* doc, const char* from, const char* to) {
  const std::string fields = std::string("//Field[@datasrc='") + from + "']";
  const std::string controls = std::string("//*[@clv:datasrc='") + from + "']";
  ForEachStorageDocument(kFormData, doc,
                         [&](xmlDoc* data) { SetAttributeOnAll(fields.c_str(), data, "datasrc", to); });
  ForEachStorageDocument(kFormStylesheets, doc,
                         [&](xmlDoc* stylesheet) { SetAttributeOnAll(controls.c_str(), stylesheet, "clv:datasrc", to); });
}

void UpgradeCase17(xmlDoc* doc, groundwork::CZip*) {
  NodeList people;
  for (const char* xpath : {"//CreatedBy", "//ModifiedBy", "//AssignedTo"}) AppendXPathNodes(xpath, doc, people);
  const NodeList members = XPathNodes("//TeamMember", doc);
  for (xmlNode* person : people) {
    const std::string userName = GetNodeValue(person);
    if (userName.empty()) continue;
    for (xmlNode* member : members) {
      xmlNode* user = FindChildNode(member, "UserName");
      xmlNode* full = FindChildNode(member, "FullName");
      if (!user || !full || GetNodeValue(user) != userName) continue;
      const std::string fullName = GetNodeValue(full);
      if (!fullName.empty()) SetElementText(person, fullName.c_str());
    }
  }

  SetDataSource(doc, "/teammember/fullname", "/teammember/name");
  SetDataSource(doc, "/teammember/username", "");

  for (xmlNode* full : XPathNodes("//TeamMember/FullName", doc)) {
    xmlNode* member = full->parent;
    xmlNode* user = FirstXPathNode("UserName", member);
    std::string name = GetNodeValue(full);
    if (name.empty() && user) name = GetNodeValue(user);
    if (!name.empty()) CreateTextNode(member, "Name", name.c_str());
    DeleteNode(full);
    if (user) DeleteNode(user);
  }
}

void UpgradeCase18(xmlDoc* doc, groundwork::CZip*) {
  xmlNode* title = First("//SlideDocument/Document/Styles/Style[Name='Title']", doc);
  if (!title) return;
  if (xmlNode* size = FirstXPathNode("FontSize", title)) SetElementText(size, "24");
  if (xmlNode* bold = FirstXPathNode("Bold", title)) SetElementText(bold, "false");
}

void UpgradeCase19(xmlDoc* doc, groundwork::CZip*) {
  ForEachStorageDocument(kFormStylesheets, doc, [](xmlDoc* stylesheet) {
    for (xmlNode* section : XPathNodes("//*[@clv:control='optionalsection']", stylesheet))
      if (GetNodeAttrib(section, "id").empty())
        SetNodeAttrib(section, "id", groundwork::ToUtf8(groundwork::GUIDToString(groundwork::CreateGUID(), true)).c_str());
  });
}

void UpgradeCase20(xmlDoc* doc, groundwork::CZip*) {
  xmlNode* milestones = First("//MetricDocument/Milestones", doc);
  if (!milestones) return;
  const int count = groundwork::BaseStrToInt(groundwork::FromUtf8(GetNodeAttrib(milestones, "count")).c_str(), 0);
  if (count < 1) return;
  xmlNode* data = First("//MetricDocument/Document/Storages/Storage[Name='METRICSXML']/Data", doc);
  if (!data) return;
  const std::string text = GetStorageText(data);
  xmlDoc* metricXml = text.empty() ? nullptr : ParseXML(text.c_str(), static_cast<int>(text.size()));
  if (!metricXml) return;
  if (xmlNode* metrics = First("/metrics", metricXml)) {
    const NodeList all = XPathNodes("//MetricDocument/Milestones/Milestone", doc);
    const std::size_t n = std::min(all.size(), static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < n; ++i) {
      xmlNode* milestone = CreateNode(metrics, "milestone", nullptr);
      SetNodeAttrib(milestone, "id", NewObjectId().c_str());
      for (const auto& [field, attribute] : {std::pair{"Name", "name"}, {"Date", "date"}, {"Display", "display"}}) {
        xmlNode* child = FirstXPathNode(field, all[i]);
        SetNodeAttrib(milestone, attribute, child ? GetNodeValue(child).c_str() : "");
      }
    }
    SetStorageText(data, GetXML(metricXml));
  }
  FreeXMLDoc(metricXml);
}

void UpgradeCase21(xmlDoc* doc, groundwork::CZip*) {
  ReplaceCDataFromResource(kMetricStylesheets, doc, "IDT_METRICS_XSLT_XML");
}

constexpr char kSlideDiagrams[] = "//SlideDocument/Slides/Slide/Storages/Storage[Name='slide-xml']/Data";

// The attribute `local` in the namespace that `prefix` is bound to at the node.
xmlNs* BoundNamespace(xmlNode* node, const char* prefix) { return xmlSearchNs(node->doc, node, groundwork::ToXmlChar(prefix)); }

std::string GetPrefixedAttribute(xmlNode* node, const char* prefix, const char* local) {
  xmlNs* ns = BoundNamespace(node, prefix);
  xmlChar* value = ns ? xmlGetNsProp(node, groundwork::ToXmlChar(local), ns->href) : nullptr;
  if (!value) return {};
  std::string text = groundwork::FromXmlChar(value);
  xmlFree(value);
  return text;
}

void RemovePrefixedAttribute(xmlNode* node, const char* prefix, const char* local) {
  if (xmlNs* ns = BoundNamespace(node, prefix)) xmlUnsetNsProp(node, ns, groundwork::ToXmlChar(local));
}

// Sets the attribute where the element has none of that local name, or an empty one.
void DefaultAttribute(xmlNode* node, const char* local, const char* name, const char* value) {
  if (GetNodeAttrib(node, local).empty()) SetNodeAttrib(node, name, value);
}

void UpgradeCase22(xmlDoc* doc, groundwork::CZip*) {
  ForEachStorageDocument(kSlideDiagrams, doc,
                         [](xmlDoc* diagram) { SetAttributeOnAll("//Shape[@Selectable='0']", diagram, "Selectable", "-1"); });
}

void UpgradeCase23(xmlDoc* doc, groundwork::CZip*) {
  ForEachStorageDocument(kFormStylesheets, doc, [](xmlDoc* stylesheet) {
    const NodeList styles = XPathNodes("//*[@type='text/css']", stylesheet);
    if (styles.empty() || !styles.front()->parent || styles.front()->parent->type != XML_ELEMENT_NODE) return;
    if (!InsertResourceXml(styles.front()->parent, "IDT_FORM_XSLT_STYLE_XML")) return;
    // A style block inside another one goes with it.
    for (auto it = styles.rbegin(); it != styles.rend(); ++it) DeleteNode(*it);
  });
}

void UpgradeCase24(xmlDoc*, groundwork::CZip*) {}

void UpgradeCase25(xmlDoc* doc, groundwork::CZip*) {
  ForEachStorageDocument(kFormStylesheets, doc, [](xmlDoc* stylesheet) {
    for (xmlNode* formula : XPathNodes("//*[@clv:formula]", stylesheet)) {
      RemovePrefixedAttribute(formula, "clv", "formula-xpath-to-data");
      for (xmlNode* child = formula->children; child;) {
        xmlNode* next = child->next;
        if (child->type == XML_TEXT_NODE) DeleteNode(child);
        child = next;
      }
    }
  });
}

void UpgradeCase26(xmlDoc* doc, groundwork::CZip*) {
  ForEachStorageDocument(kFormData, doc, [](xmlDoc* data) {
    for (xmlNode* node : XPathNodes("//*[@clv:datasrc-row]", data)) {
      std::string row = GetPrefixedAttribute(node, "clv", "datasrc-row");
      if (row.size() < 2 || row.back() != '/') continue;
      row.pop_back();
      SetNodeAttrib(node, "clv:datasrc-row", row.c_str());
    }
  });
}

// The key of a data graphic by its tag; empty when it has none.
const char* DataGraphicKey(const std::string& tag) {
  for (const char* lean : {"bvact", "bvapct", "cost", "cycletime", "nvact", "nvapct", "vact", "vapct"})
    if (tag == lean) return "lean";
  if (tag == "dpmo" || tag == "sequenceid") return "process";
  if (tag == "xvariable") return "xvariable";
  if (tag == "yvariable") return "yvariable";
  return "";
}

void UpgradeCase27(xmlDoc* doc, groundwork::CZip*) {
  ForEachStorageDocument(kProcessMaps, doc, [](xmlDoc* diagram) {
    for (xmlNode* graphic : XPathNodes("//DataGraphic", diagram)) {
      const std::string tag = GetNodeAttrib(graphic, "Tag");
      const char* key = DataGraphicKey(tag);
      if (!*key) continue;
      if (tag == key) SetNodeAttrib(graphic, "Tag", "name");
      SetNodeAttrib(graphic, "Key", key);
    }
  });
}

void UpgradeCase28(xmlDoc* doc, groundwork::CZip*) {
  ForEachStorageDocument(kFormStylesheets, doc, [](xmlDoc* stylesheet) {
    for (const char* xpath : {"//*[@clv:control='text']", "//*[@clv:control='richtext']", "//*[@clv:control='date']"})
      SetAttributeOnAll(xpath, stylesheet, "contenteditable", "false");
  });
}

void UpgradeCase29(xmlDoc* doc, groundwork::CZip*) {
  ForEachStorageDocument(kFormStylesheets, doc, [](xmlDoc* stylesheet) {
    for (xmlNode* section : XPathNodes("//*[@clv:control='optionalsection']", stylesheet))
      DefaultAttribute(section, "opt-section-icon", "clv:opt-section-icon", "orange-arrow");
  });
}

void UpgradeCase30(xmlDoc* doc, groundwork::CZip*) {
  for (const char* xpath :
       {"//Consensus/Survey/Section/Question", "//Consensus/Survey/Section/Questions/MatrixQuestion/Question",
        "//Consensus/Survey/Section/Questions/MatrixQuestion/Questions/ChoiceQuestion/Question"})
    EnsureChildElements(xpath, doc, "Comments");
}

void UpgradeCase31(xmlDoc* doc, groundwork::CZip*) {
  ForEachStorageDocument(kFormStylesheets, doc, [](xmlDoc* stylesheet) {
    for (xmlNode* line : XPathNodes("//*[@clv:graphtype='scatter-plot']//*[@clv:component='x-ref-line' or "
                                    "@clv:component='y-ref-line']/v:line",
                                    stylesheet))
      DefaultAttribute(line, "type", "clv:type", "value");
  });
}

// Indexed by step number; index 0 is unused.
constexpr UpgradeCaseHandler kHandlers[kUpgradeCaseCount + 1] = {
    nullptr,      UpgradeCase1, UpgradeCase2, UpgradeCase3, UpgradeCase4,  UpgradeCase5,
    UpgradeCase6,  UpgradeCase7,  UpgradeCase8,  UpgradeCase9,  UpgradeCase10, UpgradeCase11,
    UpgradeCase12, UpgradeCase13, UpgradeCase14, UpgradeCase15, UpgradeCase16, UpgradeCase17,
    UpgradeCase18, UpgradeCase19, UpgradeCase20, UpgradeCase21, UpgradeCase22, UpgradeCase23,
    UpgradeCase24, UpgradeCase25, UpgradeCase26, UpgradeCase27, UpgradeCase28, UpgradeCase29,
    UpgradeCase30, UpgradeCase31,
};

}  // namespace

UpgradeCaseHandler GetUpgradeCaseHandler(int step) {
  return step >= 1 && step <= kUpgradeCaseCount ? kHandlers[step] : nullptr;
}

}  // namespace Upgrade
