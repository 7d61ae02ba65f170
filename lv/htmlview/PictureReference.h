#pragma once
// The reference by which a page names a picture of a rich-text field: "zid://picture/"
// followed by the picture id, the data item's id (both GUIDs in braces) and the name of
// the data item's property, without separators. The item comes from the page, so it is
// read in one linear pass; a braced part is the shortest text from a "{" to a later "}"
// with at least one character between and no line break inside.

#include <string>
#include <string_view>

struct TPictureReference {
  std::u16string pictureId;   // braces included
  std::u16string dataItemId;  // braces included
  std::u16string property;
};

// False unless the item holds exactly two braced parts; the property is the item with
// every occurrence of both parts joined taken out.
bool ParsePictureReference(std::u16string_view item, TPictureReference& reference);
