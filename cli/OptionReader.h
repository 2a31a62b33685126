// Reads a command line an option at a time, for every program of the game (the game, the level
// runner, the server): "--name value", "--name=value", flags and "--help". What an option means
// and which values it takes is the program's; how a malformed line is told is the same everywhere,
// one line naming the option:
//   unknown option '--frobnicate' (see --help)
//   option '--stage' needs a value
//   option '--headless' takes no value
//   option '--stage' must be 1..4 (got '9')
#pragma once

#include <string>
#include <vector>

namespace cli {

class OptionReader {
public:
    // `args` without the program's name (and without a command word such as "run").
    explicit OptionReader(std::vector<std::string> args);
    // Any word of `args` asks for the usage, wherever it stands: a program whose commands read
    // their own options answers before any of them looks at the rest.
    static bool asksForHelp(const std::vector<std::string>& args);

    // Moves to the next word; false at the end or once an error is set.
    bool next();
    // The word's name: "--stage" for "--stage" and "--stage=2"; a word that is no option is its
    // own name, so that it is refused as unknown.
    const std::string& name() const { return name_; }
    bool isHelp() const { return name_ == "--help" || name_ == "-h"; }

    // The value of the option read: the text after '=' or the next word. False, with the error
    // set, when there is none.
    bool value(std::string* out);
    // Like value() but the next word is taken only when it is no option; false when none is given
    // (an empty text after '=' is an error).
    bool optionalValue(std::string* out);
    // The option read takes no value: false, with the error set, when one follows '='.
    bool flag();

    // Set the error for the option read and return false.
    bool unknown();
    bool invalid(const std::string& why, const std::string& value);
    // A rule of the whole line ("--level FILE is required"), not of one option.
    bool fail(const std::string& message);

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

private:
    std::vector<std::string> args_;
    std::size_t at_ = 0;
    std::string name_;
    std::string inlineValue_;
    bool hasInline_ = false;
    std::string error_;
};

}  // namespace cli
