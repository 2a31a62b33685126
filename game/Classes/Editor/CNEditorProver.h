// Proves a level in worker processes: `vexmoor-sim solve` searches a winning play, then
// `vexmoor-sim judge` measures it (aim windows, random play, what the play uses). The editor polls
// it each frame for the progress bar and, at the end, the verdict. Arguments go to the processes
// as a list, never through a shell.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class CNEditorProver {
public:
    struct Verdict {
        bool solved = false;
        int stars = 0;
        int score = 0;
        std::vector<std::pair<float, float>> throws;  // finger points in the level's layer
        std::vector<float> windows;                   // degrees
        int randomWins = 0;
        int randomPlays = 0;
        std::vector<std::string> uses;
        std::string error;
        std::string solutionJson;  // the solver's answer, as stored beside the level
    };
    enum class State { IDLE, SOLVING, JUDGING, DONE };

    CNEditorProver();
    ~CNEditorProver();
    CNEditorProver(const CNEditorProver&) = delete;
    CNEditorProver& operator=(const CNEditorProver&) = delete;
    // Headless runs have no wall clock to wait on: between frames they let every running proof
    // finish (for at most `seconds`), so a scripted run sees the verdict at a fixed frame.
    static void finishAll(double seconds);
    // The solver next to the game's program, or VEXMOOR_SIM; empty when there is none.
    static std::string findSimulator();
    // Starts on `levelFile` as stage `stage`, level `level` (0-based), working in `folder`; with
    // `thresholds` (two and three stars' points) instead of the slot's when there are two.
    bool start(const std::string& levelFile, int stage, int level, const std::string& folder,
               const std::string& resources, const std::vector<int>& thresholds, std::string* error);
    // Looks at the workers once (never waits); true when something changed.
    bool poll();
    void cancel();
    State getState() const { return state; }
    // 0..1 over both steps.
    float getProgress() const { return progress; }
    const Verdict& getVerdict() const { return verdict; }
    // The stored solution keeps `thresholds` when the level has marks of its own.
    static bool parseSolve(const std::string& json, Verdict* verdict,
                           const std::vector<int>& thresholds = {});
    static bool parseJudge(const std::string& json, Verdict* verdict);

private:
    pid_t spawn(const std::vector<std::string>& args, const std::string& out, const std::string& err);
    static std::string readFile(const std::string& path);
    std::string thresholdsArgument() const;
    static float lastFraction(const std::string& progressText, const std::string& word);

    State state = State::IDLE;
    pid_t worker = -1;
    std::string simulator;
    std::string folder;
    std::string levelName;  // "level%d%02d"
    std::string resources;
    int stage = 0;
    int level = 0;
    std::vector<int> thresholds;
    float progress = 0;
    Verdict verdict;
};
