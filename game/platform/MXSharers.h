// The exit confirmation and the e-mail composer of the platform.
#pragma once

#include <string>

class MXSharers {
public:
    static void showExitConfirmDlg();
    // Only the file is passed on; a missing file (null) reaches the platform as no file.
    static void shareByEmailWithFile(const std::string* file, const std::string& subject,
                                     const std::string& body);
};
