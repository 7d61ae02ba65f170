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

// The other view classes the view service tells apart, and the class of a related
// document, which opens outside the program and has no view.
inline constexpr GUID CLSID_TFormView = ParseClassGuid("19D22C95-7EF1-4ED7-8C7E-769F7C09FEA1");
inline constexpr GUID CLSID_TFlowView = ParseClassGuid("0E8D3697-A6E8-467E-913E-48FA72CCC596");
inline constexpr GUID CLSID_TBrainstormView = ParseClassGuid("EBCA9C0F-534B-4CB0-9058-A436B2256743");
inline constexpr GUID CLSID_RelatedDocument = ParseClassGuid("3C8AA5C4-F325-4CAD-B3DD-30405971F12F");
inline constexpr GUID CLSID_TConsensusView = ParseClassGuid("117DCE97-5CB2-4563-BC69-ED791D53B530");
inline constexpr GUID CLSID_TSlideView = ParseClassGuid("3DE0DAA4-7EB1-4CE6-9AD6-6FEE326C0FDA");
inline constexpr GUID CLSID_TVsmView = ParseClassGuid("A95B2B65-556F-46AC-9E24-E4CC31E8A279");
