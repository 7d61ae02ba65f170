/*
 * Builds the dictionary paths and picks the closing message by edition; a value other than
 * skuTessarin gets the desktop variant.
 */
#include "presenters/dialogs/SpellCheckDialogViewModel.h"

#include "groundwork/FileUtil.h"
#include "groundwork/PathBuilder.h"
#include "platform/base/Folders.h"
#include "presenters/PresentersStrings.h"

namespace presenters {

std::u16string CustomDictionaryPath(ESKUType edition, const char16_t* fileName) {
  const char16_t* folder = edition == skuTessarin ? u"Tessarin Tools/" : u"Lumivane/";
  // The folder is appended without a separator, so the text from GetSpecialFolder has to end in
  // one already.
  groundwork::CPathBuilder path((groundwork::GetSpecialFolder(platform::CSIDL_LOCAL_APPDATA) + folder).c_str());
  path.SetFileName(fileName);
  return path.GetPath();
}

std::u16string SpellCheckFinishedMessage(ESKUType edition) {
  return LoadPresentersString(edition == skuTessarin ? IDS_SPELL_CHECK_FINISHED_SERVER
                                                     : IDS_SPELL_CHECK_FINISHED_DESKTOP);
}

}  // namespace presenters
