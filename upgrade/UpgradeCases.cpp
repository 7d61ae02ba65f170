#include "upgrade/UpgradeCases.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <regex>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "groundwork/Base64.h"
#include "groundwork/DateUtil.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/HtmlUtil.h"
#include "groundwork/MathUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/RegexUtil.h"
#include "groundwork/RelatedFiles.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "groundwork/Zip.h"
#include "upgrade/UpgradeFolder.h"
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

// Nodes removed while a step still walks a list of nodes: unlinked at once, freed when the
// step ends, so that no node of a list is freed under it (hostile files nest elements the
// steps select inside each other).
class CRemovedNodes {
 public:
  CRemovedNodes() = default;
  ~CRemovedNodes() {
    for (xmlNode* node : m_nodes) FreeXMLNode(node);
  }
  CRemovedNodes(const CRemovedNodes&) = delete;
  CRemovedNodes& operator=(const CRemovedNodes&) = delete;
  void Remove(xmlNode* node) {
    if (!node) return;
    UnlinkXMLNode(node);
    m_nodes.push_back(node);
  }

 private:
  NodeList m_nodes;
};

// The nodes in reverse document order, for edits that replace a node (and free it with
// its subtree): a node nested in another is replaced before the outer one.
NodeList Reversed(NodeList nodes) {
  std::reverse(nodes.begin(), nodes.end());
  return nodes;
}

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

// Points the fields and controls bound to each "from" source at its "to" source, in one
// visit of each form storage.
void SetDataSources(xmlDoc* doc, std::initializer_list<std::pair<const char*, const char*>> sources) {
  std::vector<std::pair<std::string, const char*>> fields, controls;
  for (const auto& [from, to] : sources) {
    fields.emplace_back(std::string("//Field[@datasrc='") + from + "']", to);
    controls.emplace_back(std::string("//*[@clv:datasrc='") + from + "']", to);
  }
  ForEachStorageDocument(kFormData, doc, [&](xmlDoc* data) {
    for (const auto& [xpath, to] : fields) SetAttributeOnAll(xpath.c_str(), data, "datasrc", to);
  });
  ForEachStorageDocument(kFormStylesheets, doc, [&](xmlDoc* stylesheet) {
    for (const auto& [xpath, to] : controls) SetAttributeOnAll(xpath.c_str(), stylesheet, "clv:datasrc", to);
  });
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

// Later formats store dates as text, give the project summary its charter fields and read a tool's
// type at "/tool/type".
void UpgradeCase1(xmlDoc* doc, groundwork::CZip*) {
  NodeList dates;
  for (const char* xpath : {"//Summary/Created", "//Summary/Modified", "//Summary/Start", "//Summary/End",
                            "//MetricDocument/Milestones/Milestone/Date", "//TaskDocument/Tasks/Task/Created",
                            "//TaskDocument/Tasks/Task/DueDate", "//TaskDocument/Tasks/Task/StartDate",
                            "//DataDocument/Inputs/Input/StatusDate"})
    AppendXPathNodes(xpath, doc, dates);
  for (xmlNode* node : dates) DayNumberToText(node);

  EnsureChildren(First("//ProjectSummary/ProjectSummary", doc), {"Metrics", "CriticalTo", "Scope", "DefectDefinition"});

  SetDataSources(doc, {{"/tool/tooltype", "/tool/type"}});
}

// Slide documents gain the annotation style; their styles keep no tag any more.
void UpgradeCase2(xmlDoc* doc, groundwork::CZip*) {
  InsertSlideStyle(doc, "Annotation", "IDT_ANNOTATION_STYLE_XML");
  CRemovedNodes removed;
  for (xmlNode* tag : XPathNodes("//SlideDocument/Document/Styles/Style/Tag", doc)) removed.Remove(tag);
}

// New slides take their annotation and title styles from these two defaults.
void UpgradeCase3(xmlDoc* doc, groundwork::CZip*) {
  if (Has(SlidePropertyXPath("\\Defaults\\Annotation"), doc)) return;
  xmlNode* propertys = First(kSlideProperties, doc);
  if (!propertys) return;
  AddPropertyEntry(propertys, "11111111", "\\Defaults\\Annotation", "Annotation");
  AddPropertyEntry(propertys, "22222222", "\\Defaults\\Title", "Title");
}

// Option buttons of form stylesheets are written disabled, as forms of later formats write them.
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

// Text, rich-text and date controls are styled by their class, which older stylesheets lack.
void UpgradeCase5(xmlDoc* doc, groundwork::CZip*) {
  ForEachStorageDocument(kFormStylesheets, doc, ClassifyControls);
  ForEachStorageDocument(kMetricStylesheets, doc, ClassifyControls);
}

// Slide documents gain the shape style and its default; the annotation style is called "Text Box"
// from here on.
void UpgradeCase6(xmlDoc* doc, groundwork::CZip*) {
  InsertSlideStyle(doc, "Shape", "IDT_SHAPE_STYLE_XML");
  AddDefaultProperty(doc, "\\Defaults\\Shape", "Shape", "33333333");
  if (Has("//SlideDocument/Document/Styles/Style[Name='Annotation']", doc))
    SetElementText(First("//SlideDocument/Document/Styles/Style/Name[.='Annotation']", doc), "Text Box");
  // The value renamed is the one of the renamed property, never another property's.
  xmlNode* name = First(
      "//SlideDocument/Document/PropertyMap/PropertyMap/Propertys/Property/Name[.='\\Defaults\\Annotation']", doc);
  if (!name) return;
  SetElementText(name, "\\Defaults\\Text Box");
  if (xmlNode* value = FirstXPathNode("../Value[.='Annotation']", name)) SetElementText(value, "Text Box");
}

// Process maps number the shape type 7 of older files as 19.
void UpgradeCase7(xmlDoc* doc, groundwork::CZip*) {
  ForEachStorageDocument(kProcessMaps, doc,
                         [](xmlDoc* diagram) { SetAttributeOnAll("//Shape[@Type='7']", diagram, "Type", "19"); });
}

// Slide documents gain the line style and its default.
void UpgradeCase8(xmlDoc* doc, groundwork::CZip*) {
  InsertSlideStyle(doc, "Line", "IDT_LINE_STYLE_XML");
  AddDefaultProperty(doc, "\\Defaults\\Line", "Line", "44444444");
}

// Projects gain their financial record; the spelling storage became the list of skipped words,
// which starts empty.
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
  for (xmlNode* data : Reversed(XPathNodes("//Storage[Name='SPELLING']/Data", doc)))
    EmptyNode(data, /*dropAttributes=*/true);
  for (xmlNode* name : XPathNodes("//Storage/Name[text()='SPELLING']", doc)) SetElementText(name, "skipwords-txt");
}

// Slide documents gain the freehand style and its default.
void UpgradeCase10(xmlDoc* doc, groundwork::CZip*) {
  InsertSlideStyle(doc, "Freehand", "IDT_FREEHAND_STYLE_XML");
  AddDefaultProperty(doc, "\\Defaults\\Freehand", "Freehand", "55555555");
}

// Survey questions and consensus ballots record where they came from.
void UpgradeCase11(xmlDoc* doc, groundwork::CZip*) {
  for (const char* xpath : {"//Section/Question", "//MatrixQuestion/Question", "//ChoiceQuestion/Question",
                            "//InputQuestion/Question", "//Consensus"})
    EnsureChildElements(xpath, doc, "Source");
}

// The metric table is kept in the order of its measurements, never sorted by a click.
void UpgradeCase12(xmlDoc* doc, groundwork::CZip*) {
  ForEachStorageDocument(kMetricStylesheets, doc, [](xmlDoc* stylesheet) {
    if (xmlNode* table = First("//*[@clv:controlname='MetricTable']", stylesheet))
      SetNodeAttrib(table, "clv:sort", "disabled");
  });
}

// Replaces the content of every node whose whole content is `from`.
void ReplaceContent(const char* xpath, xmlDoc* doc, const char* from, const char* to) {
  for (xmlNode* node : Reversed(XPathNodes(xpath, doc)))
    if (GetInnerXml(node) == from) SetInnerXml(node, to);
}

