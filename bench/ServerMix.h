// The game's request mix as a wrk script over a ServerDataset set: 5 % login, 20 % score upload,
// 35 % a friends' ranking, 15 % asked-me list, 15 % gave-me list, 5 % ask, 5 % accept.
#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "ServerDataset.h"

// Writes a Lua script that makes wrk send randomly chosen game requests in the name of the players
// of a ServerDataset. C++ puts the player count, the first login player and the level maxima at
// the top; the fixed Lua below them rebuilds device names, sessions and Facebook ids by hand, so
// those formats must change in both places. script() does not create the cache folder, so
// ServerDataset::prepare() has to run first.
class ServerMix {
public:
    // Writes the script for a set of this many players into the cache folder; returns its path.
    static std::string script(uint32_t players, const std::map<uint32_t, uint32_t>& levelMaxima) {
        std::ostringstream maxima;
        for (uint32_t level = ServerDataset::kFirstLevel;
             level < ServerDataset::kFirstLevel + ServerDataset::kLevels; ++level) {
            // Written in level order with the default ServerDataset uses: only 1002 mapped to 5000
            // gives "1000, 5000, 1000, ...". Lua counts from 1, hence maxima[level + 1].
            auto it = levelMaxima.find(level);
            maxima << (level == ServerDataset::kFirstLevel ? "" : ", ")
                   << (it == levelMaxima.end() ? 1000 : it->second);
        }
        std::string path = ServerDataset::cacheFolder() + "/mix-" + std::to_string(players) + ".lua";
        std::ofstream script(path);
        // With 1000 players loginFrom is 991: logins draw from 991..1000 and the other requests
        // from 1..990, so no login replaces a session in use. Below 100 players the login range
        // would be empty, which math.random rejects.
        script << "local N = " << players
               << "\nlocal loginFrom = " << ServerDataset::firstLoginPlayer(players) << "\nlocal maxima = {"
               << maxima.str() << "}\n"
               << R"lua(
local threads = 0
function setup(thread)
  threads = threads + 1
  thread:set("seed", threads)
end
function init(args)
  math.randomseed(seed * 7919 + os.time())
end
local form = { ["Content-Type"] = "application/x-www-form-urlencoded" }
local function device(uid) return string.format("bench-device-%08d", uid) end
local function facebook(uid) return "1000000" .. string.format("%08d", uid) end
local function friend(uid, offset) return (uid - 1 + offset + N) % N + 1 end
function request()
  local r = math.random(100)
  local uid = math.random(1, loginFrom - 1)
  local common = "lang=en&devicetype=2&userid=" .. uid .. "&sessionid=bench-" .. uid .. "-session&version=1.0"
  local level = math.random(0, 9)
  if r <= 5 then
    local who = device(math.random(loginFrom, N))
    return wrk.format("POST", "/user/login/v1.0", form, "country=US&deviceid=" .. who .. "&mac=" .. who ..
      "&nickname=Phone&lang=en&devicetype=2&userid=0&sessionid=&version=1.0")
  elseif r <= 25 then
    return wrk.format("POST", "/ranking/upload/levelscore/v1.0", form, "lv=" .. (1001 + level) .. "&score=" ..
      math.random(1, maxima[level + 1]) .. ".000000&" .. common)
  elseif r <= 60 then
    return wrk.format("POST", "/ranking/level/friend/v1.0", form, "lv=" .. (1001 + level) .. "&page=0&" .. common)
  elseif r <= 75 then
    return wrk.format("POST", "/friend/asklife/received/v1.0", form, common)
  elseif r <= 90 then
    return wrk.format("POST", "/friend/givelife/list/v1.0", form, common)
  elseif r <= 95 then
    return wrk.format("POST", "/friend/asklife/v1.0", form, "fbuids=[" .. facebook(friend(uid, 1)) .. "," ..
      facebook(friend(uid, -1)) .. "]&" .. common)
  else
    return wrk.format("POST", "/friend/givelife/accept/v1.0", form, "fuids=[" .. friend(uid, 1) .. "]&" .. common)
  end
end
)lua";
        return path;
    }
};
