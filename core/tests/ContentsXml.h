#pragma once
// Helpers for tests that save objects into the contents XML and read them back.

#include <string>

#include "core/model/XmlStorage2.h"

// The object saved alone into a new contents document, as text.
template <class T>
std::string SaveToContentsXml(T& object) {
  CXmlStorage2 storage;
  storage.NewDoc();
  object.Save(&storage);
  return storage.SaveToText();
}

// Loads the object from the text; false when the text does not parse.
template <class T>
bool LoadFromContentsXml(T& object, const std::string& text) {
  CXmlStorage2 storage;
  if (!storage.LoadFromText(text.c_str())) return false;
  object.Load(&storage);
  return true;
}

// What the first element of that name holds between its start and its end tag (the start
// tag carries the id, which differs from save to save); empty when there is none.
inline std::string ElementBody(const std::string& text, const std::string& element) {
  const std::size_t start = text.find("<" + element + " ");
  if (start == std::string::npos) return {};
  const std::size_t open = text.find('>', start);
  const std::size_t close = text.find("</" + element + ">", open);
  if (open == std::string::npos || close == std::string::npos) return {};
  return text.substr(open + 1, close - open - 1);
}
