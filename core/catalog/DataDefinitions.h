#pragma once
// The data-definitions text: the custom categories of global data and the custom fields of
// a project, written as XML (root "DataDefinitions") and imported into another project. It
// travels as a ".lvd" file, as the part "CustomDataDef.xml" of a saved tool and with a tool
// on the clipboard. The text comes from other people's projects: it is parsed without
// entities, DTDs or network access, and its size is bounded. Imported formulas are data
// for the formula language, which reaches no file, process or network.

#include <map>
#include <set>
#include <string>

class CProjectDocument;

// Receives one report per imported category and field.
class IImportLVDEventSink {
 public:
  enum EImportType { itCategory = 0, itField = 1 };
  enum EImportResult {
    irImported = 0,  // created in the project
    irExisting = 1,  // an identical definition is already there
    irConflict = 2,  // clashes with a definition of the project; see DetailCode
  };
  // Detail codes of a conflict: 1 same category id, other name; 2 same field id, other
  // name; 3 same category name, other id; 4 same field name, other id; 5 same category id
  // and name, other collection type; 6 same field id and name, other definition.
  struct CImportDetail {
    std::u16string CategoryId;
    std::u16string CategoryName;
    std::u16string FieldId;
    std::u16string FieldName;
    std::u16string ExistingCategoryId;
    std::u16string ExistingCategoryName;
    std::u16string ExistingFieldId;
    std::u16string ExistingFieldName;
    int DetailCode = 0;
  };

  virtual void OnImportItem(EImportType type, EImportResult result, CImportDetail detail) = 0;

 protected:
  ~IImportLVDEventSink() = default;
};

// Category id to the names of its fields, both ordered by UTF-16 code units.
using LVDSelection = std::map<std::u16string, std::set<std::u16string>>;

// The definitions of every category (null or empty id) or of one category. written becomes
// true when a "Catalog" element received content. An id that the store does not know, or
// a project without a data store, gives an empty text.
std::string CreateLVD(CProjectDocument* project, const char16_t* categoryId, bool& written);
// The definitions of the selected fields, grouped by category; the selection is first
// extended by the custom fields that selected formula fields depend on, at any depth.
std::string CreateLVD(CProjectDocument* project, LVDSelection& selection, bool& written);
// Imports the text into the project, custom categories first, reporting every category and
// field to the sink (none when the sink is null). Text that is no XML imports nothing.
void LoadLVD(CProjectDocument* project, std::string text, IImportLVDEventSink* sink);

// The largest data-definitions text that is read (16 MiB).
constexpr std::size_t kMaxLVDSize = std::size_t{16} << 20;
