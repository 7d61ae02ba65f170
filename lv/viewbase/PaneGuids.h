#pragma once
// The ids of the task panes that more than one part of the program looks up.

#include "platform/base/Com.h"

// The task pane that shows a tool's coach: {5AD4DCCA-614A-421A-9386-8B726B74ABE7}. The
// main window's View > Coach and the tools' coach commands show it.
inline constexpr GUID kCoachPaneGuid = {0x5AD4DCCA, 0x614A, 0x421A, {0x93, 0x86, 0x8B, 0x72, 0x6B, 0x74, 0xAB, 0xE7}};
