#pragma once
// Opening a checked link for the user: a web or mail address at once, an existing file
// only after the user agreed (the question names the file), a refused link never.

#include <string>

#include "core/document/LinkOpener.h"

// True when the opener was started.
bool OpenLinkAfterQuestion(const CLinkToOpen& link, const std::u16string& shownTarget);
