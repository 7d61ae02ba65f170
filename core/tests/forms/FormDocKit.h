#pragma once
// The form template of the form-document tests and a project to hold such forms: a
// category "risk" of many records with the fields "owner" and "cost", a category "site"
// of one record with the field "name".

#include <memory>
#include <string>
#include <vector>

#include "core/catalog/CustomCatalogItem.h"
#include "core/forms/FormDoc.h"
#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/project/ProjectDocument.h"
#include "core/tests/CustomCategoryKit.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"

namespace formtest {

// A text box bound to /risk/owner, a decimal formula that writes /risk/cost, rotated text,
// an editable region, a drop-down, and a data table with a key column, an integer column
// and a formula column whose footer repeats the formula's id.
inline constexpr const char kFormHtml[] =
    "<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><head><title>Risk</title></head><body>"
    "<p>Braces {x} and }</p>"
    "<span clv:control=\"text\" id=\"A1\" clv:controlname=\"Owner\" clv:datatype=\"text\" "
    "clv:datasrc=\"/risk/owner\">x</span>"
    "<span clv:control=\"formula\" id=\"A2\" clv:controlname=\"Total\" "
    "clv:formula=\"SETDATA(1.23456,&quot;/risk/cost&quot;)\" clv:datatype=\"decimal\" "
    "clv:format=\"type:number;dec-place:2;\"></span>"
    "<span clv:control=\"rotatedtext\" id=\"A3\" clv:controlname=\"Side\" value=\"turned\" style=\"color:red\"></span>"
    "<div contenteditable=\"true\" id=\"A4\">edit me</div>"
    "<select clv:control=\"dropdown\" id=\"A5\" clv:controlname=\"Pick\"><option value=\"a\">A</option>"
    "<option value=\"b\" selected>B</option></select>"
    "<table clv:datatable=\"table\" id=\"D1\" clv:controlname=\"Rows\">"
    "<tbody clv:datatable=\"body\"><tr clv:repeatrowindex=\"1\">"
    "<td><span clv:control=\"text\" id=\"K1\" clv:controlname=\"Key\">k</span></td>"
    "<td><span clv:control=\"text\" id=\"V1\" clv:controlname=\"Val\" clv:datatype=\"integer\">v</span></td>"
    "<td><span clv:control=\"formula\" id=\"R1\" clv:controlname=\"RowSum\" clv:formula=\"1\"></span></td>"
    "</tr></tbody>"
    "<tbody clv:datatable=\"footer\"><tr><td><span clv:control=\"formula\" id=\"R1\" clv:controlname=\"FootSum\" "
    "clv:formula=\"2\"></span></td></tr></tbody>"
    "</table></body></html>";

// Sets the text of the first field with the id.
inline void SetFieldText(_xmlDoc* doc, const std::string& id, const char* text) {
  SetNodeValue(SimpleDoXPath(("//Field[@id=" + SafeXPathString(id) + "]").c_str(), doc), text, /*escape=*/true);
}

// A project with the two categories; forms added to it register with the monitor.
class FormProject {
 public:
  FormProject() {
    CCustomCatalogItem* risk = MakeCategory(u"risk");
    AddField(risk, u"owner", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
    AddField(risk, u"cost", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE);
    project.GetDataDoc()->GetCustomCatalogItems()->Add(risk);
    CCustomCatalogItem* site = MakeCategory(u"site", u"2");
    AddField(site, u"name", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
    project.GetDataDoc()->GetCustomCatalogItems()->Add(site);
  }

  // A record with every field of its category, one of them set.
  CCustomDataItem* AddRecord(const char16_t* type, const char16_t* property, const char16_t* value) {
    auto* item = new CCustomDataItem(type);
    for (const char16_t* field : std::u16string(type) == u"risk" ? std::vector<const char16_t*>{u"owner", u"cost"}
                                                                 : std::vector<const char16_t*>{u"name"})
      item->AddCustomDataProperty(field, u"");
    project.GetDataDoc()->GetCustomDataItems()->Add(item);
    item->SetProperty(property, value);
    return item;
  }

  // A form of the project made from the template.
  CFormDocument* AddForm(const char* html = kFormHtml) {
    auto* form = new CFormDocument();
    form->SetData(html, nullptr, /*rebuild=*/true);
    project.GetDocs()->Add(form);
    return form;
  }

  CProjectDocument project;
};

}  // namespace formtest
