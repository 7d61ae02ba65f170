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

class ISpellCheckDialogViewModel {
 public:
  virtual ~ISpellCheckDialogViewModel() = default;
  virtual std::u16string GetUserDictionaryPath() = 0;
  virtual std::u16string GetProjectDictionaryPath() = 0;
  virtual std::u16string GetFinishedMessage() = 0;
};

class CTraditionalSpellCheckDialogViewModel : public ISpellCheckDialogViewModel,
                                              public virtual CTraditionalGenericDialogViewModel {
 public:
  std::u16string GetUserDictionaryPath() override;
  std::u16string GetProjectDictionaryPath() override;
  std::u16string GetFinishedMessage() override;
};

class CTessarinSpellCheckDialogViewModel : public ISpellCheckDialogViewModel,
                                           public virtual CTessarinGenericDialogViewModel {
 public:
  std::u16string GetUserDictionaryPath() override;
  std::u16string GetProjectDictionaryPath() override;
  std::u16string GetFinishedMessage() override;
};

}  // namespace presenters
