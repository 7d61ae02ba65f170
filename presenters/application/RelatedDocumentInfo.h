#pragma once
// Whether the user still has one of the open project's related documents open in another
// program: the project service extracts them into this process's folder of "Temporary
// Related Files", where the user opens them, and changes made there would be lost by a
// close. A file counts as open when another process of this user holds it open (its
// descriptors in procfs) or when it cannot be opened for writing at its end (a read-only
// file, one the user may not write). The probe writes nothing and creates nothing;
// sub-folders are not examined. A missing or empty folder gives false.

namespace presenters {

class IRelatedDocumentInfo {
 public:
  virtual ~IRelatedDocumentInfo() = default;
  virtual bool IsRelatedDocumentOpen() = 0;
};

class CRelatedDocumentInfo : public IRelatedDocumentInfo {
 public:
  bool IsRelatedDocumentOpen() override;
};

}  // namespace presenters
