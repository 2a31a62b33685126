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
    const Case cases[] = {
        {{"--port", "0"}, "--db FILE or --db postgresql://... is required"},
        {{"--db", "x.db"}, "--port P is required"},
        {{"--db", "x.db", "--port", "65536"}, "--port must be a number from 0 to 65535"},
        {{"--db", "x.db", "--port", "-1"}, "--port must be a number from 0 to 65535"},
        {{"--db", "x.db", "--port", "80a"}, "--port must be a number from 0 to 65535"},
        {{"--db"}, "--db needs a value"},
        {{"--db", "x.db", "--port", "1", "--verbose"}, "unknown option --verbose"},
        {{"--db", "x.db", "--port", "1", "--threads", "0"}, "--threads must be a number from 1 to 1024"},
        {{"--db", "x.db", "--port", "1", "--threads", "1025"}, "--threads must be a number from 1 to 1024"},
        {{"--db", "x.db", "--port", "1", "--threads", "four"}, "--threads must be a number from 1 to 1024"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ServerOptions::parse(c.arguments, error));
        EXPECT_EQ(error, c.error);
    }
}
