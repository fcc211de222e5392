// The application object: checks the command line, registers the common controls and runs
// the main window, with the file the command line names.
#pragma once

#include "platform/mfc/mfc.h"

class CKorvaneApp : public CWinApp {
public:
    CKorvaneApp();
    ~CKorvaneApp() override;

    BOOL InitApplication() override;
    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

extern CKorvaneApp theApp;
