/*
 * Turns a block of 16-bit samples into a WAVE file in three stages: check the format, build header
 * and body in memory, then write them out and swap the result into place. The checks come first
 * because the header arithmetic relies on their limits. Failures before the rename leave whatever
 * was already at the path untouched.
 */
#include "content/sound/Wav.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace content::sound {
namespace {

void Put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

// Lowest byte first: 44100 is 0x0000AC44 and goes out as 44 AC 00 00.
void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

} // namespace

void WriteWav(const std::string& path, const engine::Pcm& pcm) {
    if (pcm.channels < 1 || pcm.channels > 8)
        throw std::invalid_argument("WriteWav: " + path + ": unsupported channel count " +
                                    std::to_string(pcm.channels));
    if (pcm.sampleRate < 1 || pcm.sampleRate > 384000)
        throw std::invalid_argument("WriteWav: " + path + ": unsupported sample rate " +
                                    std::to_string(pcm.sampleRate));
    // The channel check above keeps this divisor from being zero. An empty buffer passes and gives
    // a header with no samples.
    if (pcm.samples.size() % static_cast<size_t>(pcm.channels) != 0)
        throw std::invalid_argument("WriteWav: " + path + ": sample count is not a whole number of frames");
    const uint64_t dataBytes = static_cast<uint64_t>(pcm.samples.size()) * 2;
    if (dataBytes > std::numeric_limits<uint32_t>::max() - 36)
        throw std::invalid_argument("WriteWav: " + path + ": too long for a WAVE file");

    std::string header;
    header.reserve(44);
    header += "RIFF";
    // Counts everything after these first eight bytes: the other 36 header bytes plus the samples,
    // hence the 36 in the limit above.
    Put32(header, static_cast<uint32_t>(36 + dataBytes));
    header += "WAVEfmt ";
    Put32(header, 16);
    Put16(header, 1); // integer PCM
    Put16(header, static_cast<uint16_t>(pcm.channels));
    Put32(header, static_cast<uint32_t>(pcm.sampleRate));
    // Fits an int: at most 384000 * 8 * 2 = 6144000.
    Put32(header, static_cast<uint32_t>(pcm.sampleRate * pcm.channels * 2));
    Put16(header, static_cast<uint16_t>(pcm.channels * 2));
    Put16(header, 16);
    header += "data";
    Put32(header, static_cast<uint32_t>(dataBytes));

    std::string body;
    body.reserve(static_cast<size_t>(dataBytes));
    for (int16_t s : pcm.samples)
        Put16(body, static_cast<uint16_t>(s)); // little-endian on any host

    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("WriteWav: cannot create " + temp + ": " + std::strerror(errno));
        out.write(header.data(), static_cast<std::streamsize>(header.size()));
        out.write(body.data(), static_cast<std::streamsize>(body.size()));
        // Closing flushes, so a late write error shows in the check below; the destructor would
        // swallow it.
        out.close();
        if (!out) {
            // Copied before the removal, which may overwrite errno.
            const std::string reason = std::strerror(errno);
            std::remove(temp.c_str());
            throw std::runtime_error("WriteWav: cannot write " + temp + ": " + reason);
        }
    }
    std::error_code ec;
    // The non-throwing overload lets the temporary be removed before the error is reported.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::remove(temp.c_str());
        throw std::runtime_error("WriteWav: cannot replace " + path + ": " + ec.message());
    }
}

} // namespace content::sound
