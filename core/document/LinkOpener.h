#pragma once
// Opening the target of a hyperlink or of a related document with the desktop's opener.
//
// Link texts come from project files that other people made, so what they name is checked
// before anything starts: only web addresses (http, https) and mail addresses (mailto), and
// existing regular files that are neither executable nor of a script or launcher type. A
// file may still hold anything, so the user interface asks the user before it opens one
// (the check tells it so); a web or mail address opens at once. The opener ("xdg-open")
// receives the target as one argument of an argument vector, never through a shell.

#include <string>
#include <vector>

enum class ELinkTarget {
  ltRefused,     // nothing may be opened for this text
  ltWebAddress,  // an http, https or mailto address
  ltFile,        // an existing regular file: ask the user first
};

struct CLinkToOpen {
  ELinkTarget target = ELinkTarget::ltRefused;
  // The opener's argument vector; empty when refused. A file is named by its absolute
  // path, so that no argument can be taken for an option.
  std::vector<std::string> argv;
};

// Classifies the link text (null counts as empty) and builds the opener's arguments.
CLinkToOpen CheckLinkToOpen(const char16_t* link);

// True when the extension (with its dot, any letter case) is that of a script, a program or
// a desktop launcher, which is never opened from a link.
bool IsLauncherFileType(const std::u16string& path);

// Starts the opener for a checked link. False when the link was refused or the opener
// could not be started.
bool OpenCheckedLink(const CLinkToOpen& link);
