// Processors of this machine handed out to the processes of a benchmark, as if each ran on a machine
// of its own, and the processor time those processes spend.
#pragma once

#include <dirent.h>
#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

class ProcessorShare {
public:
    // The processors this program may run on, in order.
    static std::vector<int> available() {
        std::vector<int> result;
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return result;
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &allowed)) result.push_back(cpu);
        }
        return result;
    }

    // "3,4,5": the form taskset takes.
    static std::string list(const std::vector<int>& cpus) {
        std::string text;
        for (int cpu : cpus) text += (text.empty() ? "" : ",") + std::to_string(cpu);
        return text;
    }

    // Moves a running process, every thread of it and every process it started (a database's
    // backends) onto the processors given; what they start later inherits them.
    static void pin(pid_t root, const std::vector<int>& cpus) {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int cpu : cpus) CPU_SET(cpu, &set);
        for (pid_t pid : tree(root)) {
            for (pid_t thread : threads(pid)) sched_setaffinity(thread, sizeof set, &set);
        }
    }

    // Processor time (user and system, in seconds) spent so far by the processes and everything
    // they started that still runs.
    static double seconds(const std::vector<pid_t>& roots) {
        double ticks = 0;
        for (pid_t root : roots) {
            for (pid_t pid : tree(root)) {
                for (pid_t thread : threads(pid)) {
                    std::ifstream stat("/proc/" + std::to_string(pid) + "/task/" + std::to_string(thread) +
                                       "/stat");
                    std::string text((std::istreambuf_iterator<char>(stat)),
                                     std::istreambuf_iterator<char>());
                    // The name in parentheses may hold spaces; the fields after it do not.
                    size_t close = text.rfind(')');
                    if (close == std::string::npos) continue;
                    std::istringstream fields(text.substr(close + 2));
                    std::string field;
                    double user = 0, system = 0;
                    for (int index = 3; fields >> field && index <= 15; ++index) {
                        if (index == 14) user = std::stod(field);
                        if (index == 15) system = std::stod(field);
                    }
                    ticks += user + system;
                }
            }
        }
        return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
    }

private:
    static std::vector<pid_t> numbers(const std::string& folder) {
        std::vector<pid_t> result;
        DIR* dir = opendir(folder.c_str());
        if (dir == nullptr) return result;
        while (dirent* entry = readdir(dir)) {
            char* end = nullptr;
            long number = std::strtol(entry->d_name, &end, 10);
            if (end != entry->d_name && *end == '\0') result.push_back(static_cast<pid_t>(number));
        }
        closedir(dir);
        return result;
    }

    static std::vector<pid_t> threads(pid_t pid) { return numbers("/proc/" + std::to_string(pid) + "/task"); }

    // The process and its descendants.
    static std::vector<pid_t> tree(pid_t root) {
        std::multimap<pid_t, pid_t> children;
        for (pid_t pid : numbers("/proc")) {
            std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
            std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
            size_t close = text.rfind(')');
            if (close == std::string::npos) continue;
            std::istringstream fields(text.substr(close + 2));
            std::string state;
            pid_t parent = 0;
            fields >> state >> parent;
            children.emplace(parent, pid);
        }
        std::vector<pid_t> result = {root};
        for (size_t i = 0; i < result.size(); ++i) {
            auto range = children.equal_range(result[i]);
            for (auto it = range.first; it != range.second; ++it) result.push_back(it->second);
        }
        return result;
    }
};
