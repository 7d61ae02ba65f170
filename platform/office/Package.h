#pragma once
// An Office Open XML package assembled in memory and written as one zip file: the parts
// with their content types, the relationships between them, and "[Content_Types].xml",
// which names the type of every part. Part names have no leading '/'; a relationship's
// target is written relative to the folder of its source, as the format asks.
//
// Writing goes through groundwork::CZip, so the file appears complete or not at all.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/office/Picture.h"

namespace office {

// Relationship types, after this common base.
inline constexpr std::string_view kRelBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

class Package {
 public:
  // An XML part and its content type.
  void AddXmlPart(const std::string& name, std::string_view contentType, std::string xml);
  // The picture as a media part in `folder` ("word/media/"), named by its number and
  // format; returns the part's name.
  std::string AddMedia(const std::string& folder, const Picture& picture);
  // A relationship of `type` (a name after kRelBase, or a full URI) from the part `source`
  // ("" for the package) to the part `target`; returns its id ("rId1", ...), numbered per
  // source.
  std::string Relate(const std::string& source, std::string_view type, const std::string& target);

  // Writes the package to the path (replacing what stands there only when complete).
  bool Write(const std::string& path) const;

  // The parts in writing order, relationship parts and the content types included; for
  // tests and for Write.
  std::vector<std::pair<std::string, std::string>> Parts() const;

 private:
  struct Relationship {
    std::string id;
    std::string type;
    std::string target;
  };
  std::string ContentTypesXml() const;
  static std::string RelationshipsXml(const std::vector<Relationship>& relationships);

  std::vector<std::pair<std::string, std::string>> m_parts;          // name, bytes
  std::vector<std::pair<std::string, std::string>> m_overrides;      // name, content type
  std::map<std::string, std::vector<Relationship>> m_relationships;  // by source
  int m_mediaCount = 0;
};

// Points as English Metric Units (12700 to the point), rounded, as decimal text. Values
// beyond ±kMaxPoints, and NaN, are taken as the nearest bound and 0.
std::string Emu(double points);
constexpr double kMaxPoints = 100000;

// Text as UTF-8 element content: markup characters escaped, characters that XML 1.0 does
// not allow dropped.
std::string XmlText(std::u16string_view text);

// The XML declaration every part starts with.
inline constexpr std::string_view kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

}  // namespace office
