#pragma once
// Formula results and stored values into the page. CHtmlSetFormulaResult copies every
// formula result of the form's data XML into its formula control, with the formula's error
// as the control's tooltip; CHtmlApplyCtrlDataFormat turns the stored values that a page
// was rendered with into display text. Both visit only SPAN elements, live for one walk
// and report nothing: a control whose field is missing keeps what it shows.
//
// A formula control finds its field through a data path kept in
// "clv:formula-xpath-to-data". The page comes from a project file, so a stored path is
// outside input: it is evaluated only when it has the shape that FormulaDataPath builds
// for that control, and is rebuilt and written back otherwise.

#include <map>
#include <memory>
#include <string>

#include "core/forms/FormCtrlDataValidation.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "webtext/dom/HtmlWalkers.h"

struct _xmlDoc;
struct _xmlNode;
class CDoXPath;
class CFormulaFieldFinder;

// Where a control sits in a data table, as CHtmlElemFindDataTableAttr reports it.
struct FormulaFieldPlace {
  std::u16string tableId;  // empty outside any data table
  std::u16string section;  // "header", "body", "footer" or empty
  int row = -1;            // the row's "clv:repeatrowindex", -1 when missing
  int col = -1;            // the cell's "clv:repeatcolindex", -1 when missing
};

// The data path of a formula control with this id at this place; ids become XPath
// literals, so no id changes what the path selects.
std::string FormulaDataPath(const std::u16string& elementId, const FormulaFieldPlace& place);
// True when the path has one of the shapes FormulaDataPath builds for the id (any table
// id, row and column number).
bool IsFormulaDataPathShape(std::string_view path, const std::u16string& elementId);

// Data type from "clv:datatype" and format string from "clv:format".
void InitDataValidationFromElement(CFormCtrlDataValidation& validation, IHTMLElement* element);
void InitDataValidationFromElement(CFormCtrlDataValidation& validation, IHTMLElement* element,
                                   CFormCtrlDataValidation::FormatCache& cache);
// The display text of a date control's stored text: empty for a text that is no date, for
// the zero date and without a control.
std::u16string FormatDateForDisplay(IHTMLElement* dateControl, const char16_t* text);
// Replaces a non-empty text of the date control by its display text.
void ApplyDateFormat(IHTMLElement* dateControl);

// What a walk of CHtmlSetFormulaResult learnt of each control of a page: whether it is a
// formula control, its id, its data path and its display format. Kept by the caller
// between walks for as long as the page's controls and their attributes are unchanged
// (see CHtmlPageElementCache) and cleared otherwise; the controls are borrowed from the
// caller's list.
class CFormulaControlCache {
 public:
  CFormulaControlCache();
  ~CFormulaControlCache();
  void Clear();

 private:
  friend class CHtmlSetFormulaResult;
  struct Control;
  std::map<IHTMLElement*, std::unique_ptr<Control>> m_controls;
  // The display format of each id, read from the first control with the id.
  std::map<std::u16string, std::unique_ptr<CFormCtrlDataValidation>> m_validations;
};

class CHtmlSetFormulaResult : public CHtmlElemAccess {
 public:
  enum class EPaths { kKeepStored, kRebuild };
  // A null data XML maintains the data paths only. The data XML is borrowed, so is the
  // cache; without a cache every control is read afresh. Rebuilding the paths never
  // reads the cache and clears it.
  CHtmlSetFormulaResult(_xmlDoc* dataXml, EPaths paths, CFormulaControlCache* cache = nullptr);
  ~CHtmlSetFormulaResult() override;
  bool OnElementFound(IHTMLElement* element) override;

 private:
  CFormulaControlCache::Control& Learn(IHTMLElement* element);
  std::string DataPathOf(IHTMLElement* element, const std::u16string& id);
  _xmlNode* FindField(const CFormulaControlCache::Control& control);
  CFormCtrlDataValidation& ValidationOf(IHTMLElement* element, CFormulaControlCache::Control& control);
  void ShowResult(IHTMLElement* element, CFormulaControlCache::Control& control, _xmlNode* field);

  _xmlDoc* m_data;
  std::unique_ptr<CFormulaFieldFinder> m_fields;
  std::unique_ptr<CDoXPath> m_xpath;  // for a path of no known shape, made when first needed
  EPaths m_paths;
  CFormulaControlCache m_ownCache;  // used without the caller's
  CFormulaControlCache* m_cache;
  platform::ComPtr<IHTMLDocument3> m_doc3;
  ATL::CComBSTR m_controlName{u"clv:control"};
  ATL::CComBSTR m_pathName{u"clv:formula-xpath-to-data"};
  ATL::CComBSTR m_titleName{u"title"};
  std::u16string m_kind, m_path;
  std::string m_error;
};

class CHtmlApplyCtrlDataFormat : public CHtmlElemAccess {
 public:
  CHtmlApplyCtrlDataFormat();
  bool OnElementFound(IHTMLElement* element) override;

 private:
  void FormatText(IHTMLElement* element);
  void FormatRotatedText(IHTMLElement* element);

  CFormCtrlDataValidation::FormatCache m_formats;
  ATL::CComBSTR m_controlName{u"clv:control"};
  ATL::CComBSTR m_valueName{u"clv:value"};
  std::u16string m_kind;
};
