// Facts about the device the engine reports to the game: its language and screen density. The
// desktop shell sets them from its command line; otherwise the language comes from the locale.
#pragma once

#include <string>

namespace engine {

class Device {
public:
    // The numbers the game tells languages apart by; everything else counts as English.
    enum LanguageType {
        LANGUAGE_ENGLISH = 0,
        LANGUAGE_JAPANESE = 1,
        LANGUAGE_CHINESE = 2,
        LANGUAGE_KOREAN = 8
    };

    // Two-letter code: "en", "zh", "ja", "ko" (or another language's code from the locale).
    static std::string getCurrentLanguage();
    // An empty code goes back to reading the locale (LC_ALL, LC_MESSAGES, LANG).
    static void setCurrentLanguage(const std::string& code);
    static LanguageType getCurrentLanguageType();

    // Dots per inch of the screen; 160 unless set (0 is allowed: the simulator uses it to aim
    // exactly at the touch point; a negative value restores 160).
    static int getDPI();
    static void setDPI(int dpi);
};

}  // namespace engine
