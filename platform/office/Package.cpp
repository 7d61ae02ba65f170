#include "platform/office/Package.h"

#include <algorithm>
#include <cmath>

#include "groundwork/XmlEscape.h"
#include "groundwork/Zip.h"
#include "platform/base/TextMetrics.h"
#include "platform/base/Utf.h"

namespace office {

namespace {

std::string FolderOf(const std::string& part) {
  const std::size_t slash = part.rfind('/');
  return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// The target's name as seen from the folder of the source: "../" for each folder of the
// source that the target does not share.
std::string RelativeTarget(const std::string& source, const std::string& target) {
  const std::string from = FolderOf(source);
  std::size_t common = 0;
  for (std::size_t i = 0; i < from.size() && i < target.size() && from[i] == target[i]; ++i)
    if (from[i] == '/') common = i + 1;
  std::string relative;
  for (std::size_t i = common; i < from.size(); ++i)
    if (from[i] == '/') relative += "../";
  return relative + target.substr(common);
}

std::string RelationshipsPartOf(const std::string& source) {
  const std::string folder = FolderOf(source);
  return folder + "_rels/" + source.substr(folder.size()) + ".rels";
}

const char* Extension(PictureFormat format) { return format == PictureFormat::kPng ? "png" : "emf"; }

}  // namespace

Picture PictureAtScreenSize(std::string bytes, PictureFormat format, int widthPixels, int heightPixels) {
  Picture picture{std::move(bytes), format, 0, 0};
  picture.widthPoints = widthPixels * 72.0 / platform::ScreenDpiX();
  picture.heightPoints = heightPixels * 72.0 / platform::ScreenDpiY();
  return picture;
}

bool IsUsablePicture(const Picture& picture) {
  const auto usable = [](double side) { return std::isfinite(side) && side > 0 && side <= kMaxPictureSide; };
  return !picture.bytes.empty() && usable(picture.widthPoints) && usable(picture.heightPoints);
}

void Package::AddXmlPart(const std::string& name, std::string_view contentType, std::string xml) {
  m_parts.emplace_back(name, std::move(xml));
  m_overrides.emplace_back(name, std::string(contentType));
}

std::string Package::AddMedia(const std::string& folder, const Picture& picture) {
  const std::string name = folder + "image" + std::to_string(++m_mediaCount) + "." + Extension(picture.format);
  m_parts.emplace_back(name, picture.bytes);
  return name;
}

std::string Package::Relate(const std::string& source, std::string_view type, const std::string& target) {
  std::vector<Relationship>& list = m_relationships[source];
  std::string fullType(type);
  if (fullType.find("://") == std::string::npos) fullType = std::string(kRelBase) + fullType;
  list.push_back({"rId" + std::to_string(list.size() + 1), fullType, RelativeTarget(source, target)});
  return list.back().id;
}

std::string Package::ContentTypesXml() const {
  std::string xml(kXmlDeclaration);
  xml +=
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Default Extension=\"png\" ContentType=\"image/png\"/>"
      "<Default Extension=\"emf\" ContentType=\"image/x-emf\"/>";
  for (const auto& [name, type] : m_overrides)
    xml += "<Override PartName=\"/" + name + "\" ContentType=\"" + type + "\"/>";
  return xml + "</Types>";
}

std::string Package::RelationshipsXml(const std::vector<Relationship>& relationships) {
  std::string xml(kXmlDeclaration);
  xml += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  for (const Relationship& r : relationships)
    xml += "<Relationship Id=\"" + r.id + "\" Type=\"" + r.type + "\" Target=\"" +
           groundwork::EscapeXmlAttribute(r.target) + "\"/>";
  return xml + "</Relationships>";
}

std::vector<std::pair<std::string, std::string>> Package::Parts() const {
  std::vector<std::pair<std::string, std::string>> parts;
  parts.emplace_back("[Content_Types].xml", ContentTypesXml());
  for (const auto& [source, list] : m_relationships)
    parts.emplace_back(RelationshipsPartOf(source), RelationshipsXml(list));
  parts.insert(parts.end(), m_parts.begin(), m_parts.end());
  return parts;
}

bool Package::Write(const std::string& path) const {
  groundwork::CZip zip;
  if (!zip.Open(platform::FromUtf8(path).c_str(), /*append=*/false)) return false;
  for (const auto& [name, bytes] : Parts()) {
    const std::u16string wideName = platform::FromUtf8(name);
    const bool added = zip.AddPartStreamed(wideName.c_str(), [&bytes](const groundwork::CZip::PartWriter& write) {
      return write(bytes.data(), bytes.size());
    });
    if (!added) {
      zip.Discard();
      return false;
    }
  }
  return zip.Close();
}

std::string Emu(double points) {
  if (std::isnan(points)) return "0";
  const double bounded = std::clamp(points, -kMaxPoints, kMaxPoints);
  return std::to_string(std::llround(bounded * 12700));
}

std::string XmlText(std::u16string_view text) {
  groundwork::XmlEscapeOptions options;
  options.dropDisallowed = true;
  return platform::ToUtf8(groundwork::EscapeXmlContent(text, options));
}

}  // namespace office
