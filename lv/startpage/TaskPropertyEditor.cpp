/*
 * Keeps the registered task editor in one process-wide pointer, null at first.
 */
#include "lv/startpage/TaskPropertyEditor.h"

namespace {
ITaskPropertyEditor* g_editor = nullptr;
}

void SetTaskPropertyEditor(ITaskPropertyEditor* editor) { g_editor = editor; }

ITaskPropertyEditor* GetTaskPropertyEditor() { return g_editor; }
