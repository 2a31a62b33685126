/*
 * Checks how the server's command line becomes a ServerOptions, or an empty optional with the
 * reason in the error string. The database and the port are required, the rest have defaults, and
 * options may come in any order.
 */
#include <gtest/gtest.h>

#include "ServerOptions.h"

using gameserver::ServerOptions;

TEST(ServerOptions, ReadsTheCommandLine) {
    std::string error;
    std::optional<ServerOptions> options = ServerOptions::parse(
        {"--db", "game.db", "--port", "0", "--host", "0.0.0.0", "--config", "c.json"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->databasePath, "game.db");
    EXPECT_EQ(options->port, 0);
    EXPECT_EQ(options->host, "0.0.0.0");
    EXPECT_EQ(options->configPath, "c.json");
    // 0 stands for "not given". It cannot be confused with a choice, since the parser refuses
    // --threads 0.
    EXPECT_EQ(options->threads, 0u);

    options = ServerOptions::parse({"--db", "x.db", "--port", "1", "--threads", "6"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->threads, 6u);

    options = ServerOptions::parse({"--port", "8765", "--db", "x.db"}, error);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->host, "127.0.0.1");
    EXPECT_EQ(options->configPath, "");
}

TEST(ServerOptions, RefusesBadCommandLines) {
    struct Case {
        std::vector<std::string> arguments;
        const char* error;
    };
    // The numeric rows sit just outside the limits, 65536 and -1 for the port, 0 and 1025 for the
    // threads, or are not whole numbers: 80a must not be read as 80.
    const Case cases[] = {
        {{"--port", "0"}, "--db FILE or --db postgresql://... is required"},
        {{"--db", "x.db"}, "--port P is required"},
        {{"--db", "x.db", "--port", "65536"},
         "option '--port' must be a number from 0 to 65535 (got '65536')"},
        {{"--db", "x.db", "--port", "-1"}, "option '--port' must be a number from 0 to 65535 (got '-1')"},
        {{"--db", "x.db", "--port", "80a"}, "option '--port' must be a number from 0 to 65535 (got '80a')"},
        {{"--db"}, "option '--db' needs a value"},
        {{"--db", ""}, "option '--db' must not be empty (got '')"},
        {{"--db", "x.db", "--port", "1", "--verbose"}, "unknown option '--verbose' (see --help)"},
        {{"--db", "x.db", "--port", "1", "--threads", "0"},
         "option '--threads' must be a number from 1 to 1024 (got '0')"},
        {{"--db", "x.db", "--port", "1", "--threads", "1025"},
         "option '--threads' must be a number from 1 to 1024 (got '1025')"},
        {{"--db", "x.db", "--port", "1", "--threads", "four"},
         "option '--threads' must be a number from 1 to 1024 (got 'four')"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ServerOptions::parse(c.arguments, error));
        // The full text is compared, so rewording a message in the parser means editing its row
        // here.
        EXPECT_EQ(error, c.error);
    }
}
