// What a level asks of the rest of the game: the score upload (handed to the handler the launch
// installs, the shared player state's upload) and the platform's exit confirmation. Each request
// is also counted so the level can be checked on its own.
#pragma once

#include <functional>

class CNLevelServices {
public:
    struct Upload {
        int scene = -1;
        int level = -1;
        int score = 0;
    };

    static void uploadScore(int scene, int level, int score);
    static void showExitConfirmDlg();

    // Routes the requests elsewhere (the shell, the data layer); empty functions restore the
    // recording-only behaviour.
    static void setUploadHandler(std::function<void(int, int, int)> handler);
    static void setExitConfirmHandler(std::function<void()> handler);

    static int uploadCount();
    static Upload lastUpload();
    static int exitConfirmCount();
    // Forgets the counts and the handlers.
    static void resetForTests();
};
