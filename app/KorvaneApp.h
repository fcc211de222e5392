// The application object: registers the common controls and runs the main window.
#pragma once

#include "platform/mfc/mfc.h"

class CKorvaneApp : public CWinApp {
public:
    CKorvaneApp();
    ~CKorvaneApp() override;

    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

extern CKorvaneApp theApp;
