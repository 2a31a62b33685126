/*
 * Runs the simulator as a child process, first to solve a level and then to judge the solution,
 * and gathers both answers in one verdict. start launches the solver; repeated poll calls then
 * carry the state from SOLVING through JUDGING to DONE without waiting for the child. The steps
 * exchange data through files in the work folder: JSON answers, logs, and the solution file
 * written for the judge. An unsolved level or a missing solver answer goes straight to DONE. start
 * and the destructor both call cancel, so a prover has at most one child at a time.
 */
#include "CNEditorProver.h"

#include <fcntl.h>
#include <json/json.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <thread>
#include <cstdlib>
#include <fstream>
#include <sstream>

// POSIX leaves this declaration to the program. spawn passes it on, so the child inherits the
// game's environment.
extern char** environ;

namespace {

bool isExecutable(const std::string& path) {
    return !path.empty() && ::access(path.c_str(), X_OK) == 0;
}

// Succeeds only when the root is an object, so callers can look up members without checking the
// type again. The parser's own message is dropped.
bool parseJson(const std::string& text, Json::Value* root) {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    return reader->parse(text.data(), text.data() + text.size(), root, &errors) && root->isObject();
}

}  // namespace

namespace {

// Holds the existing provers for finishAll without owning them: the constructor adds and the
// destructor removes. Being local to the function, the set is made on first use and does not
// depend on the order in which statics are set up.
std::set<CNEditorProver*>& live() {
    static std::set<CNEditorProver*> provers;
    return provers;
}

}  // namespace

CNEditorProver::CNEditorProver() {
    live().insert(this);
}

CNEditorProver::~CNEditorProver() {
    live().erase(this);
    cancel();
}

