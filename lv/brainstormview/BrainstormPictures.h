#pragma once
// The brainstorm diagram turned into output: a picture of the whole diagram (for the
// slide that shows the tool), the page of the web export with the ideas' comments, and the
// printed pages (the diagram's, then those of the comments). Every picture is drawn with
// the diagram expanded for a moment (TBrainstormView::RenderExpandedMetafile).
//
// The web page is UTF-8 with its charset named in the page. The names the user typed (the
// project's and the tool's) are escaped wherever they go into it, and its picture is named
// relative to the page with "/" and the folder's name percent-encoded, so that a browser
// finds it whatever the name holds. User-interface thread only.

#include <string>

// The page template of the web export (resource type "HTML") and its markers.
inline constexpr const char* kBrainstormPageTemplate = "IDH_BRAINSTORM_HEADER";
inline constexpr const char16_t* kProjectNameMarker = u"<!--Project Name-->";
inline constexpr const char16_t* kStyleMarker = u"<!--Style-->";
inline constexpr const char16_t* kToolNameMarker = u"<!--Tool Name-->";
inline constexpr const char16_t* kDiagramNameMarker = u"<!--Diagram Name-->";
inline constexpr const char16_t* kToolCommentsNameMarker = u"<!--Tool Comments Name-->";
inline constexpr const char16_t* kCommentsMarker = u"<!--Comments-->";

// Every occurrence of `what` in the text replaced by `with`.
void ReplaceEvery(std::u16string& text, std::u16string_view what, std::u16string_view with);

// The comments page of a printout: the style block and the comments listing, its line
// breaks as "<br/>", in a UTF-8 document.
std::string CommentsPageMarkup(std::u16string comments);
