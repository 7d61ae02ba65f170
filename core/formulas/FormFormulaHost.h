#pragma once
// The formula host of a form: a formula's variables are the form's fields, GETDATA reads and
// SETDATA writes the project's global data. One host serves one evaluation of one formula,
// whose target field is named with SetOutputField before the engine runs.
//
// A field gives one value, or a vector or a matrix when it is a column of a data table:
//   body column                    n rows, 1 column   (one result per row)
//   repeating body column          r rows, n / r columns, r the body rows that hold it
//   repeating header/footer column 1 row, n columns   (one result per column)
//   anything else                  1 value
// Variable names match fields without regard to case.
//
// SETDATA writes the items the target field (or its table rows) is bound to, when they are
// of the path's type, else every item of the type. Every write is checked (read-only
// properties, locks of other formulas, the type's own validation) and locks the property
// for this formula; a refused value becomes a missing value with the reason.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/formulas/FormFieldIndex.h"
#include "formula/FormulaHost.h"

struct _xmlDoc;
struct _xmlNode;
class CCatalogItem;
class CDataItem;
class CDataStore;
class CDoXPath;
class CFormDocument;

class CFormFormulaHost : public IFormulaHost {
 public:
  // The form may be null: the host then knows no field and no data. Without an index the
  // host queries the data XML itself.
  explicit CFormFormulaHost(CFormDocument* form, const CFormFieldIndex* index = nullptr);
  virtual ~CFormFormulaHost();
  CFormFormulaHost(const CFormFormulaHost&) = delete;
  CFormFormulaHost& operator=(const CFormFormulaHost&) = delete;

  // Names the field that receives the result and takes its repeat kind and field count;
  // both stay as they were when the form has no such field.
  void SetOutputField(const char16_t* name);

  void GetVariable(const char16_t* name, IFormulaValues* values) override;
  bool GetData(IFormulaValues* values, const char16_t* path) override;
  bool SetData(IFormulaValues* values, const char16_t* path) override;
  int GetOutputRepeat() override;
  int GetOutputCount() override;

  // "form GUID - field" and "field formula in the form form".
  std::u16string GetLockID() const;
  std::u16string GetLockUIName() const;

 private:
  const std::vector<_xmlNode*>& FindFieldNodes(const std::u16string& upperName);
  std::vector<_xmlNode*> FieldsNamed(const std::u16string& name);
  int GetRepeatKind(const std::vector<_xmlNode*>& fields) const;
  int CountBodyRows(const std::vector<_xmlNode*>& fields) const;
  void AddFieldValue(_xmlNode* field, IFormulaValues* values) const;
  // A data-source path resolved: its property, the items selected, the type's catalog item
  // (null when the type has none) and the property's data format.
  struct CPathTarget {
    std::u16string property;
    std::vector<CDataItem*> items;
    CCatalogItem* catalogItem = nullptr;
    int dataFormat = 0;
  };
  CPathTarget ResolvePath(const char16_t* path);
  std::vector<CDataItem*> CollectDataItems(const std::u16string& type);
  void AddPropertyValue(CCatalogItem* catalogItem, CDataItem* item, const std::u16string& property, int dataFormat,
                        IFormulaValues* values) const;
  void StorePropertyValue(CCatalogItem* catalogItem, CDataItem* item, const std::u16string& property, int dataFormat,
                          IFormulaValues* values, int index);

  CFormDocument* m_pForm = nullptr;
  _xmlDoc* m_pDataXml = nullptr;
  std::u16string m_sOutputField;
  std::u16string m_sFormName;
  std::u16string m_sFormId;
  CDataStore* m_pDataStore = nullptr;
  int m_nOutputRepeatKind = 4;
  int m_nOutputCount = 0;
  std::unique_ptr<CDoXPath> m_pXPath;
  const CFormFieldIndex* m_pIndex = nullptr;
  std::map<std::u16string, std::vector<_xmlNode*>> m_fieldCache;
};
