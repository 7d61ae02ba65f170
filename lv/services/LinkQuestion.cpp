/*
 * Sorts a checked link by its target kind before OpenCheckedLink gets it; both early exits answer
 * false.
 */
#include "lv/services/LinkQuestion.h"

#include "lv/LvStrings.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"

using namespace vcl;

bool OpenLinkAfterQuestion(const CLinkToOpen& link, const std::u16string& shownTarget) {
  if (link.target == ELinkTarget::ltRefused) return false;
  // Any result but mrYes stops here, so a dismissed question opens nothing.
  if (link.target == ELinkTarget::ltFile && ShowMessageBox(FormatMessageResource(IDS_OPEN_LINKED_FILE, {shownTarget}),
                                                           mtConfirmation, MsgDlgSet({mbYes, mbNo})) != mrYes)
    return false;
  return OpenCheckedLink(link);
}
