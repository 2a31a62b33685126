/*
 * Passes the exit dialog and e-mail requests to the current bridge; the body text stops here.
 */
#include "platform/MXSharers.h"

#include "platform/MXBridge.h"

void MXSharers::showExitConfirmDlg() {
    MXBridge::current()->showExitConfirmDlg();
}

void MXSharers::shareByEmailWithFile(const std::string* file, const std::string& subject,
                                     const std::string&) {
    MXBridge::current()->shareByEmailWithFile(file, subject);
}
