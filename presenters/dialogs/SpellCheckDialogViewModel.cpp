#include "presenters/dialogs/SpellCheckDialogViewModel.h"

#include "groundwork/FileUtil.h"
#include "groundwork/PathBuilder.h"
#include "platform/base/Folders.h"
#include "presenters/PresentersStrings.h"

namespace presenters {

std::u16string CustomDictionaryPath(ESKUType edition, const char16_t* fileName) {
  const char16_t* folder = edition == skuTessarin ? u"Tessarin Tools/" : u"Lumivane/";
  groundwork::CPathBuilder path((groundwork::GetSpecialFolder(platform::CSIDL_LOCAL_APPDATA) + folder).c_str());
  path.SetFileName(fileName);
  return path.GetPath();
}

std::u16string CTraditionalSpellCheckDialogViewModel::GetUserDictionaryPath() {
  return CustomDictionaryPath(skuTraditional, kUserDictionaryFile);
}

std::u16string CTraditionalSpellCheckDialogViewModel::GetProjectDictionaryPath() {
  return CustomDictionaryPath(skuTraditional, kProjectDictionaryFile);
}

std::u16string CTraditionalSpellCheckDialogViewModel::GetFinishedMessage() {
  return LoadPresentersString(IDS_SPELL_CHECK_FINISHED_DESKTOP);
}

std::u16string CTessarinSpellCheckDialogViewModel::GetUserDictionaryPath() {
  return CustomDictionaryPath(skuTessarin, kUserDictionaryFile);
}

std::u16string CTessarinSpellCheckDialogViewModel::GetProjectDictionaryPath() {
  return CustomDictionaryPath(skuTessarin, kProjectDictionaryFile);
}

std::u16string CTessarinSpellCheckDialogViewModel::GetFinishedMessage() {
  return LoadPresentersString(IDS_SPELL_CHECK_FINISHED_SERVER);
}

}  // namespace presenters
