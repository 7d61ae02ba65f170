#pragma once
// The master stylesheet of the layout: the browser's defaults that every page starts from.

namespace html::layout {

// The text is UTF-8 CSS.
const char* DefaultStyleSheet();

}  // namespace html::layout
