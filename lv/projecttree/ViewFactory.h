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

// The class of related documents, which never get a view of the program.
inline constexpr GUID CLSID_TRelatedDocumentView = CLSID_RelatedDocument;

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
