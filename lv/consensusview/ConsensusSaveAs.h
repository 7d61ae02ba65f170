#pragma once
// The consensus view's part in the save-as commands: the ballot as a tool file (".lvf")
// and as a template (".lvt"), and its page as a web page (".htm"), a web archive
// (".mht"; both with the charts as PNG pictures), a JPEG, PNG or BMP picture and text
// (".txt", UTF-16 with its byte-order mark); the dialog, the formats and the messages are
// CPageSaveAs's. The view owns one; it borrows the view.
//
// The tool file and the template are copies of the ballot: in the set-up states of the
// set-up frame's working copy, else of the view's ballot. A template keeps the issue,
// the voters, the candidates, the criteria and the settings, but no votes: voting state
// 0, every voter unfinished and without stored answers. A copy that cannot be written is
// said by the view with its path and the program goes on, the open project untouched.
// User-interface thread only.

#include <string>

#include "lv/viewbase/PageSaveAs.h"

class TConsensusView;
namespace platform {
class TScopedPrivateFolder;
}

class CBallotSaveAs final : private IPageSaveAsHost, public CPageSaveAs {
 public:
  explicit CBallotSaveAs(TConsensusView& view);

 private:
  // IPageSaveAsHost
  vcl::TComponent* SaveAsOwner() override;
  bool HasSaveSelection() override;
  std::string SavedPage(bool selectionOnly) override;
  std::unique_ptr<vcl::TBitmap> PagePicture(const std::string& page) override;
  bool WriteWebPage(const std::u16string& target, const std::string& page) override;
  bool WriteWebArchive(const std::u16string& target, const std::string& page) override;
  EPageWrite WriteToolFile(const std::u16string& target, bool selectionOnly, bool asTemplate) override;
  // The page with its charts as pictures in `charts`, which must outlive the page's writing.
  std::string BallotPageWithChartPictures(const std::string& page, const std::u16string& location,
                                          const platform::TScopedPrivateFolder& charts);

  TConsensusView& m_view;
};
