// A throw-away PostgreSQL cluster for a test program (scripts/postgres-cluster), started at its
// first use and stopped when the program ends, so one program pays for one start.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "PostgresConnection.h"

class PostgresCluster {
public:
    // The cluster of this program, started on first call; an empty address when it cannot start.
    static PostgresCluster& shared() {
        static PostgresCluster cluster;
        return cluster;
    }

    // postgresql://vexmoor@127.0.0.1:PORT/vexmoor
    const std::string& address() const { return address_; }
    const std::string& folder() const { return folder_; }

    // The address of a new, empty database of the cluster.
    std::string freshDatabase() {
        std::string name = "test_" + std::to_string(++databases_);
        gameserver::PostgresConnection admin(address_);
        admin.exec(("CREATE DATABASE " + name).c_str());  // a name of our own making, never input
        return address_.substr(0, address_.rfind('/') + 1) + name;
    }

    // Runs scripts/postgres-cluster COMMAND on this cluster (restart, stop, start).
    bool control(const std::string& command) {
        std::string line = script() + " " + command + " '" + folder_ + "' >/dev/null";
        return std::system(line.c_str()) == 0;
    }

    ~PostgresCluster() {
        if (!address_.empty()) control("stop");
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    PostgresCluster() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vexmoor-pg-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        folder_ = pattern;
        std::string line = script() + " start '" + folder_ + "'";
        FILE* out = popen(line.c_str(), "r");
        if (out == nullptr) return;
        char buffer[256] = {};
        if (fgets(buffer, sizeof buffer, out) != nullptr) address_ = buffer;
        if (pclose(out) != 0) address_.clear();
        while (!address_.empty() && (address_.back() == '\n' || address_.back() == '\r')) address_.pop_back();
    }

    static std::string script() { return std::string(VEXMOOR_SOURCE_DIR) + "/scripts/postgres-cluster"; }

    std::string folder_;
    std::string address_;
    int databases_ = 0;
};
