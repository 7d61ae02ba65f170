#pragma once
// What a formula may refer to, for the formula editor and for the dialogs that show and
// store formulas: the variables grouped by category, the text each one inserts, and the
// conversion between the references the user reads and those the formula stores.
//
// The form's provider offers the form's fields but rich text, by their bare names, which
// stand as they are in the formula; the control being edited is left out.
//
// The global data's provider offers the properties of the project's catalog items. A
// stored reference is the property's data-source path in brackets, "[/type/name]"; the
// user reads "[Item / Property]", or "[Property]" for a property of the item being edited.
// The provider takes a snapshot of the catalog when it is made. User-interface thread only.

#include <string>
#include <utility>
#include <vector>

class CDataStore;
class CFormDocument;

class IFormulaDlgVariableProvider {
 public:
  using Variable = std::pair<std::u16string, std::u16string>;  // caption, inserted text

  // The name of the formula's own result.
  virtual std::u16string GetOutputName() = 0;
  // Appends the captions of the variable groups; none means one flat list.
  virtual void GetCategories(std::vector<std::u16string>& categories) = 0;
  // Appends the variables of the category.
  virtual void GetVariables(const std::u16string& category, std::vector<Variable>& variables) = 0;
  // Whether the category holds the object being edited.
  virtual bool IsCurrentCategory(const std::u16string& category) = 0;
  // The formula with the user's references turned into stored ones, and back; null is empty.
  virtual std::u16string DisplayToFormula(const char16_t* text) = 0;
  virtual std::u16string FormulaToDisplay(const char16_t* text) = 0;
  virtual ~IFormulaDlgVariableProvider() = default;
};

class CFormCtrlVariablesProvider : public IFormulaDlgVariableProvider {
 public:
  // `form` is borrowed and may be null (nothing offered); the edited name is skipped as
  // written, letter case included.
  CFormCtrlVariablesProvider(CFormDocument* form, const std::u16string& editedName, const std::u16string& outputName);

  std::u16string GetOutputName() override { return m_outputName; }
  void GetCategories(std::vector<std::u16string>&) override {}
  // The names in code-unit order, each its own caption and inserted text.
  void GetVariables(const std::u16string& category, std::vector<Variable>& variables) override;
  bool IsCurrentCategory(const std::u16string&) override { return false; }
  std::u16string DisplayToFormula(const char16_t* text) override { return text ? text : u""; }
  std::u16string FormulaToDisplay(const char16_t* text) override { return text ? text : u""; }

 private:
  CFormDocument* m_form;  // not owned
  std::u16string m_editedName;
  std::u16string m_outputName;
};

class CGlobalDataVariablesProvider : public IFormulaDlgVariableProvider {
 public:
  // Without a data store or a current item type the provider offers nothing and both
  // conversions hand their text back.
  CGlobalDataVariablesProvider(CDataStore* dataStore, const std::u16string& currentItemType);

  std::u16string GetOutputName() override;
  void GetCategories(std::vector<std::u16string>& categories) override;
  void GetVariables(const std::u16string& category, std::vector<Variable>& variables) override;
  bool IsCurrentCategory(const std::u16string& category) override;
  // Display references match in any letter case and stay as written inside quoted text;
  // where two display references coincide the first property in catalog order wins.
  std::u16string DisplayToFormula(const char16_t* text) override;
  // Every stored reference, quoted or not, becomes its display reference.
  std::u16string FormulaToDisplay(const char16_t* text) override;

 private:
  struct Group {
    std::u16string caption;
    std::vector<Variable> variables;
  };
  struct Translation {
    std::u16string display;
    std::u16string stored;
  };
  std::vector<Group> m_groups;
  std::vector<Translation> m_translations;
  std::u16string m_currentItemType;
  std::u16string m_currentItemCaption;
};
