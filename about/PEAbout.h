// The About window: a top-most popup in the shape of eight lines of text, through whose
// letters the night photograph shows. It closes itself after 15 seconds, or on ESC.
#pragma once

#include "platform/mfc/mfc.h"

class CPEAbout : public CDialog {
    DECLARE_DYNAMIC(CPEAbout)
public:
    explicit CPEAbout(CWnd* pParent = nullptr);
    ~CPEAbout() override;  // shows the main window again

protected:
    DECLARE_MESSAGE_MAP()

public:
    BOOL OnInitDialog() override;
    afx_msg void OnTimer(UINT_PTR nIDEvent);
};
