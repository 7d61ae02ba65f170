#pragma once
// The "res:" addresses of the program's pages: a resource compiled into one of the
// system's modules, named "res://MODULE/TYPE/NAME", or "res://MODULE/NAME" for a resource
// of type "HTML". The module is a registered module's name, with or without its ".exe" or
// ".dll" ending ("lv" names "lv.exe"); module, type and name compare without regard to
// ASCII case and may hold %XX escapes. A "?query" or "#anchor" is not part of the name.

#include <string>
#include <string_view>

namespace html::browser {

// The bytes of the resource that `path` (the address after "res:" and its slashes, as
// HtmlBrowser::resourceReader receives it) names; false, with `bytes` empty, when the
// module is not loaded, it has no such resource or the path is not of that form. Only the
// registered resources are ever read: nothing of the address reaches the file system, and
// a module that is not loaded never falls back to the program's own.
bool ReadModuleResource(std::u16string_view path, std::string& bytes);

}  // namespace html::browser