// Task priorities count from one higher than before, and two team roles were renamed.
void UpgradeCase13(xmlDoc* doc, groundwork::CZip*) {
  for (xmlNode* priority : Reversed(XPathNodes("//Tasks/Task/Priority", doc))) {
    const int value = groundwork::BaseStrToInt(groundwork::FromUtf8(GetInnerXml(priority)).c_str(), 2);
    SetInnerXml(priority, std::to_string(value + 1).c_str());
  }
  ReplaceContent("//TeamMembers/TeamMember/Role", doc, "Leader", "Project Leader");
  ReplaceContent("//TeamMembers/TeamMember/Role", doc, "Finance Rep", "Financial Analyst");
}

// Optional sections no longer carry a control name.
void UpgradeCase14(xmlDoc* doc, groundwork::CZip*) {
  ForEachStorageDocument(kFormStylesheets, doc, [](xmlDoc* stylesheet) {
    SetAttributeOnAll("//*[@clv:control='optionalsection']", stylesheet, "clv:controlname", "");
  });
}

// Slide documents gain the geometric style and its default.
void UpgradeCase15(xmlDoc* doc, groundwork::CZip*) {
  InsertSlideStyle(doc, "Geometric", "IDT_GEOMETRIC_STYLE_XML");
  // The same id as the line default's.
  AddDefaultProperty(doc, "\\Defaults\\Geometric", "Geometric", "44444444");
}

// A paper size of -1 names no paper; letter stands in for it.
void UpgradeCase16(xmlDoc* doc, groundwork::CZip*) {
  for (xmlNode* size : XPathNodes("//PageSetup/PageSetup/PaperSize[.='-1']", doc)) SetElementText(size, "1");
}

// Team members are known by one name: people fields show full names, and form paths follow.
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

  SetDataSources(doc, {{"/teammember/fullname", "/teammember/name"}, {"/teammember/username", ""}});

  CRemovedNodes removed;
  for (xmlNode* full : XPathNodes("//TeamMember/FullName", doc)) {
    xmlNode* member = full->parent;
    xmlNode* user = FirstXPathNode("UserName", member);
    std::string name = GetNodeValue(full);
    if (name.empty() && user) name = GetNodeValue(user);
    if (!name.empty()) CreateTextNode(member, "Name", name.c_str());
    removed.Remove(full);
    removed.Remove(user);
  }
}

// The title style is drawn at 24 points and not bold from here on.
void UpgradeCase18(xmlDoc* doc, groundwork::CZip*) {
  xmlNode* title = First("//SlideDocument/Document/Styles/Style[Name='Title']", doc);
  if (!title) return;
  if (xmlNode* size = FirstXPathNode("FontSize", title)) SetElementText(size, "24");
  if (xmlNode* bold = FirstXPathNode("Bold", title)) SetElementText(bold, "false");
}

// Optional sections are found by their id, so each needs one.
void UpgradeCase19(xmlDoc* doc, groundwork::CZip*) {
  ForEachStorageDocument(kFormStylesheets, doc, [](xmlDoc* stylesheet) {
    for (xmlNode* section : XPathNodes("//*[@clv:control='optionalsection']", stylesheet))
      if (GetNodeAttrib(section, "id").empty())
        SetNodeAttrib(
            section, "id",
            groundwork::ToUtf8(groundwork::GUIDToString(groundwork::CreateGUID(), /*withoutBraces=*/true)).c_str());
  });
}

// Milestones moved from the metric document into its metric XML.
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

// The current metric stylesheet reads the metric XML as later formats write it.
void UpgradeCase21(xmlDoc* doc, groundwork::CZip*) {
  ReplaceCDataFromResource(kMetricStylesheets, doc, "IDT_METRICS_XSLT_XML");
}

constexpr char kSlideDiagrams[] = "//SlideDocument/Slides/Slide/Storages/Storage[Name='slide-xml']/Data";

// The attribute `local` in the namespace that `prefix` is bound to at the node.
xmlNs* BoundNamespace(xmlNode* node, const char* prefix) {
  return xmlSearchNs(node->doc, node, groundwork::ToXmlChar(prefix));
}

std::string GetPrefixedAttribute(xmlNode* node, const char* prefix, const char* local) {
  xmlNs* ns = BoundNamespace(node, prefix);
  xmlChar* value = ns ? xmlGetNsProp(node, groundwork::ToXmlChar(local), ns->href) : nullptr;
  if (!value) return {};
  std::string text = groundwork::FromXmlChar(value);
  xmlFree(value);
  return text;
}

bool HasPrefixedAttribute(xmlNode* node, const char* prefix, const char* local) {
  xmlNs* ns = BoundNamespace(node, prefix);
  return ns && xmlHasNsProp(node, groundwork::ToXmlChar(local), ns->href);
}

void RemovePrefixedAttribute(xmlNode* node, const char* prefix, const char* local) {
  if (xmlNs* ns = BoundNamespace(node, prefix)) xmlUnsetNsProp(node, ns, groundwork::ToXmlChar(local));
}

// Sets the attribute where the element has none of that local name, or an empty one.
void DefaultAttribute(xmlNode* node, const char* local, const char* name, const char* value) {
  if (GetNodeAttrib(node, local).empty()) SetNodeAttrib(node, name, value);
}

// Slide shapes that cannot be selected are marked -1, not 0.
void UpgradeCase22(xmlDoc* doc, groundwork::CZip*) {
  ForEachStorageDocument(kSlideDiagrams, doc, [](xmlDoc* diagram) {
    SetAttributeOnAll("//Shape[@Selectable='0']", diagram, "Selectable", "-1");
  });
}

// Form stylesheets take the current form style block.
void UpgradeCase23(xmlDoc* doc, groundwork::CZip*) {
  ForEachStorageDocument(kFormStylesheets, doc, [](xmlDoc* stylesheet) {
    const NodeList styles = XPathNodes("//*[@type='text/css']", stylesheet);
    if (styles.empty() || !styles.front()->parent || styles.front()->parent->type != XML_ELEMENT_NODE) return;
    if (!InsertResourceXml(styles.front()->parent, "IDT_FORM_XSLT_STYLE_XML")) return;
    CRemovedNodes removed;
    for (xmlNode* style : styles) removed.Remove(style);
  });
}

// The format changed nothing that files store.
void UpgradeCase24(xmlDoc*, groundwork::CZip*) {}

// Formula fields are no longer addressed through the stylesheet, and keep no text of their own.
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

// Data-table row sources are written without a trailing "/".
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

// Data graphics are keyed by the kind of data they show.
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

// Text, rich-text and date controls are marked as page content that is not editable.
void UpgradeCase28(xmlDoc* doc, groundwork::CZip*) {
  ForEachStorageDocument(kFormStylesheets, doc, [](xmlDoc* stylesheet) {
    for (const char* xpath : {"//*[@clv:control='text']", "//*[@clv:control='richtext']", "//*[@clv:control='date']"})
      SetAttributeOnAll(xpath, stylesheet, "contenteditable", "false");
  });
}

// Optional sections show an icon, the orange arrow unless another is chosen.
void UpgradeCase29(xmlDoc* doc, groundwork::CZip*) {
  ForEachStorageDocument(kFormStylesheets, doc, [](xmlDoc* stylesheet) {
    for (xmlNode* section : XPathNodes("//*[@clv:control='optionalsection']", stylesheet))
      DefaultAttribute(section, "opt-section-icon", "clv:opt-section-icon", "orange-arrow");
  });
}

// Survey questions keep comments.
void UpgradeCase30(xmlDoc* doc, groundwork::CZip*) {
  for (const char* xpath :
       {"//Consensus/Survey/Section/Question", "//Consensus/Survey/Section/Questions/MatrixQuestion/Question",
        "//Consensus/Survey/Section/Questions/MatrixQuestion/Questions/ChoiceQuestion/Question"})
    EnsureChildElements(xpath, doc, "Comments");
}

// Scatterplot reference lines have a type, a value line unless given.
void UpgradeCase31(xmlDoc* doc, groundwork::CZip*) {
  ForEachStorageDocument(kFormStylesheets, doc, [](xmlDoc* stylesheet) {
    for (xmlNode* line : XPathNodes("//*[@clv:graphtype='scatter-plot']//*[@clv:component='x-ref-line' or "
                                    "@clv:component='y-ref-line']/v:line",
                                    stylesheet))
      DefaultAttribute(line, "type", "clv:type", "value");
  });
}

constexpr char kFormEmptyData[] = "//Form/Document/Storages/Storage[Name='nodata-xml']/Data";

