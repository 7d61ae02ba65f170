#pragma once
// The program's main window made as the program makes it, for the tests that drive the
// whole window: the user-interface module first, then the window, which becomes the
// application's main form. The first project opened asks for the user's name: a script
// answers the dialog with `userName` when the settings hold no name yet.

class TMainForm;
class TUIModule;

namespace lvtest {

void CreateProgramWindow(TUIModule*& module, TMainForm*& main, const char16_t* userName = u"Ann Lee");

}  // namespace lvtest
