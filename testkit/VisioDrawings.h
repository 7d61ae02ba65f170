#pragma once
// Visio drawings (the XML form) that the tests and benchmarks import.

#include <cstddef>
#include <string>

namespace lvtest {

// `pages` pages named "Sheet 1", "Sheet 2", ..., each of `shapes` process shapes in a
// column with the texts "Step 1", "Step 2", ...
inline std::string VisioDrawingOfPages(std::size_t pages, std::size_t shapes) {
  std::string text =
      "<?xml version='1.0'?><VisioDocument xmlns='http://schemas.microsoft.com/visio/2003/core'>"
      "<Masters><Master ID='1' NameU='Process'/></Masters><Pages>";
  for (std::size_t i = 1; i <= pages; ++i) {
    text += "<Page ID='" + std::to_string(i) + "' Name='Sheet " + std::to_string(i) + "'><Shapes>";
    for (std::size_t k = 1; k <= shapes; ++k)
      text += "<Shape ID='" + std::to_string(k) + "' Type='Shape' Master='1'><XForm><PinX>2</PinX><PinY>" +
              std::to_string(k) + "</PinY><Width>1.5</Width><Height>0.75</Height></XForm><Text>Step " +
              std::to_string(k) + "</Text></Shape>";
    text += "</Shapes></Page>";
  }
  return text + "</Pages></VisioDocument>";
}

}  // namespace lvtest