std::string Lower(const std::string& text) {
  return groundwork::ToUtf8(groundwork::ToLower(groundwork::FromUtf8(text).c_str()));
}

bool IsPlainElement(const xmlNode* node, const char* name) {
  return node && node->type == XML_ELEMENT_NODE && !node->ns && xmlStrEqual(node->name, groundwork::ToXmlChar(name));
}

// An attribute in no namespace, as an XPath "@name" reads it; false when there is none.
bool PlainAttribute(xmlNode* node, const char* name, std::string& value) {
  const groundwork::XmlStringHandle text(xmlGetNoNsProp(node, groundwork::ToXmlChar(name)));
  if (!text) return false;
  value = groundwork::FromXmlChar(text.get());
  return true;
}

bool InDocument(const xmlNode* node) {
  while (node && node->type != XML_DOCUMENT_NODE) node = node->parent;
  return node != nullptr;
}

// The data graphics of every shape, by shape "ID", "Key" and "Placement", each list in
// document order: what "//Shape[@ID=s]/DataGraphics/DataGraphic[@Key=k and @Placement=p]"
// selects, found in one walk instead of one per data graphic.
class CDataGraphicIndex {
 public:
  explicit CDataGraphicIndex(xmlDoc* diagram) {
    xmlNode* node = GetXMLRoot(diagram);
    while (node) {
      Add(node);
      if (node->type == XML_ELEMENT_NODE && node->children) {
        node = node->children;
        continue;
      }
      while (node && !node->next) node = node->parent == reinterpret_cast<xmlNode*>(diagram) ? nullptr : node->parent;
      if (node) node = node->next;
    }
  }
  // The nodes still in the document (a step unlinks those it merged).
  NodeList Find(const std::string& shape, const std::string& key, const std::string& placement) const {
    NodeList nodes;
    const auto found = m_graphics.find(std::make_tuple(shape, key, placement));
    if (found == m_graphics.end()) return nodes;
    for (xmlNode* node : found->second)
      if (InDocument(node)) nodes.push_back(node);
    return nodes;
  }

 private:
  void Add(xmlNode* graphic) {
    if (!IsPlainElement(graphic, "DataGraphic") || !IsPlainElement(graphic->parent, "DataGraphics") ||
        !IsPlainElement(graphic->parent->parent, "Shape"))
      return;
    std::string shape, key, placement;
    if (PlainAttribute(graphic->parent->parent, "ID", shape) && PlainAttribute(graphic, "Key", key) &&
        PlainAttribute(graphic, "Placement", placement))
      m_graphics[std::make_tuple(shape, key, placement)].push_back(graphic);
  }

  std::map<std::tuple<std::string, std::string, std::string>, NodeList> m_graphics;
};

// A shape keeps one data graphic per key and placement; labels and values are worked out, not
// stored.
void UpgradeCase32(xmlDoc* doc, groundwork::CZip*) {
  ForEachStorageDocument(kProcessMaps, doc, [](xmlDoc* diagram) {
    CRemovedNodes removed;
    const CDataGraphicIndex index(diagram);
    for (xmlNode* graphics : XPathNodes("//DataGraphics", diagram)) {
      const std::string shape = GetNodeAttrib(graphics->parent, "ID");
      for (xmlNode* child = xmlFirstElementChild(graphics); child; child = xmlNextElementSibling(child)) {
        RemoveNodeAttrib(child, "Label");
        RemoveNodeAttrib(child, "Value");
        const std::string tag = GetNodeAttrib(child, "Tag");
        std::string merged = tag;
        for (xmlNode* other : index.Find(shape, GetNodeAttrib(child, "Key"), GetNodeAttrib(child, "Placement"))) {
          if (other == child || GetNodeAttrib(other, "Tag") == tag) continue;
          merged += "|" + GetNodeAttrib(other, "Tag");
          removed.Remove(other);
        }
        SetNodeAttrib(child, "Tag", merged.c_str());
      }
    }
  });
}

// Manual data-table filters are no longer kept.
void UpgradeCase33(xmlDoc* doc, groundwork::CZip*) {
  ForEachStorageDocument(kFormEmptyData, doc, [](xmlDoc* data) {
    for (xmlNode* table : XPathNodes("//DataTable", data))
      for (const char* filter : {"filter-row-manual", "filter-col-manual"})
        if (!GetNodeAttrib(table, filter).empty()) SetNodeAttrib(table, filter, "");
  });
}

// Forms keep only the storages that something in them names.
void UpgradeCase34(xmlDoc* doc, groundwork::CZip*) {
  CRemovedNodes removed;
  for (xmlNode* form : XPathNodes("//Form/Document", doc)) {
    xmlNode* data = FirstXPathNode("Storages/Storage[Name/text()='data-xml']/Data", form);
    xmlNode* stylesheet = FirstXPathNode("Storages/Storage[Name/text()='contents-xslt']/Data", form);
    if (data && stylesheet) {
      const std::string dataText = GetCDataValue(data);
      const std::string stylesheetText = GetCDataValue(stylesheet);
      NodeList others;
      DoXPath(
          "Storages/Storage[Name/text()!='data-xml' and Name/text()!='contents-xslt' and "
          "Name/text()!='nodata-xml' and Name/text()!='properties-xml']",
          form, others);
      for (xmlNode* storage : others) {
        xmlNode* nameNode = FindChildNode(storage, "Name");
        if (!nameNode) continue;
        const std::string name = GetNodeValue(nameNode);
        std::u16string escaped = groundwork::FromUtf8(name);
        groundwork::StringReplace(escaped, u"{", u"TempCurlyBracketOptn-2D707CDF-D668-4d89-9E3F-38F5FC8C9E98");
        groundwork::StringReplace(escaped, u"}", u"TempCurlyBracketOptn-078EEB87-52EA-436d-92E6-DCFDF55F778A");
        const std::string second = groundwork::ToUtf8(escaped);
        const auto named = [&](const std::string& text) {
          return text.find(name) != std::string::npos || text.find(second) != std::string::npos;
        };
        if (!named(dataText) && !named(stylesheetText)) removed.Remove(storage);
      }
    }
    if (xmlNode* storages = FirstXPathNode("Storages", form)) {
      NodeList members;
      DoXPath("Storage", storages, members);
      SetNodeAttrib(storages, "count", std::to_string(members.size()).c_str());
    }
  }
}

// Comments of ballot items are plain text with line breaks, not HTML breaks.
void UpgradeCase35(xmlDoc* doc, groundwork::CZip*) {
  for (xmlNode* comments : XPathNodes(
           "//Consensus/Survey/Sections/Section/Questions/MatrixQuestion/MatrixItems/MatrixItem/Comments", doc)) {
    std::u16string text = groundwork::FromUtf8(GetNodeValue(comments));
    groundwork::StringReplace(text, u"<br/>", u"\r\n");
    SetElementText(comments, groundwork::ToUtf8(text).c_str());
  }
}

// A formula control holds a blank, so that the page never gets it as an empty element.
void UpgradeCase36(xmlDoc* doc, groundwork::CZip*) {
  ForEachStorageDocument(kFormStylesheets, doc, [](xmlDoc* stylesheet) {
    for (xmlNode* formula : XPathNodes("//*[@clv:control='formula']", stylesheet))
      if (!FirstXPathNode("xsl:text", formula)) CreateNode(formula, "xsl:text", " ");
  });
}

// The body of an optional section fills its section's height.
void UpgradeCase37(xmlDoc* doc, groundwork::CZip*) {
  ForEachStorageDocument(kFormStylesheets, doc, [](xmlDoc* stylesheet) {
    for (xmlNode* body : XPathNodes("//*[@clv:control='optionalsectionbody']", stylesheet)) {
      const std::string style = GetNodeAttrib(body, "style");
      if (Lower(style).find("height") == std::string::npos)
        SetNodeAttrib(body, "style", (style + ";height:100%;").c_str());
    }
  });
}

