#pragma once
// The services of the program with the broker: the main window registers them once when it
// is made, before it hands them its UI handlers, and unregisters them once when it goes.
// Each object carries its own count (CServiceObject); the broker holds the one reference, so
// unregistering destroys the object inside that call.
//
// Registration order: project, session, shared settings, local settings, view, find/replace,
// print, spell-check, mail, template, ballot, configuration; a service registered before
// (a test's stand-in) is kept. Unregistration order: ballot, template, mail, spell-check,
// print, find/replace, view, shared settings, local settings, session, project,
// configuration: not the mirror, and the configuration service outlives the project
// service. User-interface thread only.

#include <vector>

#include "platform/base/Com.h"

void RegisterServices();
void UnregisterServices();

// The GUIDs in each order, the configuration service included.
const std::vector<GUID>& RegistrationOrder();
const std::vector<GUID>& UnregistrationOrder();
