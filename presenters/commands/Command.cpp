#include "presenters/commands/Command.h"

namespace presenters {

bool CBaseCommand::IsEnabled(ICommandArg*) { return true; }

bool CBaseCommand::IsAvailable(ICommandArg*) { return m_available; }

const char16_t* CBaseCommand::GetCaption() { return m_caption.c_str(); }

CRelayCommand::CRelayCommand(IActionDelegate* execute) : m_execute(execute) {}

CRelayCommand::CRelayCommand(IActionDelegate* execute, ITestDelegate* availability)
    : m_execute(execute), m_availability(availability) {}

void CRelayCommand::Execute(ICommandArg* arg) { m_execute->Invoke(arg); }

bool CRelayCommand::IsAvailable(ICommandArg* arg) {
  return m_availability ? m_availability->Invoke(arg) : CBaseCommand::IsAvailable(arg);
}

void CDisabledCommand::Execute(ICommandArg*) {}

bool CDisabledCommand::IsEnabled(ICommandArg*) { return false; }

CCustomDataCommandArgs::CCustomDataCommandArgs(const char16_t* uiName) : m_uiName(uiName) {}

CCustomDataCommandArgs::CCustomDataCommandArgs(const char16_t* uiName, const char16_t* codeName)
    : m_uiName(uiName), m_codeName(codeName) {}

CNewTemplateCommandArgs::CNewTemplateCommandArgs(const char16_t* templateType) : m_templateType(templateType) {}

CNewTemplateCommandArgs::CNewTemplateCommandArgs(const char16_t* templateType, const char16_t* templateName)
    : m_templateType(templateType), m_templateName(templateName) {}

}  // namespace presenters
