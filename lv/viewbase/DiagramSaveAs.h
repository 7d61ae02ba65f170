#pragma once
// A diagram view's part in the save-as commands: the callbacks through which a command
// shows the save dialog and has the chosen format written (tool file, template, web page,
// web archive, JPEG, PNG, BMP and WMF picture), and the resolver that hands them out. The
// view owns one; it borrows the view through its host interface.
//
// Every save runs with the busy cursor and makes the path end in an extension of its
// format. A save the project service cannot do (none, or no project) writes nothing. A
// tool file or template the service calls unrecoverable is reported with its path and the
// program goes on: the file is only a copy, the target stays as it was (the service writes
// through a safe replace), and the open project is untouched. A web archive (made as
// PageExport.h makes every one) that is not written is reported; the pictures and the
// page report nothing. User-interface thread only.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "lv/viewbase/DiagramVw.h"
#include "lv/viewbase/SaveToolAsDialog.h"
#include "presenters/application/DependencyResolver.h"
#include "presenters/commands/SaveToolAs.h"
#include "presenters/tools/TemplateUploader.h"

// What the save-as needs of its view beyond the diagram view base.
class IDiagramSaveAsHost {
 public:
  virtual TDiagramView& SaveAsView() = 0;
  // Writes the diagram into the document before the document is saved.
  virtual void StoreDiagramForSave() = 0;
  // The picture that the picture formats save: the diagram's metafile, unless the view
  // leaves out what only its screen needs.
  virtual std::unique_ptr<vcl::TMetafile> SavedPicture(EExportItems items) {
    return SaveAsView().CreateMetafile(items);
  }

 protected:
  ~IDiagramSaveAsHost() = default;
};

// The catalog types whose custom field definitions go with a tool file, in this order.
using TSavedCatalogTypes = std::array<const char16_t*, 2>;

class CDiagramSaveAs : public presenters::IToolSaveAsCallback,
                       public presenters::ISaveAsTemplateCallback,
                       public presenters::IDependencyResolver {
 public:
  // The tool file takes the custom field definitions attached to the catalog types.
  CDiagramSaveAs(IDiagramSaveAsHost& host, const TSavedCatalogTypes& catalogTypes)
      : m_host(host), m_catalogTypes(catalogTypes) {}
  // The tool file takes the definitions the project holds for the scope ("tool"), and the
  // dialog offers the comments choice, which the web page and archive pass on as their
  // export option (presenters::ESaveComments).
  CDiagramSaveAs(IDiagramSaveAsHost& host, const char16_t* scope)
      : m_host(host),
        m_catalogTypes{},
        m_scope(scope),
        m_dialogName(u"dlgSaveAs"),
        m_comments(ESaveDialogComments::kOffered) {}
  virtual ~CDiagramSaveAs() = default;

  // presenters::IToolSaveAsCallback
  bool ShowSaveAsDialog(presenters::CSaveToolAsDialogState* state) override;
  void SaveToolFile(const char16_t* path, presenters::ESaveAsSelectionType selection) override;
  void SaveDataDefinitionsFile(const char16_t*) override {}
  void SaveTemplateFile(const char16_t* path) override;
  void SaveWebPage(const char16_t* path, presenters::ESaveAsSelectionType selection,
                   presenters::ESaveComments comments) override;
  void SaveWebArchive(const char16_t* path, presenters::ESaveAsSelectionType selection,
                      presenters::ESaveComments comments) override;
  void SaveJpegPicture(const char16_t* path, presenters::ESaveAsSelectionType selection) override;
  void SavePngPicture(const char16_t* path, presenters::ESaveAsSelectionType selection) override;
  void SaveBitmapPicture(const char16_t* path, presenters::ESaveAsSelectionType selection) override;
  void SaveMetafilePicture(const char16_t* path, presenters::ESaveAsSelectionType selection) override;
  void SaveVCardFile(const char16_t*, presenters::ESaveAsSelectionType) override {}
  void SaveTextFile(const char16_t*, presenters::ESaveAsSelectionType) override {}

  // presenters::ISaveAsTemplateCallback: the same file as SaveTemplateFile.
  bool SaveAsTemplate(const char16_t* path) override;

  // presenters::IDependencyResolver: the two callbacks and the document's name provider.
  bool Resolve(const GUID& iid, void** out) override;

  // The document with the stored diagram as a package at the path, as it is given.
  void SaveToolToFile(const std::u16string& path);

 private:
  enum class EPicture { kJpeg, kPng, kBitmap, kMetafile };
  void SavePicture(const char16_t* path, presenters::ESaveAsSelectionType selection, EPicture kind);

  IDiagramSaveAsHost& m_host;
  TSavedCatalogTypes m_catalogTypes;
  const char16_t* m_scope = nullptr;
  const char16_t* m_dialogName = u"dlgSave";
  ESaveDialogComments m_comments = ESaveDialogComments::kNotOffered;
};

// The export's pictures of a diagram view: one metafile of the diagram, "flowchart".
void AddDiagramExportMetafile(TDiagramView& view, TDiagramView::TMetafiles& metafiles,
                              std::vector<std::u16string>& names, EExportItems items);
// Writes the export page at the path; true when it is there afterwards. One name is
// expected (asserted with the view's source named).
bool WriteDiagramExportPage(const std::vector<std::u16string>& names, const std::u16string& pagePath,
                            const char* viewSource);

// The source of the web export's picture beside the page: the supporting-files folder's
// name percent-encoded, "/" and the picture's file name.
std::string ExportPictureSource(const std::u16string& thicketName);
// The page of the web export: UTF-8, the picture named through the supporting-files
// folder with "/" and the folder name percent-encoded, in a quoted attribute.
std::string DiagramExportPageText(const std::u16string& thicketName);
