// The generator itself: the same bytes on every run whatever the number of worker threads, exactly
// the files --list names, and a clear refusal of bad arguments.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Runs the built asset tool as a child process and judges it by its exit status, its captured
// output and the files it leaves. run() starts it with this process's environment, slurp() and
// filesUnder() read back the results, and the fixture gives each test an empty temporary folder.
// Logs are written next to the output folders, not inside them, so they do not count as generated
// files.
extern char** environ;

namespace fs = std::filesystem;

namespace {
const std::string kTool = std::string(VEXMOOR_BINARY_DIR) + "/content/generator/vexmoor-assets";

// Runs the tool without a shell; stdout and stderr go to the given files. Returns the exit status.
int run(const std::vector<std::string>& args, const std::string& out, const std::string& err) {
    // Holds pointers into kTool and args, which both outlive the spawn. The first entry is the
    // program name by convention, and the list must end with a null pointer.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(kTool.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opens the file as descriptor 1 in the child only; the next line does the same for descriptor
    // 2, so the test's own output is untouched.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid;
    int rc = posix_spawn(&pid, kTool.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn() returns its error directly. -1 lies outside the range of exit codes, so a tool
    // that never started or died by a signal matches no expected status.
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Binary mode keeps the bytes as they are for comparison. A file that cannot be opened gives an
// empty string.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::set<std::string> filesUnder(const fs::path& root) {
    // Paths relative to root with forward slashes, so two output folders can be compared with each
    // other and with the lines of --list. Folders themselves are left out.
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) names.insert(fs::relative(e.path(), root).generic_string());
    return names;
}

class Generator : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kTool)) GTEST_SKIP() << "vexmoor-assets is not built at " << kTool;
        // The process id keeps test programs that run at the same time out of each other's folder;
        // leftovers under a reused id are removed next.
        dir_ = fs::temp_directory_path() / ("vexmoor-assets-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};
}  // namespace

TEST_F(Generator, SameBytesWhateverTheThreadCountAndExactlyTheListedFiles) {
    ASSERT_EQ(run({"--jobs", "1", (dir_ / "a").string()}, (dir_ / "out1").string(), (dir_ / "err1").string()),
              0)
        << slurp(dir_ / "err1");
    ASSERT_EQ(run({"--jobs", "4", (dir_ / "b").string()}, (dir_ / "out2").string(), (dir_ / "err2").string()),
              0);
    ASSERT_EQ(run({"--list"}, (dir_ / "list").string(), (dir_ / "err3").string()), 0);

    std::set<std::string> listed;
    std::istringstream lines(slurp(dir_ / "list"));
    for (std::string l; std::getline(lines, l);) listed.insert(l);
    std::set<std::string> written = filesUnder(dir_ / "a");
    // Comparing sets finds both a listed file that was not written and a written file that is not
    // listed.
    EXPECT_EQ(listed, written);
    EXPECT_EQ(filesUnder(dir_ / "b"), written);
    // The name sets are compared first, because slurp() gives the same empty string for a missing
    // file and an empty one.
    for (const auto& name : written) EXPECT_EQ(slurp(dir_ / "a" / name), slurp(dir_ / "b" / name)) << name;
    // Progress goes to stderr.
    EXPECT_NE(slurp(dir_ / "err1").find("assets: "), std::string::npos);
}

TEST_F(Generator, RefusesBadArgumentsWithOneLine) {
    // No folder at all, an unknown option, and one folder too many.
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"--frobnicate"}, {"a", "b"}}) {
        // Status 2 stands for wrong usage; a run that starts properly but cannot write its output
        // ends with 1, as the next test expects.
        EXPECT_EQ(run(args, (dir_ / "out").string(), (dir_ / "err").string()), 2);
        std::string err = slurp(dir_ / "err");
        EXPECT_NE(err.find("usage: vexmoor-assets"), std::string::npos) << err;
    }
}

TEST_F(Generator, ReportsAnOutputFolderItCannotWrite) {
    // A plain file where the folder should be.
    std::ofstream(dir_ / "blocked") << "x";
    EXPECT_EQ(run({(dir_ / "blocked").string()}, (dir_ / "out").string(), (dir_ / "err").string()), 1);
    EXPECT_NE(slurp(dir_ / "err").find("vexmoor-assets: "), std::string::npos) << slurp(dir_ / "err");
}