void CNEditorProver::finishAll(double seconds) {
    // One deadline is shared by all provers, not granted to each. A run still going when it passes
    // is left as it is.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (CNEditorProver* prover : live()) {
        while ((prover->state == State::SOLVING || prover->state == State::JUDGING) &&
               std::chrono::steady_clock::now() < deadline) {
            // Sleeps only when nothing changed, so the step from solver to judge is followed at
            // once.
            if (!prover->poll()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
}

std::string CNEditorProver::findSimulator() {
    // The environment variable wins if it names an executable file; otherwise the search goes on
    // beside the running program.
    if (const char* named = std::getenv("VEXMOOR_SIM")) {
        if (isExecutable(named)) return named;
    }
    char self[4096];
    // readlink adds no terminating zero, so one byte of the buffer is held back for it.
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return {};
    self[n] = '\0';
    std::string dir(self);
    dir = dir.substr(0, dir.find_last_of('/'));
    // Beside the game when installed, in the build tree's tools/sim otherwise.
    for (const std::string& candidate : {dir + "/vexmoor-sim", dir + "/../tools/sim/vexmoor-sim"})
        if (isExecutable(candidate)) return candidate;
    return {};
}

// A file that cannot be opened gives an empty string, which the parsers refuse because it has no
// opening brace.
std::string CNEditorProver::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sends the child's standard output to `out` and its standard error to `err`, emptying both files
// first. args[0] must be a path, as posix_spawn does not search PATH. Returns -1 when the child
// could not be started.
pid_t CNEditorProver::spawn(const std::vector<std::string>& args, const std::string& out,
                            const std::string& err) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // argv needs writable char pointers, so they point into this copy, which has to live until
    // posix_spawn returns.
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

bool CNEditorProver::start(const std::string& levelFile, int stageIndex, int levelIndex,
                           const std::string& work, const std::string& resourcesDir,
                           const std::vector<int>& marks, std::string* error) {
    // A previous child must be gone before its settings and output files are reused.
    cancel();
    simulator = findSimulator();
    if (simulator.empty()) {
        *error = "vexmoor-sim was not found";
        return false;
    }
    folder = work;
    resources = resourcesDir;
    stage = stageIndex;
    level = levelIndex;
    // Anything but exactly two marks counts as none, so a non-empty list is enough for
    // thresholdsArgument to read both entries.
    thresholds = marks.size() == 2 ? marks : std::vector<int>();
    char name[40];
    // Stage 1 and level 4 give "level104". This name is the key of the solution written for the
    // judge.
    std::snprintf(name, sizeof name, "level%d%02d", stage, level);
    levelName = name;
    verdict = Verdict();
    progress = 0;
    std::vector<std::string> args = {simulator, "solve",
                                     "--level", levelFile,
                                     "--stage", std::to_string(stage),
                                     "--index", std::to_string(level),
                                     "--jobs",  "4"};
    if (!resources.empty()) args.insert(args.end(), {"--resources", resources});
    if (!thresholds.empty()) args.insert(args.end(), {"--thresholds", thresholdsArgument()});
    worker = spawn(args, folder + "/solve.json", folder + "/solve.log");
    if (worker < 0) {
        *error = "vexmoor-sim could not be started";
        return false;
    }
    state = State::SOLVING;
    return true;
}

// Reads the last "done/total" after `word`: a log ending in "play 6/12" gives 0.5. Without the
// word, without both numbers, or with a total of 0 or less, it gives 0.
float CNEditorProver::lastFraction(const std::string& text, const std::string& word) {
    const auto at = text.rfind(word);
    if (at == std::string::npos) return 0;
    int done = 0, total = 0;
    if (std::sscanf(text.c_str() + at + word.size(), " %d/%d", &done, &total) != 2 || total <= 0) return 0;
    return static_cast<float>(done) / static_cast<float>(total);
}

// True when the state or the progress changed, false when nothing is running or nothing is new.
bool CNEditorProver::poll() {
    if (state != State::SOLVING && state != State::JUDGING) return false;
    int status = 0;
    const pid_t ended = ::waitpid(worker, &status, WNOHANG);
    if (ended == 0) {
        // The solver tells its plays per throw; the judge its levels.
        const float before = progress;
        if (state == State::SOLVING) {
            // The solver's share runs from 0.05 to 0.65, so half of its plays show as 0.35. The
            // judge then holds at 0.7.
            progress = 0.05f + 0.6f * lastFraction(readFile(folder + "/solve.log"), "play");
        } else {
            progress = std::max(progress, 0.7f);
        }
        return progress != before;
    }
    // The child has been reaped, so its pid may be given to another process. Clearing it keeps
    // cancel from signalling a stranger.
    worker = -1;
    // A child ended by a signal does not count as finished. The exit code is not looked at; the
    // answer file decides.
    const bool ok = ended > 0 && WIFEXITED(status);
    if (state == State::SOLVING) {
        const std::string answer = readFile(folder + "/solve.json");
        if (!ok || !parseSolve(answer, &verdict, thresholds)) {
            verdict.error = "the solver gave no answer";
            state = State::DONE;
            progress = 1;
            return true;
        }
        if (!verdict.solved) {
            state = State::DONE;
            progress = 1;
            return true;
        }
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the judge starts.
        std::ofstream(folder + "/solutions.json")
            << "{\"" << levelName << "\": " << verdict.solutionJson << "}\n";
        char only[32];
        // Both numbers are counted from 1 here: stage 1 and level 4 become "2-5".
        std::snprintf(only, sizeof only, "%d-%d", stage + 1, level + 1);
        std::vector<std::string> args = {
            simulator, "judge",  "--levels", folder, "--solutions", folder + "/solutions.json", "--only",
            only,      "--json", "--jobs",   "4"};
        if (!resources.empty()) args.insert(args.end(), {"--resources", resources});
        if (!thresholds.empty()) args.insert(args.end(), {"--thresholds", thresholdsArgument()});
        worker = spawn(args, folder + "/judge.json", folder + "/judge.log");
        // If the judge cannot be started, the run ends with the solver's result alone.
        state = worker < 0 ? State::DONE : State::JUDGING;
        progress = 0.7f;
        return true;
    }
    // An answer that parseJudge refuses leaves the verdict as the solver filled it.
    parseJudge(readFile(folder + "/judge.json"), &verdict);
    state = State::DONE;
    progress = 1;
    return true;
}

void CNEditorProver::cancel() {
    // The test matters: kill with a pid of -1 would signal every process the user may signal. The
    // waitpid below blocks until the child has ended, so no zombie stays behind.
    if (worker > 0) {
        ::kill(worker, SIGTERM);
        int status = 0;
        ::waitpid(worker, &status, 0);
    }
    worker = -1;
    // A finished run stays DONE, so cancelling afterwards does not hide its verdict.
    if (state != State::DONE) state = State::IDLE;
}

std::string CNEditorProver::thresholdsArgument() const {
    return std::to_string(thresholds[0]) + "," + std::to_string(thresholds[1]);
}

bool CNEditorProver::parseSolve(const std::string& json, Verdict* v, const std::vector<int>& marks) {
    Json::Value root;
    // Skips whatever is printed ahead of the first brace.
    const auto start = json.find('{');
    if (start == std::string::npos || !parseJson(json.substr(start), &root)) return false;
    v->solved = root.get("solved", false).asBool();
    v->stars = root.get("stars", 0).asInt();
    v->score = root.get("score", 0).asInt();
    v->throws.clear();
    for (const Json::Value& t : root["throws"]) {
        if (t.isArray() && t.size() == 2 && t[0].isNumeric() && t[1].isNumeric())
            v->throws.emplace_back(t[0].asFloat(), t[1].asFloat());
    }
    Json::Value stored(Json::objectValue);
    // Takes the throws as the solver gave them, so the judge replays its numbers and not the ones
    // rounded to float above.
    stored["throws"] = root["throws"];
    stored["score"] = v->score;
    stored["stars"] = v->stars;
    if (marks.size() == 2) {
        stored["thresholds"] = Json::Value(Json::arrayValue);
        for (int mark : marks) stored["thresholds"].append(mark);
    }
    Json::StreamWriterBuilder writer;
    // An empty indentation makes the writer put everything on one line.
    writer["indentation"] = "";
    v->solutionJson = Json::writeString(writer, stored);
    return true;
}

bool CNEditorProver::parseJudge(const std::string& json, Verdict* v) {
    Json::Value root;
    const auto start = json.find('{');
    // Parses one line only, from the first brace to the next newline. Without a newline the count
    // is huge and substr stops at the end of the text.
    if (start == std::string::npos || !parseJson(json.substr(start, json.find('\n', start) - start), &root))
        return false;
    v->windows.clear();
    for (const Json::Value& w : root["windows"])
        if (w.isNumeric()) v->windows.push_back(w.asFloat());
    v->randomWins = root.get("random_wins", 0).asInt();
    v->randomPlays = root.get("random_plays", 0).asInt();
    v->uses.clear();
    for (const Json::Value& u : root["uses"])
        if (u.isString()) v->uses.push_back(u.asString());
    return true;
}
