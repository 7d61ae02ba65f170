#pragma once
// The reader of the project-file container. A project (".lvp"), a template (".lvt"), a
// single tool file (".lvf") and a data-definitions file (".lvd") are either a zip package
// of parts or one bare XML file; the form is decided by the content, never by the
// extension.
//
// Package layout, as the writers (project service, tool save, list exports, upgrade) lay
// it out:
//   "Contents.xml"                      always: the contents, root "Package", UTF-8
//   "RelatedDocuments/<GUID>_<name>"    zero or more embedded related documents
//   "FileVersion"                       optional: the server edition's marker, a braced
//                                       GUID text without terminator
//   "CustomDataDef.xml"                 optional: custom data definitions, root
//                                       "DataDefinitions"
//   "Package.xml"                       never written; read in preference to Contents.xml
// A bare file is one XML document whose root decides its kind: "Package" (contents) or
// "DataDefinitions" (custom data definitions), compared exactly.
//
// The names of "RelatedDocuments/" parts are outside input (see groundwork/Zip.h): reduce
// them to safe base names before any path is built from them.

#include <libxml/tree.h>

#include <cstdint>
#include <memory>
#include <string>

namespace groundwork {
class CUnZip;
}

class CLVFileHelper {
 public:
  // Of a fixed type, so that any number a caller passes is a value (a kind outside the table).
  enum EXmlFileFormat : int32_t {
    xffContents = 0,       // "Package.xml", else "Contents.xml"; bare root "Package"
    xffCustomDataDef = 1,  // "CustomDataDef.xml"; bare root "DataDefinitions"
    xffFileVersion = 2,    // "FileVersion"; never bare
  };

  // The largest part that GetXml reads into memory.
  static constexpr int kMaxXmlPartSize = 1 << 30;

  CLVFileHelper();
  ~CLVFileHelper();
  CLVFileHelper(const CLVFileHelper&) = delete;
  CLVFileHelper& operator=(const CLVFileHelper&) = delete;

  // Returns to the empty state: closes the package, frees a bare document never handed out.
  void Init();
  // True when the file is a zip package (its parts are not looked at) or bare XML of a
  // known root. Otherwise false, and the object describes no file.
  bool Open(const char16_t* path);
  bool IsZipped() const { return m_zipped; }
  // The index of the part of that kind in a package, or -1 (bare file, nothing opened,
  // part missing, kind outside the table).
  int GetPartIndex(EXmlFileFormat kind) const;
  // Package: the part of that kind exists. Bare file: it is of that kind.
  bool HasXmlDoc(EXmlFileFormat kind) const;
  // A parsed document of that kind for the caller (release with FreeXMLDoc), or null when
  // there is none, its part cannot be read whole (a CRC error among the causes) or it
  // does not load; a part that expands like a bomb (CUnZip::FitsInMemory) or whose tree
  // would hold more nodes than its packed size allows (PackedXmlNodeBudget) does not
  // load either. A part of a package goes through a temporary file that is deleted
  // again. A bare document is handed over on the first call and loaded anew on later ones.
  // `recovered` (when given) tells that the XML was damaged and the tree may be partial.
  _xmlDoc* GetXmlDoc(EXmlFileFormat kind, bool* recovered = nullptr);
  // The "version" and "format" attributes of the root element of that kind, read by a pull
  // parser from the first kRootPrefixBytes of the part alone: the rest of the part is
  // neither unpacked nor parsed, and no temporary file is made. False (both emptied) when
  // there is no such part or no root start tag ends within those bytes; a missing
  // attribute reads as empty. A bare file answers from its parsed root.
  bool ReadRootAttributes(EXmlFileFormat kind, std::string& version, std::string& format);
  static constexpr int kRootPrefixBytes = 1 << 16;
  // The raw text of that kind: a package's part read whole (up to its first zero byte),
  // or a bare file's text. Unchanged when there is none, or the part cannot be read whole,
  // fails its CRC check, is larger than kMaxXmlPartSize or expands like a bomb.
  void GetXml(EXmlFileFormat kind, std::string& text);

 private:
  std::unique_ptr<groundwork::CUnZip> m_zip;
  _xmlDoc* m_doc = nullptr;
  std::u16string m_path;
  bool m_zipped = false;
  bool m_bareXml = false;
  EXmlFileFormat m_bareKind = xffContents;
  bool m_bareRecovered = false;
};
