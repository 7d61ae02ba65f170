/*
 * Loads an edition's texts once at construction and hands them, with the picture and the fixed
 * sizes, to the splash window on request. The two edition classes only choose the arguments.
 */
#include "presenters/dialogs/SplashScreenViewModel.h"

#include "presenters/PresentersStrings.h"

namespace presenters {

CSplashScreenViewModel::CSplashScreenViewModel(unsigned int captionId, unsigned int copyrightId, ESplashPicture picture)
    : m_caption(LoadPresentersString(captionId)),
      m_copyrightText(LoadPresentersString(copyrightId)),
      m_picture(picture) {}

// The window must not be null. The text pointers passed here point into this object's strings and
// are valid no longer than it lives.
void CSplashScreenViewModel::ConfigureSplashScreen(ISplashScreenDialog* dialog) {
  dialog->SetCaption(m_caption.c_str());
  if (m_picture == ESplashPicture::kStandard)
    dialog->ShowStandardImage();
  else
    dialog->ShowTessarinImage();
  dialog->SetMinimumDisplayTime(m_minimumDisplayTime);
  dialog->SetHeight(m_height);
  dialog->SetWidth(m_width);
  dialog->SetCopyrightText(m_copyrightText.c_str());
}

CTraditionalSplashScreenViewModel::CTraditionalSplashScreenViewModel()
    : CSplashScreenViewModel(IDS_PRODUCT_NAME_DESKTOP, IDS_SPLASH_NOTICE_DESKTOP, ESplashPicture::kStandard) {}

CTessarinSplashScreenViewModel::CTessarinSplashScreenViewModel()
    : CSplashScreenViewModel(IDS_PRODUCT_NAME_SERVER, IDS_SPLASH_NOTICE_SERVER, ESplashPicture::kTessarin) {}

}  // namespace presenters