// Text controls wrap their text inside the control.
void UpgradeCase38(xmlDoc* doc, groundwork::CZip*) {
  ForEachStorageDocument(kFormStylesheets, doc, [](xmlDoc* stylesheet) {
    for (xmlNode* text : XPathNodes("//*[@clv:control='text']", stylesheet)) {
      std::string style = GetNodeAttrib(text, "style");
      const std::string lower = Lower(style);
      for (const auto& [property, declaration] : {std::pair{"display", " ;DISPLAY: inline-block"},
                                                  {"overflow", " ;OVERFLOW: hidden"},
                                                  {"white-space", " ;WHITE-SPACE: normal"},
                                                  {"word-wrap", " ;WORD-WRAP: break-word"}})
        if (lower.find(property) == std::string::npos) style += declaration;
      SetNodeAttrib(text, "style", style.c_str());
    }
  });
}

// Table cells no longer indent their text on the left.
void UpgradeCase39(xmlDoc* doc, groundwork::CZip*) {
  ForEachStorageDocument(kFormStylesheets, doc, [](xmlDoc* stylesheet) {
    for (xmlNode* cell : XPathNodes("//*[@style]", stylesheet)) {
      if (Lower(GetNodeName(cell)) != "td") continue;
      const std::u16string style = groundwork::FromUtf8(GetNodeAttrib(cell, "style"));
      const std::u16string lower = groundwork::ToLower(style.c_str());
      const std::size_t start = lower.find(u"padding-left");
      if (start == std::u16string::npos) continue;
      const std::size_t semicolon = lower.find(u';', start);
      const std::u16string cut =
          style.substr(start, semicolon == std::u16string::npos ? std::u16string::npos : semicolon - start + 1);
      SetNodeAttrib(cell, "style",
                    groundwork::ToUtf8(groundwork::StringReplace(style.c_str(), cut.c_str(), u"")).c_str());
    }
  });
}

// The brainstorm styles named by GUID that named styles replace.
constexpr const char* kRetiredBrainstormStyles[] = {
    "{76580D32-73C5-4C54-9165-A6C61BE3B9B2}", "{7B6A7DD4-6020-4B96-8125-7DB1856A8158}",
    "{8992413D-5824-470D-BADF-9621DBBC3917}", "{4C42D2E8-C9F3-4ABD-8947-2354700BEFD9}",
    "{9F2A92E5-0CEA-4239-ADB5-A4C02FD1A231}", "{2EBE26AF-CEDB-416C-80AA-04ADB57EE442}",
    "{8FBF3537-D071-4E58-8D57-70A1B61F837B}", "{931D8793-A88C-4BCB-BB36-F9B6A5C12AAB}",
    "{35BC479E-6515-4169-A5A7-B6264FD8A771}",
};

// The named style for an idea of that type whose style has that type; null when none.
const char* NamedBrainstormStyle(const std::string& ideaType, const std::string& styleType) {
  static const char* const kNames[3][3] = {
      {"Input", "Idea", "Cause"},                     // idea type 0, by style type
      {"Affinity", "Affinity", "Affinity"},           // idea type 1
      {"Critical to", "Central Question", "Effect"},  // idea type 2
  };
  if (ideaType.size() != 1 || styleType.size() != 1) return nullptr;
  const int idea = ideaType[0] - '0', style = styleType[0] - '0';
  return idea >= 0 && idea < 3 && style >= 0 && style < 3 ? kNames[idea][style] : nullptr;
}

xmlNode* BrainstormStyle(xmlNode* document, const char* name) {
  return FirstXPathNode((".//Styles/Style[Name=" + SafeXPathString(name) + "]").c_str(), document);
}

// Points the idea style references with that oid at named styles; false when one of them
// could not be moved (no named style for its types), so that the old style must stay.
bool MoveStyleUsers(xmlNode* document, const std::string& oid) {
  bool allMoved = true;
  NodeList references;
  DoXPath("..//Ideas/Idea/Style/Style", document, references);
  for (xmlNode* reference : references) {
    if (GetNodeAttrib(reference, "oid") != oid) continue;
    xmlNode* ideaType = FirstXPathNode("../../Type", reference);
    xmlNode* styleType = FirstXPathNode("../Type", reference);
    const char* name =
        ideaType && styleType ? NamedBrainstormStyle(GetNodeValue(ideaType), GetNodeValue(styleType)) : nullptr;
    xmlNode* target = name ? BrainstormStyle(document, name) : nullptr;
    if (!target) {
      allMoved = false;
      continue;
    }
    SetNodeAttrib(reference, "id", GetNodeAttrib(target, "id").c_str());
    SetNodeAttrib(reference, "oid", GetNodeAttrib(target, "oid").c_str());
  }
  return allMoved;
}

// Brainstorm ideas refer to named styles; the styles named by GUID are retired.
void UpgradeCase40(xmlDoc* doc, groundwork::CZip*) {
  CRemovedNodes removed;
  for (xmlNode* document : XPathNodes("//Brainstorm/Document", doc)) {
    int count = 0;
    for (const char* retired : kRetiredBrainstormStyles) {
      xmlNode* style = BrainstormStyle(document, retired);
      if (!style) continue;
      // A style that a reference still needs stays, so that no idea points at nothing.
      if (!MoveStyleUsers(document, GetNodeAttrib(style, "oid"))) continue;
      removed.Remove(style);
      ++count;
    }
    if (count == 0) continue;
    if (xmlNode* styles = FirstXPathNode(".//Styles", document)) {
      const int total = groundwork::BaseStrToInt(groundwork::FromUtf8(GetNodeAttrib(styles, "count")).c_str(), 0);
      SetNodeAttrib(styles, "count", std::to_string(total - count).c_str());
    }
  }
}

// Brainstorm styles draw no borders and arrows of size 2 unless they say otherwise.
void UpgradeCase41(xmlDoc* doc, groundwork::CZip*) {
  for (xmlNode* document : XPathNodes("//Brainstorm/Document", doc)) {
    xmlNode* style = nullptr;
    for (const char* name : {"Critical to", "Affinity", "Input", "Central Question", "Idea", "Effect", "Cause"}) {
      style = FirstXPathNode((".//Styles/Style[Name=" + SafeXPathString(name) + " and Type='0']").c_str(), document);
      if (style) break;
    }
    if (!style) continue;
    for (const char* border : {"BorderTop", "BorderBottom", "BorderLeft", "BorderRight"})
      SetElementText(FirstXPathNode(border, style), "false");
    for (const char* arrow : {"ArrowBeginSize", "ArrowEndSize"}) SetElementText(FirstXPathNode(arrow, style), "2");
  }
}

void EnsureAll(xmlDoc* doc, const char* xpath, std::initializer_list<const char*> names) {
  for (const char* name : names) EnsureChildElements(xpath, doc, name);
}

// Schedules and tasks record their actual start and completion.
void UpgradeCase42(xmlDoc* doc, groundwork::CZip*) {
  EnsureAll(doc, "//Schedule/Schedule", {"ActualStart", "Completion"});
  EnsureAll(doc, "//Tasks/Task", {"ActualStart", "Completion"});
}

// The project summary records the project's managers and site.
void UpgradeCase43(xmlDoc* doc, groundwork::CZip*) {
  EnsureAll(doc, "//ProjectSummary/ProjectSummary",
            {"GeneralManager", "FactoryFacilityManager", "MasterBlackBelt", "Division", "FactoryFacility"});
}

// Financials record cash flow; the summary records an outside application's reference.
void UpgradeCase44(xmlDoc* doc, groundwork::CZip*) {
  EnsureAll(doc, "//ProjectFinancial/ProjectFinancial", {"CashFlowEstimate", "CashFlowFinal"});
  EnsureAll(doc, "//ProjectSummary/ProjectSummary", {"ExtAppVendor", "ExtAppVersion", "ExtAppRefID"});
}

// A new object element of the class under the field, which becomes valid.
xmlNode* AddObject(xmlNode* field, const char* name, const char* classtype, const char* id) {
  SetNodeAttrib(field, "valid", "true");
  xmlNode* object = CreateNode(field, name, nullptr);
  SetNodeAttrib(object, "classtype", classtype);
  SetNodeAttrib(object, "id", id);
  SetNodeAttrib(object, "oid", NewObjectId().c_str());
  SetNodeAttrib(object, "version", "1");
  return object;
}

