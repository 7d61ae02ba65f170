/*
 * Fixes the GUID under which an interface is requested: the asker passes the constant to Resolve,
 * and the answerer compares it and writes the matching pointer through a void pointer. The
 * compiler does not tie a constant to its interface, so the id and the template argument of a
 * ResolveRequired or ResolveOptional call must be kept in step by hand. Being constexpr, the
 * constants are ready before any dynamic initialization; being inline, they are one object for all
 * source files. A new interface needs a GUID of its own, or a resolver could answer with a pointer
 * of the wrong type.
 */
#pragma once
// The interface ids that view models ask their resolvers for. Those of the services live
// in servicehub/ServiceGuids.h, those of the dashboard proxies in dashlink/Proxies.h, and
// IID_INameProvider and IID_IPropertyMap with their interfaces in core.

#include "core/model/RuntimeClass.h"

namespace presenters {

// ---- Callbacks of the main window ----
inline constexpr GUID IID_IRecentFilesUICallback = ParseClassGuid("E3DA861F-C629-4721-A81C-EF24D1A54467");
// Asker and answerer must be built with the same value. If they differ, Resolve answers false,
// which ResolveRequired turns into an exception and ResolveOptional into null.
inline constexpr GUID IID_IMessageUIHandler = ParseClassGuid("B19E03A0-2038-4FE1-A2BD-1A8D85F68C31");
inline constexpr GUID IID_ITraditionalOpenUICallback = ParseClassGuid("1C6322D8-487C-45F1-813F-91F3A2FD25C1");
// A separate id from the Traditional one above, as with the two ShowHome ids below: a resolver
// that recognizes one does not thereby answer the other.
inline constexpr GUID IID_ITessarinOpenUICallback = ParseClassGuid("81FB3E19-E12D-4A88-9EC5-55B900CEC3CE");
inline constexpr GUID IID_IShowWebpageCallback = ParseClassGuid("D1B61D07-C9BE-4549-BCB9-37DF806860DD");
inline constexpr GUID IID_IInstallTemplatesCallback = ParseClassGuid("476F44FB-8896-4734-A7F5-4FCC6B727727");
inline constexpr GUID IID_INewTemplateCallback = ParseClassGuid("F3E639B0-5FF8-4269-B8A6-475DD8CEE6AB");
inline constexpr GUID IID_ITessarinSignInUICallback = ParseClassGuid("06499CB3-70DE-4809-8979-22FD4EB59FB4");
inline constexpr GUID IID_ISaveUICallback = ParseClassGuid("5D349D84-476D-4AD9-9BFE-79999B17D9FE");
inline constexpr GUID IID_IConfirmationCallback = ParseClassGuid("E8CB7CA7-8FB8-4071-A345-2D5C994A0609");
inline constexpr GUID IID_ITessarinShowHomeCallback = ParseClassGuid("D8EBD525-9A90-4225-9A41-92D11CD05865");
inline constexpr GUID IID_ITraditionalShowHomeCallback = ParseClassGuid("A91ED836-1E3C-4944-9391-EE1C97F7C101");
inline constexpr GUID IID_IShowContentsCallback = ParseClassGuid("805D0ABE-30E0-40F5-9B6F-DA85F90DDED2");
inline constexpr GUID IID_IShowAboutDialogCallback = ParseClassGuid("E9DE47A8-5B25-4683-91DD-34B4E23D0B33");
inline constexpr GUID IID_IShowFeedbackCallback = ParseClassGuid("69D24F76-5130-4392-BAA4-BB1138657FDC");
inline constexpr GUID IID_ICheckForUpdatesCallback = ParseClassGuid("4A6411F6-F7C3-446B-88AC-09520678D9A1");
inline constexpr GUID IID_IUpdateProjectManagerCallback = ParseClassGuid("E987AA96-2656-4878-AFEF-E024957D517F");
inline constexpr GUID IID_IScreenInfoProvider = ParseClassGuid("C96BED42-00F5-4D7A-9B8A-F59A30BA0BD3");
inline constexpr GUID IID_IViewCloseQueryCallback = ParseClassGuid("0FE788DC-59E2-4671-AFA5-E816C218A29E");
inline constexpr GUID IID_IProgressDialogCallback = ParseClassGuid("BE55D122-2715-4A08-B523-5C2C6776E62B");
inline constexpr GUID IID_ISaveProjectDecisionCallback = ParseClassGuid("12E68C45-44EB-4911-8D90-06C1940C04CD");
inline constexpr GUID IID_IRelatedDocumentCurrentlyOpenCallback =
    ParseClassGuid("DC2FF3A4-36BD-4FC0-B450-78117D82A0E1");
inline constexpr GUID IID_IOpenRecoveryFileCallback = ParseClassGuid("EC4D2C42-F545-4B5D-BB4C-7293A5A08222");
inline constexpr GUID IID_IOpenProjectReadOnlyCallback = ParseClassGuid("B893C985-2833-4A44-B55D-C1A9605EC786");
inline constexpr GUID IID_INotifyProjectInfoChangedCallback = ParseClassGuid("3B3349A1-A20E-4853-83D1-A80849FDA148");
inline constexpr GUID IID_ICustomDataImportCallback = ParseClassGuid("5966A556-7E7C-4077-8A4A-A82922940952");
// Distinct from IID_IRecentFilesUICallback, so different objects may answer the two; a pointer
// obtained under one id must not be cast to the interface of the other.
inline constexpr GUID IID_IMainTaskPaneUpdateRecentFilesCallback =
    ParseClassGuid("E5BF4C1E-3E5C-4838-B70F-76F3B0351BE1");

// ---- Callbacks of tool views ----
inline constexpr GUID IID_IAddFromFileCallback = ParseClassGuid("CEC0A2A6-AFAA-4001-BDD5-194F9FE51D03");
// When a view is chained in front with AddDependencyResolver, a request for this id reaches the
// view before the resolvers added earlier.
inline constexpr GUID IID_INotifyAssigneeCallback = ParseClassGuid("43E06021-4488-4C08-A84F-7F5E15CEDDA1");

// ---- Interfaces of the view models themselves ----
inline constexpr GUID IID_IUpdateRecentFiles = ParseClassGuid("59DE7621-406E-4A5C-97F0-8ED1EE43266F");
// CProductNameProvider derives virtually from this interface, so the interface part may lie at
// another address than the object. The answerer has to convert to IProductNameProvider* before
// storing the void pointer.
inline constexpr GUID IID_IProductNameProvider = ParseClassGuid("290C2E62-70B4-442B-B6C2-764129F47B4F");
inline constexpr GUID IID_ITessarinApplicationSettings = ParseClassGuid("CD5CEBE0-85FD-4470-8749-97AF311F615E");
// CDashboardSettingsViewModel cannot be constructed without an answer to this id, since it asks
// through ResolveRequired.
inline constexpr GUID IID_IDashboardUrlProvider = ParseClassGuid("52D0E568-F172-417B-903C-DADA76C64628");
// CProjectRuntimeManager holds no state and forwards to the CRuntimeManager singleton, so it does
// not matter which instance of it answers.
inline constexpr GUID IID_IProjectRuntimeManager = ParseClassGuid("4D314129-A4C3-4051-9C78-C37C4D25BA4A");
inline constexpr GUID IID_IDisplaySystemInfoCallback = ParseClassGuid("F007B0BA-8FF9-4AB8-97D7-DEC082B5CFB2");
inline constexpr GUID IID_IWindowsRegistryProxy = ParseClassGuid("76CC9C43-50FA-4387-A763-F8BC65878906");
inline constexpr GUID IID_IApplicationSettings = ParseClassGuid("07AABF73-8BB6-4C2F-9073-F4B231499376");
inline constexpr GUID IID_ICorruptFileHandler = ParseClassGuid("9955F0FC-C587-4EE7-862E-706089F53A15");
inline constexpr GUID IID_IRelatedDocumentInfo = ParseClassGuid("995D2F55-10FF-46AD-9A8A-A9B095AF94E5");
inline constexpr GUID IID_IActionBatchFactory = ParseClassGuid("FDC83C77-6BD1-46F5-B3A0-D47E68BB87ED");
inline constexpr GUID IID_IProjectStateHolder = ParseClassGuid("F98BC291-EE6A-4E0F-8331-7847372B3FCE");

// ---- Services of the lower layers that the view models resolve ----
inline constexpr GUID IID_IProcessChecker = ParseClassGuid("DA3DD6A6-0BD5-4511-ABCC-711ABDCC1F09");
inline constexpr GUID IID_IInternetCache = ParseClassGuid("9FC03032-3FBB-4B3C-92E9-D6B4035485B3");
inline constexpr GUID IID_IEncryptor = ParseClassGuid("94B9B6D2-7450-4F0D-A26F-FD9B3CE0BD2B");
inline constexpr GUID IID_ITraditionalTemplateProvider = ParseClassGuid("8E6F51A2-EE4C-4D4C-954D-599F30E7866D");

}  // namespace presenters
