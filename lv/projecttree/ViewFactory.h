#pragma once
// The view factory's table: which view class the project tree constructs for a view
// class GUID, in the order in which the GUIDs are compared. The rows are fixed here; each
// view fills its own row (constructor and follow-up step) when it registers, so a GUID
// whose view has not registered constructs nothing, as a GUID outside the table does.
// The table also gives each tool view class its image in the tree.
//
// User-interface thread only.

#include <string>

#include "core/model/RuntimeClass.h"
#include "lv/ViewGuids.h"

class CDocument;
class CProjectDocument;
class TBaseView;
namespace presenters {
class IToolViewModelFactory;
}
namespace vcl {
class TComponent;
}

inline constexpr GUID CLSID_TFlowView = ParseClassGuid("0E8D3697-A6E8-467E-913E-48FA72CCC596");
inline constexpr GUID CLSID_TFormView = ParseClassGuid("19D22C95-7EF1-4ED7-8C7E-769F7C09FEA1");
inline constexpr GUID CLSID_TBrainstormView = ParseClassGuid("EBCA9C0F-534B-4CB0-9058-A436B2256743");
inline constexpr GUID CLSID_TConsensusView = ParseClassGuid("117DCE97-5CB2-4563-BC69-ED791D53B530");
inline constexpr GUID CLSID_TSlideView = ParseClassGuid("3DE0DAA4-7EB1-4CE6-9AD6-6FEE326C0FDA");
inline constexpr GUID CLSID_TVsmView = ParseClassGuid("A95B2B65-556F-46AC-9E24-E4CC31E8A279");
// The class of related documents, which never get a view of the program.
inline constexpr GUID CLSID_TRelatedDocumentView = ParseClassGuid("3C8AA5C4-F325-4CAD-B3DD-30405971F12F");

// The section names of the project-data view, which it answers through IsViewOf.
inline constexpr const char16_t* kProjectSection = u"project";
inline constexpr const char16_t* kFinancialSection = u"financial";

// Constructs a view: the owner, the project-manager view model's tool factory, the document.
using ViewConstructor = TBaseView* (*)(vcl::TComponent* owner, presenters::IToolViewModelFactory* factory,
                                       CDocument* document);
// The step after construction: the hint (a section or category) and the open project.
using ViewFollowUp = void (*)(TBaseView* view, const std::u16string& hint, CProjectDocument* project);

// Fills the row of the view class; false for a GUID outside the table. A null
// constructor empties the row again (tests).
bool RegisterViewClass(const GUID& viewClass, ViewConstructor construct, ViewFollowUp followUp = nullptr);
// The row's constructor and follow-up, or false when the row is empty or absent.
bool FindViewClass(const GUID& viewClass, ViewConstructor& construct, ViewFollowUp& followUp);
// Whether the GUID is one of the table's.
bool IsFactoryViewClass(const GUID& viewClass);

// The toolkit image of a tool view class (relative to the tree's first toolkit image), or
// -1 for a class without one.
int ToolImageOf(const GUID& viewClass);
