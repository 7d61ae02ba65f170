#pragma once
// Where the spelling dialog finds its two custom dictionaries, the user's and the
// project's, and what it says when it reaches the end. Each edition keeps its own
// dictionaries, in a folder of its own in the user's local data folder; the view models
// create neither the folder nor the files.

#include <string>

#include "presenters/dialogs/GenericDialogViewModel.h"

namespace presenters {

inline constexpr char16_t kUserDictionaryFile[] = u"user.adu";
inline constexpr char16_t kProjectDictionaryFile[] = u"project.adu";

// The dictionary file of the edition: the local data folder, the edition's folder
// ("Lumivane/" or "Tessarin Tools/") and the file name.
std::u16string CustomDictionaryPath(ESKUType edition, const char16_t* fileName);
// "<product> has finished spell-checking the document."
std::u16string SpellCheckFinishedMessage(ESKUType edition);

class ISpellCheckDialogViewModel {
 public:
  virtual ~ISpellCheckDialogViewModel() = default;
  virtual std::u16string GetUserDictionaryPath() = 0;
  virtual std::u16string GetProjectDictionaryPath() = 0;
  virtual std::u16string GetFinishedMessage() = 0;
};

// Both editions' classes: `Generic` is the edition's generic dialog view model.
template <class Generic, ESKUType kEdition>
class CSpellCheckDialogViewModel : public ISpellCheckDialogViewModel, public virtual Generic {
 public:
  std::u16string GetUserDictionaryPath() override { return CustomDictionaryPath(kEdition, kUserDictionaryFile); }
  std::u16string GetProjectDictionaryPath() override { return CustomDictionaryPath(kEdition, kProjectDictionaryFile); }
  std::u16string GetFinishedMessage() override { return SpellCheckFinishedMessage(kEdition); }
};

class CTraditionalSpellCheckDialogViewModel
    : public CSpellCheckDialogViewModel<CTraditionalGenericDialogViewModel, skuTraditional> {};

class CTessarinSpellCheckDialogViewModel
    : public CSpellCheckDialogViewModel<CTessarinGenericDialogViewModel, skuTessarin> {};

}  // namespace presenters
