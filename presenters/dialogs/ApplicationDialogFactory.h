#pragma once
// Creates the view models of the main program's options, about, spell-check and
// find-and-replace dialogs by dialog GUID, in the classes of the running edition. The
// application view model creates its edition's factory once, hands it its own resolver,
// and deletes it when it goes.

#include "core/model/RuntimeClass.h"

namespace presenters {

class IDependencyResolver;
class IGenericDialogViewModel;

inline constexpr GUID kOptionsDialogId = ParseClassGuid("9E8E8E8E-00A0-4201-87FC-7D16AE7D2B57");
inline constexpr GUID kAboutDialogId = ParseClassGuid("1964BF1F-100E-4DA5-B983-CF8AEF145783");
inline constexpr GUID kSpellCheckDialogId = ParseClassGuid("8938BDEE-DF42-4339-8FBE-A1DAACB9D230");
inline constexpr GUID kFindReplaceDialogId = ParseClassGuid("F7138933-10CC-428F-B3C3-4822584EDB93");

class IDialogFactory {
 public:
  virtual ~IDialogFactory() = default;
  // A new view model that the caller owns and deletes through its virtual destructor;
  // null for any other GUID. Errors of its construction (a missing collaborator) pass
  // through.
  virtual IGenericDialogViewModel* CreateDialogViewModel(const GUID& dialogId) = 0;
};

}  // namespace presenters

namespace presenters {

// Both editions' factories: the same GUIDs in the same order, each with its edition's
// view models.
template <class Options, class About, class SpellCheck, class FindReplace>
class CApplicationDialogFactory : public IDialogFactory {
 public:
  // The options and about view models are given the resolver.
  explicit CApplicationDialogFactory(IDependencyResolver* resolver) : m_resolver(resolver) {}
  IGenericDialogViewModel* CreateDialogViewModel(const GUID& dialogId) override;

 private:
  IDependencyResolver* m_resolver;  // not owned: the application view model's
};

class CTraditionalOptionsDialogViewModel;
class CTraditionalAboutDialogViewModel;
class CTraditionalSpellCheckDialogViewModel;
class CTraditionalFindReplaceDialogViewModel;
class CTessarinOptionsDialogViewModel;
class CTessarinAboutDialogViewModel;
class CTessarinSpellCheckDialogViewModel;
class CTessarinFindReplaceDialogViewModel;

class CTraditionalApplicationDialogFactory
    : public CApplicationDialogFactory<CTraditionalOptionsDialogViewModel, CTraditionalAboutDialogViewModel,
                                       CTraditionalSpellCheckDialogViewModel, CTraditionalFindReplaceDialogViewModel> {
 public:
  using CApplicationDialogFactory::CApplicationDialogFactory;
};

class CTessarinApplicationDialogFactory
    : public CApplicationDialogFactory<CTessarinOptionsDialogViewModel, CTessarinAboutDialogViewModel,
                                       CTessarinSpellCheckDialogViewModel, CTessarinFindReplaceDialogViewModel> {
 public:
  using CApplicationDialogFactory::CApplicationDialogFactory;
};

}  // namespace presenters
