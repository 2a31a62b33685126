/*
 * Converts float samples to 16-bit integers and builds the whole WAV or MP3 in memory before it is
 * saved in one write. Both writers share toPcm() for the conversion and save() for the file, so
 * level handling and disk errors are the same for the two formats.
 */
#include "AudioFile.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

namespace {
// Clamps before scaling, so a sample that is too loud flattens instead of wrapping to the other
// sign: 1.5 becomes 32767, and -0.5 becomes -16384 after rounding.
std::vector<int16_t> toPcm(const std::vector<float>& samples) {
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::max(-1.0f, std::min(1.0f, samples[i])) * 32767));
    return pcm;
}

// Puts the low byte first whatever the machine's byte order, as RIFF requires: 0x1234 is written
// as 34 12.
void put16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
}

void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

bool save(const std::string& path, const std::string& bytes, std::string* error) {
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // The error code is not looked at here: if the folder is missing, opening the stream fails and
    // the check below reports it.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write that fails only now, as on a full disk, is still seen
    // by the check.
    out.close();
    if (!out) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

struct LameFree {
    void operator()(lame_global_flags* g) const { lame_close(g); }
};
}  // namespace

bool AudioFile::writeWav(const std::string& path, const std::vector<float>& samples, int rate,
                         std::string* error) {
    std::vector<int16_t> pcm = toPcm(samples);
    uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    std::string out;
    out += "RIFF";
    // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for the
    // data chunk's head make 36.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, static_cast<uint32_t>(rate));
    // Bytes per second, followed by bytes per frame and bits per sample: 44100 Hz gives 88200, 2
    // and 16.
    put32(out, static_cast<uint32_t>(rate * 2));
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (int16_t s : pcm) put16(out, static_cast<uint16_t>(s));
    return save(path, out, error);
}

bool AudioFile::writeMp3(const std::string& path, const std::vector<float>& samples, int rate, int kbps,
                         std::string* error) {
    std::unique_ptr<lame_global_flags, LameFree> lame(lame_init());
    if (!lame) {
        if (error) *error = "cannot start the MP3 encoder";
        return false;
    }
    lame_set_num_channels(lame.get(), 1);
    lame_set_mode(lame.get(), MONO);
    lame_set_in_samplerate(lame.get(), rate);
    lame_set_out_samplerate(lame.get(), rate);
    lame_set_brate(lame.get(), kbps);
    lame_set_VBR(lame.get(), vbr_off);
    lame_set_quality(lame.get(), 5);
    lame_set_bWriteVbrTag(lame.get(), 0);            // no Xing/Info frame
    lame_set_write_id3tag_automatic(lame.get(), 0);  // no ID3 tag, no dates
    if (lame_init_params(lame.get()) < 0) {
        if (error) *error = "cannot configure the MP3 encoder for " + path;
        return false;
    }
    std::vector<int16_t> pcm = toPcm(samples);
    // LAME asks for 1.25 times the samples plus 7200 bytes in the worst case; the other 16384
    // leave room for the flush, which appends to the same buffer.
    std::vector<unsigned char> buf(pcm.size() * 5 / 4 + 7200 + 16384);
    int n = lame_encode_buffer(lame.get(), pcm.data(), pcm.data(), static_cast<int>(pcm.size()), buf.data(),
                               static_cast<int>(buf.size()));
    if (n < 0) {
        if (error) *error = "MP3 encoding failed for " + path;
        return false;
    }
    // The encoder holds back its last samples; without the flush the end of the sound would be
    // lost.
    int m = lame_encode_flush(lame.get(), buf.data() + n, static_cast<int>(buf.size()) - n);
    if (m < 0) {
        if (error) *error = "MP3 encoding failed for " + path;
        return false;
    }
    return save(path, std::string(reinterpret_cast<char*>(buf.data()), static_cast<size_t>(n + m)), error);
}
