#pragma once
// A generated project of the first format for the upgrade benchmarks: forms holding a
// stylesheet and a data document, process maps holding a diagram, each storage document
// of about the given size, with pseudo-random words so that the package packs about as
// well as real ones do (a package whose parts expand too far is refused as a zip bomb).

#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>

#include "groundwork/StringUtil.h"
#include "groundwork/Zip.h"

namespace benchupgrade {

inline std::string Word(unsigned& seed) {
  std::string word;
  for (int i = 0; i < 8; ++i) {
    seed = seed * 1103515245u + 12345u;
    word += static_cast<char>('a' + (seed >> 16) % 26);
  }
  return word;
}

// Pieces made by `piece` (given a running number) until the text has `bytes`.
template <typename Piece>
inline std::string Repeat(std::size_t bytes, Piece piece) {
  std::string text;
  unsigned seed = 7;
  for (int i = 0; text.size() < bytes; ++i) text += piece(i, Word(seed));
  return text;
}

inline std::string Stylesheet(std::size_t bytes) {
  return "<xsl:stylesheet xmlns:xsl='http://www.w3.org/1999/XSL/Transform' xmlns:clv='urn:clv'><style "
         "type='text/css'>p{}</style>" +
         Repeat(bytes,
                [](int i, const std::string& word) {
                  return "<span clv:control='text' clv:datasrc='/f/" + word + "' style='width:" + std::to_string(i) +
                         "px'>" + word + "</span><td style='padding-left:2px;'/>";
                }) +
         "</xsl:stylesheet>";
}

inline std::string Data(std::size_t bytes) {
  return "<Form>" +
         Repeat(bytes,
                [](int i, const std::string& word) {
                  return "<Field name='" + word + "' datasrc='/f/" + word + "'>" + std::to_string(i) + "</Field>";
                }) +
         "</Form>";
}

inline std::string Diagram(std::size_t bytes) {
  return "<g>" +
         Repeat(bytes,
                [](int i, const std::string& word) {
                  return "<Shape ID='" + std::to_string(i) + "' Type='7'><DataGraphics><DataGraphic Tag='" + word +
                         "' Key='k'/></DataGraphics></Shape>";
                }) +
         "</g>";
}

inline std::string StorageXml(const char* name, const std::string& text) {
  return std::string("<Storage><Name>") + name + "</Name><Data><![CDATA[" + text + "]]></Data></Storage>";
}

struct Project {
  std::string path;
  std::size_t size;          // the package as stored
  std::size_t contentsSize;  // its contents unpacked
};

inline Project MakeProject(int forms, int maps, std::size_t storageBytes) {
  std::string body =
      "<Project><Document><PropertyMap><PropertyMap><Propertys count='0'/></PropertyMap></PropertyMap>"
      "<Documents>";
  for (int i = 0; i < forms; ++i)
    body += "<Form><Document><Storages count='2'>" + StorageXml("contents-xslt", Stylesheet(storageBytes)) +
            StorageXml("data-xml", Data(storageBytes)) + "</Storages></Document></Form>";
  for (int i = 0; i < maps; ++i)
    body += "<Flowchart><Document><Storages count='1'>" + StorageXml("diagram-xml", Diagram(storageBytes)) +
            "</Storages></Document></Flowchart>";
  body += "</Documents></Document></Project>";
  const std::string xml =
      "<?xml version='1.0' encoding='UTF-8'?><Package version='2' format='2'>" + body + "</Package>";
  const std::string path = std::filesystem::temp_directory_path() / ("bench-upgrade-" + std::to_string(forms) + ".lvp");
  groundwork::CZip zip;
  zip.Open(groundwork::FromUtf8(path).c_str(), false);
  zip.AddPart(u"Contents.xml", xml.data(), static_cast<unsigned>(xml.size()));
  zip.Close();
  return {path, std::filesystem::file_size(path), xml.size()};
}

// The generated file and the upgraded one beside it.
inline void RemoveProject(const Project& project) {
  std::error_code ignored;
  std::filesystem::remove(project.path, ignored);
  std::filesystem::remove(project.path + ".new", ignored);
}

}  // namespace benchupgrade
