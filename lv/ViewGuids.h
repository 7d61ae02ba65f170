#pragma once
// The class GUIDs of the tool views that the program's shared pieces tell apart.

#include "core/model/RuntimeClass.h"

inline constexpr GUID CLSID_TTeamView = ParseClassGuid("C540E4A7-44F9-428F-8AC7-841FCE56E493");
inline constexpr GUID CLSID_TTaskView = ParseClassGuid("86882F18-8BB3-498E-9632-795BCCE9BB6A");
inline constexpr GUID CLSID_TMetricsView = ParseClassGuid("004BE396-8C26-456E-BCCA-DECABA2FFEA0");
inline constexpr GUID CLSID_TProcessView = ParseClassGuid("088DCA00-55A8-4CD4-8826-35115ACED762");
inline constexpr GUID CLSID_TCustomDataView = ParseClassGuid("FA2834C1-DEDB-4041-BAF4-7D0323C52D48");
inline constexpr GUID CLSID_TCustomGridView = ParseClassGuid("ECB663B4-F84F-4D8E-A0FC-D003E04DDAEE");
inline constexpr GUID CLSID_THomeView = ParseClassGuid("7C46CD15-2CBE-4A59-9EC5-1BA30057E2F4");
inline constexpr GUID CLSID_TProjectView = ParseClassGuid("74B5D7CB-94EA-4011-8869-C88B4BB370C4");
