/*
 * Keeps the language code and screen density in two globals under one mutex, so they may be read
 * and set from different threads. While no language has been set, each query reads the locale
 * again, and the language type is worked out from the code each time.
 */
#include "engine/runtime/Device.h"

#include <cctype>
#include <cstdlib>
#include <mutex>

namespace engine {

namespace {
std::mutex g_deviceMutex;
std::string g_language;
int g_dpi = 160;

std::string languageFromLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        std::string code;
        // Takes the leading letters in lower case, so "ja_JP.UTF-8" gives "ja"; "C" is too short
        // and the next variable is tried.
        for (const char* p = value; *p && std::isalpha(static_cast<unsigned char>(*p)); ++p)
            code += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
        // "C" and "POSIX" name no language.
        if (code.size() >= 2 && code != "posix") return code;
    }
    return "en";
}
}  // namespace

std::string Device::getCurrentLanguage() {
    std::lock_guard<std::mutex> lock(g_deviceMutex);
    return g_language.empty() ? languageFromLocale() : g_language;
}

void Device::setCurrentLanguage(const std::string& code) {
    std::lock_guard<std::mutex> lock(g_deviceMutex);
    g_language = code;
}

Device::LanguageType Device::getCurrentLanguageType() {
    // getCurrentLanguage locks the mutex itself, so it must not be held here.
    std::string code = getCurrentLanguage();
    if (code == "ja") return LANGUAGE_JAPANESE;
    if (code == "zh") return LANGUAGE_CHINESE;
    if (code == "ko") return LANGUAGE_KOREAN;
    return LANGUAGE_ENGLISH;
}

int Device::getDPI() {
    std::lock_guard<std::mutex> lock(g_deviceMutex);
    return g_dpi;
}

void Device::setDPI(int dpi) {
    std::lock_guard<std::mutex> lock(g_deviceMutex);
    g_dpi = dpi >= 0 ? dpi : 160;
}

}  // namespace engine