// Projects gain their metrics record.
void UpgradeCase45(xmlDoc* doc, groundwork::CZip*) {
  xmlNode* project = First("//Project", doc);
  xmlNode* field = project ? EnsureChildElement(project, "ProjectMetrics") : nullptr;
  if (!field) return;
  xmlNode* metrics = AddObject(field, "ProjectMetrics", "B812AEFF-13C4-4976-8152-255FDF43530D", "12345678");
  for (const char* name : {"DPMOBaseline",        "DPMOFinal",   "DPMOGoal",   "DPMOStretchGoal",
                           "ZbenchBaseline",      "ZbenchFinal", "ZbenchGoal", "ZbenchStretchGoal",
                           "CpkBaseline",         "CpkFinal",    "CpkGoal",    "CpkStretchGoal",
                           "PpkBaseline",         "PpkFinal",    "PpkGoal",    "PpkStretchGoal",
                           "CpBaseline",          "CpFinal",     "CpGoal",     "CpStretchGoal",
                           "YRTBaseline",         "YRTFinal",    "YRTGoal",    "YRTStretchGoal",
                           "BaselineDate",        "FinalDate",   "GoalDate",   "StretchGoalDate",
                           "PercentDPMOReduction"})
    CreateNode(metrics, name, nullptr);
}

}  // namespace

std::string ConvertDisplayDefaults(const std::string& old) {
  std::vector<std::u16string> keys;
  groundwork::Split(groundwork::FromUtf8(old).c_str(), keys, u",", /*skipEmpty=*/false, 0);
  std::string lean, process;
  bool x = false, y = false;
  for (const std::u16string& wide : keys) {
    const std::string key = groundwork::ToUtf8(wide);
    if (key == "dpmo" || key == "sequenceid")
      process += (process.empty() ? "" : "|") + key;
    else if (key == "xvariable")
      x = true;
    else if (key == "yvariable")
      y = true;
    else if (std::string_view(DataGraphicKey(key)) == "lean")
      lean += (lean.empty() ? "" : "|") + key;
  }
  std::vector<std::string> groups;
  if (!lean.empty()) groups.push_back("lean:" + lean);
  if (!process.empty()) groups.push_back("process:" + process);
  if (x) groups.push_back("xvariable:name");
  if (y) groups.push_back("yvariable:name");
  std::string result;
  for (const std::string& group : groups) result += (result.empty() ? "" : ",") + group;
  return result;
}

bool MirrorFilterOperator(std::string& text) {
  const std::size_t first = text.find(' ');
  if (first == std::string::npos) return false;
  const std::size_t second = text.find(' ', first + 1);
  if (second == std::string::npos) return false;
  const std::string op = text.substr(first + 1, second - first - 1);
  const char* mirrored = op == ">" ? "<" : op == ">=" ? "<=" : op == "<" ? ">" : op == "<=" ? ">=" : nullptr;
  if (!mirrored) return false;
  text.replace(first + 1, op.size(), mirrored);
  return true;
}

namespace {

// A process map's display settings list data graphics by group; graphics without a key are dropped.
void UpgradeCase46(xmlDoc* doc, groundwork::CZip*) {
  for (xmlNode* value :
       XPathNodes("//Flowchart//PropertyMap//Property/Value[contains(../Name, '\\Defaults\\Display')]", doc)) {
    const std::string text = GetNodeValue(value);
    if (text.find(':') == std::string::npos) SetElementText(value, ConvertDisplayDefaults(text).c_str());
  }
  ForEachStorageDocument(kProcessMaps, doc, [](xmlDoc* diagram) {
    CRemovedNodes removed;
    for (xmlNode* graphic : XPathNodes("//DataGraphic[@Key='']", diagram)) removed.Remove(graphic);
  });
}

void AddDocumentDataItem(xmlNode* element, const char* field) {
  xmlNode* holder = element ? EnsureChildElement(element, field) : nullptr;
  if (!holder) return;
  xmlNode* item = AddObject(holder, "DocumentDataItem", "C7BBEA9A-43E7-427e-B632-0A0C47A08CEE", "11111111");
  SetNodeAttrib(CreateNode(item, "AttachedDataItem", nullptr), "valid", "false");
}

// The project and every document are data items through a document data item of their own.
void UpgradeCase47(xmlDoc* doc, groundwork::CZip*) {
  AddDocumentDataItem(First("/Package/Project", doc), "ProjectDocDataItem");
  for (xmlNode* document : XPathNodes("//Document[Documents and Storages]", doc))
    AddDocumentDataItem(document, "DocumentDataItem");
}

void AddAttachedDataItems(const NodeList& elements) {
  for (xmlNode* element : elements)
    if (xmlNode* item = EnsureChildElement(element, "AttachedDataItem")) SetNodeAttrib(item, "valid", "false");
}

// The records of a project may be attached to data items of their own.
void UpgradeCase48(xmlDoc* doc, groundwork::CZip*) {
  NodeList elements;
  for (const char* xpath :
       {"/Package/Project/ProjectSummary/ProjectSummary", "/Package/Project/ProjectFinancial/ProjectFinancial",
        "/Package/Project/ProjectMetrics/ProjectMetrics"})
    if (xmlNode* first = First(xpath, doc)) elements.push_back(first);
  for (const char* xpath : {"/Package/Project/DataDocument/DataDocument/Inputs/Input",
                            "/Package/Project/DataDocument/DataDocument/Outputs/Output",
                            "/Package/Project/TaskDocument/TaskDocument/Tasks/Task",
                            "/Package/Project/TeamDocument/TeamDocument/TeamMembers/TeamMember",
                            "/Package/Project/Document/Documents/Flowchart/FlowActivitys/FlowActivity"})
    AppendXPathNodes(xpath, doc, elements);
  AddAttachedDataItems(elements);
}

// The same for records held directly by the package, as tool files hold them.
void UpgradeCase49(xmlDoc* doc, groundwork::CZip*) {
  NodeList elements;
  for (const char* xpath : {"/Package/Flowchart/FlowActivitys/FlowActivity", "/Package/Task", "/Package/TeamMember"})
    AppendXPathNodes(xpath, doc, elements);
  AddAttachedDataItems(elements);
}

void MirrorFilters(xmlDoc* data, const char* xpath, const char* attribute) {
  for (xmlNode* table : XPathNodes(xpath, data)) {
    std::string filter = GetNodeAttrib(table, attribute);
    if (MirrorFilterOperator(filter)) SetNodeAttrib(table, attribute, filter.c_str());
  }
}

// Data-table filters name their operands the other way round, so each comparison is mirrored.
void UpgradeCase50(xmlDoc* doc, groundwork::CZip*) {
  ForEachStorageDocument(kFormData, doc, [](xmlDoc* data) {
    MirrorFilters(data, "/Form/DataTable[@datamode-row='filter']", "filter-row");
    MirrorFilters(data, "/Form/DataTable[@datamode-col='filter']", "filter-col");
  });
  // The templates' own attributes hold "filter" and no operator: they are visited as the
  // data is, and keep their content.
  ForEachStorageDocument(kFormStylesheets, doc, [](xmlDoc* stylesheet) {
    MirrorFilters(stylesheet, "//*[@clv:datamode-row='filter']", "clv:datamode-row");
    MirrorFilters(stylesheet, "//*[@clv:datamode-col='filter']", "clv:datamode-col");
  });
}

// Form data fields carry a modified flag; values already stored count as entered.
void UpgradeCase51(xmlDoc* doc, groundwork::CZip*) {
  ForEachStorageDocument("//Form/Document/Storages/Storage[Name='data-xml']/Data", doc,
                         [](xmlDoc* data) { SetAttributeOnAll("//Field", data, "modified", "true"); });
}

// Saved windows record whether their bird's-eye view is open, closed unless stored.
void UpgradeCase52(xmlDoc* doc, groundwork::CZip*) {
  constexpr char kProperties[] = "//Project/Document/PropertyMap/PropertyMap/Propertys";
  for (int n = 1;; ++n) {
    const std::string window = "\\Desktop\\OpenWindows\\Window" + std::to_string(n);
    const std::string property = std::string(kProperties) + "/Property[Name=";
    if (!Has(property + SafeXPathString(window + "\\Maximized") + "]", doc)) return;
    if (Has(property + SafeXPathString(window + "\\BirdsEyeViewOpen") + "]", doc)) continue;
    if (xmlNode* propertys = First(kProperties, doc))
      AddPropertyEntry(propertys, "11111111", (window + "\\BirdsEyeViewOpen").c_str(), "0");
  }
}

// Files written between steps 46 and 53 may hold old display settings and keyless graphics again.
void UpgradeCase53(xmlDoc* doc, groundwork::CZip* package) { UpgradeCase46(doc, package); }

// The free-text fields that hold HTML text from format 20080223 on, in their order.
constexpr const char* kFreeTextFields[] = {
    "//Document/Summary/Summary/Description",
    "//Document/Summary/Summary/Comments",
    "//ProjectSummary/Metrics",
    "//ProjectSummary/CriticalTo",
    "//ProjectSummary/Scope",
    "//ProjectSummary/Definition",
    "//Flowchart/FlowActivitys/FlowActivity/Comments",
    "//TeamDocument/TeamMembers/TeamMember/Address",
    "//TeamDocument/TeamMembers/TeamMember/Comments",
    "//TaskDocument/Tasks/Task/Description",
    "//TaskDocument/Tasks/Task/Comments",
    "//DataDocument/Inputs/Input/Comments",
    "//DataDocument/Inputs/Input/StatusComments",
    "//DataDocument/Outputs/Output/Comments",
};

void ForEachFreeTextElement(xmlDoc* doc, void (*edit)(xmlNode*)) {
  for (const char* xpath : kFreeTextFields)
    for (xmlNode* element : XPathNodes(xpath, doc)) edit(element);
}

bool IsMemoCatalogProperty(xmlDoc* doc, const std::string& itemType, const std::string& name) {
  const std::string xpath = "//CustomCatalogItems/CustomCatalogItem[ItemType=" + SafeXPathString(itemType) +
                            "]/CatalogPropertys/CatalogProperty[Name=" + SafeXPathString(name) + "]/ControlType";
  xmlNode* control = First(xpath.c_str(), doc);
  return control && GetNodeValue(control) == "4";
}

void ForEachMemoDataValue(xmlDoc* doc, void (*edit)(xmlNode*)) {
  NodeList items;
  AppendXPathNodes("//DataDocument/CustomDataItems/CustomDataItem", doc, items);
  AppendXPathNodes("//AttachedDataItem/CustomDataItem", doc, items);
  for (xmlNode* item : items) {
    xmlNode* type = FirstXPathNode("ItemType", item);
    if (!type) continue;
    const std::string itemType = GetNodeValue(type);
    NodeList properties;
    DoXPath("CustomDataPropertys/CustomDataProperty", item, properties);
    for (xmlNode* property : properties) {
      xmlNode* name = FirstXPathNode("Name", property);
      xmlNode* value = FirstXPathNode("Value", property);
      if (name && value && IsMemoCatalogProperty(doc, itemType, GetNodeValue(name))) edit(value);
    }
  }
}

void EscapePlainText(xmlNode* element) {
  const std::string text = GetNodeValue(element);
  for (const char* mark : {"&amp;", "&lt;", "&gt;", "&nbsp;", "&quot;", "&minus;"})
    if (text.find(mark) != std::string::npos) return;
  SetElementText(element,
                 groundwork::HtmlEscape(text.c_str(), /*spaces=*/true, /*lineBreaks=*/true, /*dashes=*/true).c_str());
}

// Free-text fields hold HTML from here on: texts that are still plain are escaped.
void UpgradeCase54(xmlDoc* doc, groundwork::CZip*) {
  ForEachFreeTextElement(doc, EscapePlainText);
  ForEachMemoDataValue(doc, EscapePlainText);
}

// Idea shapes without a picture are no longer sized in height.
void UpgradeCase55(xmlDoc* doc, groundwork::CZip*) {
  ForEachStorageDocument("//Brainstorm/Document/Storages/Storage[Name='diagram-xml']/Data", doc, [](xmlDoc* diagram) {
    for (xmlNode* shape : XPathNodes("//Shape[@SizeableY='-1' and @Tag='1']", diagram))
      if (!FirstXPathNode(".//Background/Image/Data", shape)) SetNodeAttrib(shape, "SizeableY", "0");
  });
}

}  // namespace

