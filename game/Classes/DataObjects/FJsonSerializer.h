// Record <-> encrypted cache file (the cache manager's files named by key).
#pragma once

#include <string>

class IJsonSerializable;

class FJsonSerializer {
public:
    // Writes the record's compact JSON, encrypted, under `name`; false when nothing was written.
    static bool serialize(const IJsonSerializable* record, const std::string& name);
    // Reads and decrypts the file of `name` into the record; false when there is no file or it
    // does not hold JSON (the record is then unchanged).
    static bool deserialize(IJsonSerializable* record, const std::string& name);
};
