/*
 * Builds an XML property list as text in memory, one element at a time, then wraps it in the
 * header and footer and writes it out. Calls append at the current depth, so their order is the
 * order in the file, and each beginDict needs its endDict before finish or save.
 */
#include "PlistWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

void PlistWriter::keyLine(const std::string& key) {
    // An empty key writes no key line, as the root dictionary needs.
    if (key.empty()) return;
    body_ += std::string(depth_, '\t') + "<key>" + escape(key) + "</key>\n";
}

void PlistWriter::beginDict(const std::string& key) {
    keyLine(key);
    body_ += std::string(depth_, '\t') + "<dict>\n";
    ++depth_;
}

void PlistWriter::endDict() {
    // Depth drops first so the closing tag lines up with its opening one. With no dictionary open,
    // depth_ would go negative, which is no valid indent length.
    --depth_;
    body_ += std::string(depth_, '\t') + "</dict>\n";
}

void PlistWriter::string(const std::string& key, const std::string& value) {
    keyLine(key);
    body_ += std::string(depth_, '\t') + "<string>" + escape(value) + "</string>\n";
}

void PlistWriter::integer(const std::string& key, long value) {
    keyLine(key);
    body_ += std::string(depth_, '\t') + "<integer>" + std::to_string(value) + "</integer>\n";
}

void PlistWriter::real(const std::string& key, double value) {
    keyLine(key);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", value);
    body_ += std::string(depth_, '\t') + "<real>" + buf + "</real>\n";
}

void PlistWriter::boolean(const std::string& key, bool value) {
    keyLine(key);
    body_ += std::string(depth_, '\t') + (value ? "<true/>\n" : "<false/>\n");
}

std::string PlistWriter::finish() const {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           body_ + "</plist>\n";
}

bool PlistWriter::save(const std::string& path, std::string* error) const {
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << finish();
    out.close();
    // Checked after close, so a failed open, write or final flush all end here; a directory that
    // could not be made shows up as a failed open.
    if (!out) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

std::string PlistWriter::escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}