std::string RestoreSingleBlanks(const std::string& text) {
  static constexpr std::string_view kBlank = "&nbsp;";
  std::vector<std::string_view> tokens;
  std::string_view rest(text);
  while (!rest.empty()) {
    const std::size_t at = rest.find(kBlank);
    if (at == std::string_view::npos) {
      tokens.push_back(rest);
      break;
    }
    if (at > 0) tokens.push_back(rest.substr(0, at));
    tokens.push_back(kBlank);
    rest.remove_prefix(at + kBlank.size());
  }
  std::string result;
  bool replaced = false;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const bool last = i + 1 == tokens.size();
    if (tokens[i] == kBlank && (last || (tokens[i + 1] != kBlank && tokens[i + 1].front() != ' '))) {
      result += ' ';
      replaced = true;
    } else {
      result += tokens[i];
    }
  }
  return replaced ? result : text;
}

namespace {

void RestoreSingleBlanksOf(xmlNode* element) {
  const std::string text = GetNodeValue(element);
  const std::string restored = RestoreSingleBlanks(text);
  if (restored != text) SetElementText(element, restored.c_str());
}

// A non-breaking space that stands for a single blank becomes a plain blank again.
void UpgradeCase56(xmlDoc* doc, groundwork::CZip*) {
  ForEachFreeTextElement(doc, RestoreSingleBlanksOf);
  ForEachMemoDataValue(doc, RestoreSingleBlanksOf);
}

// The project's data document is called "Process Map Data" from here on.
void UpgradeCase57(xmlDoc* doc, groundwork::CZip*) {
  xmlNode* name = First("/Package/Project/DataDocument/DataDocument/Document/Name", doc);
  if (name && GetNodeValue(name) == "Data Store") SetElementText(name, "Process Map Data");
}

constexpr char kMetricData[] = "//MetricDocument/Document/Storages/Storage[Name='METRICSXML']/Data";
constexpr char kMetricProperties[] = "//MetricDocument/Document/PropertyMap/PropertyMap/Propertys";

std::string NewVariableId() {
  return groundwork::ToUtf8(groundwork::GUIDToString(groundwork::CreateGUID(), /*withoutBraces=*/true));
}

// The shared variables of the metrics data go into every metric: the first keeps their
// ids, the others get copies with new ids, to which their measurement items are pointed.
// Without a metric the variables stay where they are, as nothing else could hold them.
void MoveMetricVariables(xmlDoc* metricsData) {
  const NodeList shared = XPathNodes("//metrics/variable", metricsData);
  const NodeList metrics = XPathNodes("//metrics/metric", metricsData);
  if (metrics.empty()) return;
  struct Variable {
    std::string id, name, projecty;
  };
  std::vector<Variable> variables;
  CRemovedNodes removed;
  for (xmlNode* variable : shared) {
    variables.push_back(
        {GetNodeAttrib(variable, "id"), GetNodeAttrib(variable, "name"), GetNodeAttrib(variable, "projecty")});
    removed.Remove(variable);
  }
  for (std::size_t m = 0; m < metrics.size(); ++m) {
    const std::string metricId = GetNodeAttrib(metrics[m], "id");
    std::vector<std::string> ids;
    for (const Variable& variable : variables) {
      ids.push_back(m == 0 ? variable.id : NewVariableId());
      xmlNode* copy = CreateNode(metrics[m], "variable", nullptr);
      SetNodeAttrib(copy, "id", ids.back().c_str());
      SetNodeAttrib(copy, "name", variable.name.c_str());
      SetNodeAttrib(copy, "projecty", variable.projecty.c_str());
    }
    if (m == 0) continue;
    for (std::size_t k = 0; k < variables.size(); ++k) {
      const std::string items = "//metrics/metric[@id=" + SafeXPathString(metricId) +
                                "]/measurement/item[@id=" + SafeXPathString(variables[k].id) + "]";
      SetAttributeOnAll(items.c_str(), metricsData, "id", ids[k].c_str());
    }
  }
}

void CopyVariableDisplayFlags(xmlDoc* doc) {
  std::size_t metricCount = 0;
  std::vector<std::string> allIds, firstIds;
  for (xmlNode* data : XPathNodes(kMetricData, doc)) {
    const std::string text = GetStorageText(data);
    xmlDoc* metricsData = text.empty() ? nullptr : ParseXML(text.c_str(), static_cast<int>(text.size()));
    if (!metricsData) continue;
    const NodeList metrics = XPathNodes("//metrics/metric", metricsData);
    metricCount = metrics.size();
    for (std::size_t m = 0; m < metrics.size(); ++m) {
      const std::string xpath =
          "//metrics/metric[@id=" + SafeXPathString(GetNodeAttrib(metrics[m], "id")) + "]/variable";
      for (xmlNode* variable : XPathNodes(xpath.c_str(), metricsData)) {
        allIds.push_back(GetNodeAttrib(variable, "id"));
        if (m == 0) firstIds.push_back(allIds.back());
      }
    }
    FreeXMLDoc(metricsData);
  }
  const std::size_t n = firstIds.size();
  std::vector<std::string> displays(n);
  const NodeList properties = XPathNodes((std::string(kMetricProperties) + "/Property").c_str(), doc);
  for (std::size_t k = 0; k < n; ++k)
    for (xmlNode* property : properties) {
      xmlNode* name = FirstXPathNode("Name", property);
      if ((name ? GetNodeValue(name) : std::string()) != "\\Graph\\Display\\" + firstIds[k]) continue;
      xmlNode* value = FirstXPathNode("Value", property);
      displays[k] = value ? GetNodeValue(value) : std::string();
      break;
    }
  xmlNode* propertys = First(kMetricProperties, doc);
  if (!propertys) return;
  for (std::size_t m = 1; m < metricCount; ++m)
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t at = m * n + k;
      if (at >= allIds.size()) continue;
      AddPropertyEntry(propertys, "88888888", ("\\Graph\\Display\\" + allIds[at]).c_str(), displays[k].c_str());
    }
}

// Each metric has its own variables, and the stylesheet shows those of the selected metric.
void UpgradeCase58(xmlDoc* doc, groundwork::CZip*) {
  ForEachStorageDocument(kMetricStylesheets, doc, [](xmlDoc* stylesheet) {
    SetAttributeOnAll("//xsl:for-each[@select='./variable']", stylesheet, "select",
                      "./metric[@selected='true']/variable");
  });
  ForEachStorageDocument(kMetricData, doc, MoveMetricVariables);
  CopyVariableDisplayFlags(doc);
}

// Hyperlinks may open a view of a tool, so they record its GUID and hint.
void UpgradeCase59(xmlDoc* doc, groundwork::CZip*) {
  NodeList links;
  AppendXPathNodes("//Flowchart/FlowActivitys/FlowActivity/Hyperlink/Hyperlink", doc, links);
  AppendXPathNodes("//Brainstorm//Ideas/Idea/Hyperlink/Hyperlink", doc, links);
  for (xmlNode* link : links) EnsureChildren(link, {"ToolViewGuid", "ToolViewHint"});
  ForEachStorageDocument(kFormStylesheets, doc, [](xmlDoc* stylesheet) {
    const std::string nullGuid =
        groundwork::ToUtf8(groundwork::GUIDToString(groundwork::CreateNullGUID(), /*withoutBraces=*/false));
    for (xmlNode* control : XPathNodes("//*[@clv:control='hyperlink']", stylesheet)) {
      // Tested in the namespace they are written in, so that a value there is kept.
      if (!HasPrefixedAttribute(control, "clv", "hyperlink-toolguid"))
        SetNodeAttrib(control, "clv:hyperlink-toolguid", nullGuid.c_str());
      if (!HasPrefixedAttribute(control, "clv", "hyperlink-toolhint"))
        SetNodeAttrib(control, "clv:hyperlink-toolhint", "");
    }
  });
}

// Tasks may open a view of a tool too.
void UpgradeCase60(xmlDoc* doc, groundwork::CZip*) {
  for (xmlNode* task : XPathNodes("//TaskDocument/TaskDocument/Tasks/Task", doc))
    EnsureChildren(task, {"ToolViewGuid", "ToolViewHint"});
}

// The metric table's title is left-aligned, in the style text the metrics view writes.
void UpgradeCase61(xmlDoc* doc, groundwork::CZip*) {
  ForEachStorageDocument(kMetricStylesheets, doc, [](xmlDoc* stylesheet) {
    xmlNode* title = First("//*[@id='TableTitle']", stylesheet);
    if (!title) return;
    std::string style = Lower(GetNodeAttrib(title, "style"));
    if (style.find("text-align") == std::string::npos) return;
    style = regex_replace(style, "text-align: *", "text-align:");
    style = regex_replace(style, "text-align:center", "TEXT-ALIGN:left");
    if (style.find("text-align") != std::string::npos) style = regex_replace(style, "text-align", "TEXT-ALIGN");
    if (style.find("font-size") != std::string::npos) style = regex_replace(style, "font-size", "FONT-SIZE");
    SetNodeAttrib(title, "style", style.c_str());
  });
}

// The formula of the first element that the XPath selects becomes `plain` where it is
// exactly the SETDATA form that wrote `plain` into the financial data at `target`.
void DropSetData(xmlDoc* doc, const char* xpath, const char* attribute, const std::string& plain, const char* target) {
  xmlNode* field = First(xpath, doc);
  if (field && GetNodeAttrib(field, "formula") == "SETDATA(" + plain + ", \"" + target + "\")")
    SetNodeAttrib(field, attribute, plain.c_str());
}

void DropSetDataEverywhere(xmlDoc* doc, const char* name, const std::string& plain, const char* target) {
  const std::string field = std::string("//Field[@name='") + name + "']";
  const std::string control = std::string("//*[@clv:controlname='") + name + "']";
  ForEachStorageDocument(kFormData, doc,
                         [&](xmlDoc* data) { DropSetData(data, field.c_str(), "formula", plain, target); });
  ForEachStorageDocument(kFormStylesheets, doc, [&](xmlDoc* stylesheet) {
    DropSetData(stylesheet, control.c_str(), "clv:formula", plain, target);
  });
}

// The annual totals are plain formulas, without SETDATA into the project's financial data.
void UpgradeCase62(xmlDoc* doc, groundwork::CZip*) {
  // One pass per storage kind with both fields, as each document is visited once.
  ForEachStorageDocument(kFormData, doc, [](xmlDoc* data) {
    DropSetData(data, "//Field[@name='AnnualEstimateTotal']", "formula", "MonthlyEstimateTotal * trackingPeriod",
                "/financial/hardsavings-estimate");
    DropSetData(data, "//Field[@name='AnnualFinalTotal']", "formula", "MonthlyFinalTotal * TrackingPeriod",
                "/financial/hardsavings-final");
  });
  ForEachStorageDocument(kFormStylesheets, doc, [](xmlDoc* stylesheet) {
    DropSetData(stylesheet, "//*[@clv:controlname='AnnualEstimateTotal']", "clv:formula",
                "MonthlyEstimateTotal * trackingPeriod", "/financial/hardsavings-estimate");
    DropSetData(stylesheet, "//*[@clv:controlname='AnnualFinalTotal']", "clv:formula",
                "MonthlyFinalTotal * TrackingPeriod", "/financial/hardsavings-final");
  });
}

// The lean and process data graphics became one activity graphic.
void UpgradeCase63(xmlDoc* doc, groundwork::CZip*) {
  ForEachStorageDocument(kProcessMaps, doc, [](xmlDoc* diagram) {
    for (xmlNode* graphic : XPathNodes("//DataGraphic", diagram)) {
      const std::string key = GetNodeAttrib(graphic, "Key");
      if (key == "lean" || key == "process") SetNodeAttrib(graphic, "Key", "activity");
    }
  });
}

constexpr char kDisplayDefaults[] =
    "//Flowchart//PropertyMap//Property/Value[contains(../Name, '\\Defaults\\Display')]";

}  // namespace

std::string MergeActivityDisplayGroups(std::string value) {
  const auto cut = [&value](const char* group) {
    const std::size_t at = value.find(group);
    if (at == std::string::npos) return std::string();
    const std::size_t start = at + std::strlen(group);
    const std::size_t comma = value.find(',', start);
    const std::string members = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    value = value.substr(0, at) + (comma == std::string::npos ? std::string() : value.substr(comma + 1));
    return members;
  };
  const std::string lean = cut("lean:");
  const std::string process = cut("process:");
  if (!value.empty() && value.back() == ',') value.pop_back();
  return "activity:" + lean + "|" + process + "," + value;
}

namespace {

// Display settings follow: one activity group, and the cycle-time units are "units".
void UpgradeCase64(xmlDoc* doc, groundwork::CZip*) {
  for (xmlNode* value : XPathNodes(kDisplayDefaults, doc))
    SetElementText(value, MergeActivityDisplayGroups(GetNodeValue(value)).c_str());
  for (xmlNode* value : XPathNodes(kDisplayDefaults, doc)) {
    std::string text = GetNodeValue(value);
    groundwork::StringReplace(text, "cycletimeplusunits", "units");
    SetElementText(value, text.c_str());
  }
  ForEachStorageDocument(kProcessMaps, doc, [](xmlDoc* diagram) {
    for (xmlNode* graphic : XPathNodes("//DataGraphic", diagram)) {
      std::string tag = GetNodeAttrib(graphic, "Tag");
      if (tag.empty()) continue;
      groundwork::StringReplace(tag, "cycletimeplusunits", "units");
      SetNodeAttrib(graphic, "Tag", tag.c_str());
    }
  });
}

// The format changed nothing that files store.
void UpgradeCase65(xmlDoc*, groundwork::CZip*) {}

constexpr char kRelatedClass[] = "//Related[@classtype='4A950BB7-B82D-4f18-B805-36ACCA40D6D9']";

bool IsBracedGuid(const std::string& text) {
  static const std::regex guid("\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}");
  return std::regex_match(text, guid);
}

std::string ChildTextIgnoringCase(xmlNode* parent, const char* name) {
  xmlNode* child = FindChildNode(parent, name);
  return child ? GetNodeValue(child) : std::string();
}

// Moves an embedded document's bytes into the package; true once they are there.
bool ExtractRelatedDocument(xmlNode* related, groundwork::CZip* package) {
  xmlNode* data = FirstXPathNode("Document/Storages/Storage[Name='DOCUMENT']/Data", related);
  if (!data || !package) return false;
  const std::string text = GetStorageText(data);
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() / 2)) return false;
  base64 decoder;
  std::vector<unsigned char> bytes(static_cast<std::size_t>(decoder.decoded_length(static_cast<int>(text.size()))) + 1);
  int size = static_cast<int>(bytes.size());
  if (!decoder.decode(text.data(), static_cast<int>(text.size()), bytes.data(), &size)) return false;
  // The stored identity and link name the part and the file: only a braced GUID and a
  // reduced file name are used, so that neither can reach outside its folder.
  const std::string oid = GetNodeAttrib(related, "oid");
  const std::u16string name =
      groundwork::RelatedDocumentFileName(groundwork::FromUtf8(ChildTextIgnoringCase(related, "Link")).c_str());
  if (!IsBracedGuid(oid) || name.empty()) return false;
  const std::u16string file = groundwork::FromUtf8(oid) + u"_" + name;
  if (!package->AddPart((u"RelatedDocuments/" + file).c_str(), reinterpret_cast<const char*>(bytes.data()),
                        static_cast<unsigned>(size)))
    return false;
  SaveUpgradeFile(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), static_cast<std::size_t>(size)));
  return true;
}

void RemoveDocumentStorage(xmlNode* related, CRemovedNodes& removed) {
  xmlNode* storages = FirstXPathNode("Document/Storages", related);
  xmlNode* storage = storages ? FirstXPathNode("Storage[Name='DOCUMENT']", storages) : nullptr;
  if (!storage) return;
  removed.Remove(storage);
  const int count = groundwork::BaseStrToInt(groundwork::FromUtf8(GetNodeAttrib(storages, "count")).c_str(), 0);
  SetNodeAttrib(storages, "count", std::to_string(count - 1).c_str());
}

// Embedded related documents become package parts. A storage goes only once its bytes are
// in the package, or when the document is plainly not embedded ("InternalStorage" false);
// otherwise it stays, and nothing is lost.
void UpgradeCase66(xmlDoc* doc, groundwork::CZip* package) {
  CRemovedNodes removed;
  for (xmlNode* related : XPathNodes(kRelatedClass, doc)) {
    xmlNode* internal = FindChildNode(related, "InternalStorage");
    const std::string embedded = internal ? Lower(GetNodeValue(internal)) : std::string();
    if (embedded == "true" ? ExtractRelatedDocument(related, package) : embedded == "false")
      RemoveDocumentStorage(related, removed);
  }
}

// The same as step 62 for the formula written with "TrackingPeriod".
void UpgradeCase67(xmlDoc* doc, groundwork::CZip*) {
  DropSetDataEverywhere(doc, "AnnualEstimateTotal", "MonthlyEstimateTotal * TrackingPeriod",
                        "/financial/hardsavings-estimate");
}

// Views that later projects show by default are switched on in older ones too.
void UpgradeCase68(xmlDoc* doc, groundwork::CZip*) {
  xmlNode* propertys = First("//Package/Project/Document/PropertyMap/PropertyMap/Propertys", doc);
  if (!propertys) return;
  static const std::pair<const char*, int> kViews[] = {
      // clang-format off
      {"\\View\\ProjectToday", 27646358}, {"\\View\\Team", 27646359},          {"\\View\\Tasks", 27646360},
      {"\\View\\Financial", 27646361},    {"\\View\\ProcessMap", 27646362},    {"\\View\\YMetrics", 27646363},
      {"\\View\\RelatedDocs", 27646364},  {"\\View\\Custom", 27646365},        {"\\View\\ProjectData", 27646366},
      {"\\View\\ProjectSummary", 27646367}, {"\\View\\CapabilityMetrics", 27646368},
      // clang-format on
  };
  for (const auto& [name, id] : kViews) {
    xmlNode* property = CreateNode(propertys, "Property", nullptr);
    SetNodeAttrib(property, "classtype", "7B0900F4-32F2-4c4d-AA31-E0D3EBE70FAE");
    SetNodeAttrib(property, "oid", NewObjectId().c_str());
    SetNodeAttrib(property, "version", "1");
    SetNodeAttrib(property, "id", std::to_string(id).c_str());
    SetElementText(CreateNode(property, "Name", nullptr), name);
    SetElementText(CreateNode(property, "Value", nullptr), "1");
  }
  const std::string count = GetNodeAttrib(propertys, "count");
  const std::size_t digits = std::min(count.find_first_not_of("0123456789"), std::size_t{9});
  const int former = digits == 0 ? 0 : std::stoi(count.substr(0, digits));
  SetNodeAttrib(propertys, "count", std::to_string(former + 11).c_str());
}

// Indexed by step number; index 0 is unused.
constexpr UpgradeCaseHandler kHandlers[kUpgradeCaseCount + 1] = {
    // clang-format off
    nullptr,      UpgradeCase1, UpgradeCase2, UpgradeCase3, UpgradeCase4,  UpgradeCase5,
    UpgradeCase6,  UpgradeCase7,  UpgradeCase8,  UpgradeCase9,  UpgradeCase10, UpgradeCase11,
    UpgradeCase12, UpgradeCase13, UpgradeCase14, UpgradeCase15, UpgradeCase16, UpgradeCase17,
    UpgradeCase18, UpgradeCase19, UpgradeCase20, UpgradeCase21, UpgradeCase22, UpgradeCase23,
    UpgradeCase24, UpgradeCase25, UpgradeCase26, UpgradeCase27, UpgradeCase28, UpgradeCase29,
    UpgradeCase30, UpgradeCase31, UpgradeCase32, UpgradeCase33, UpgradeCase34, UpgradeCase35,
    UpgradeCase36, UpgradeCase37, UpgradeCase38, UpgradeCase39, UpgradeCase40, UpgradeCase41,
    UpgradeCase42, UpgradeCase43, UpgradeCase44, UpgradeCase45, UpgradeCase46, UpgradeCase47,
    UpgradeCase48, UpgradeCase49, UpgradeCase50, UpgradeCase51, UpgradeCase52, UpgradeCase53,
    UpgradeCase54, UpgradeCase55, UpgradeCase56, UpgradeCase57, UpgradeCase58, UpgradeCase59,
    UpgradeCase60, UpgradeCase61, UpgradeCase62, UpgradeCase63, UpgradeCase64, UpgradeCase65,
    UpgradeCase66, UpgradeCase67, UpgradeCase68,
    // clang-format on
};

}  // namespace

UpgradeCaseHandler GetUpgradeCaseHandler(int step) {
  return step >= 1 && step <= kUpgradeCaseCount ? kHandlers[step] : nullptr;
}

}  // namespace Upgrade
