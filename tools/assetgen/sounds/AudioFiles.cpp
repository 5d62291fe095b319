/*
 * Turns float samples into complete file images in memory. The WAV path writes a fixed 44-byte
 * header and then the samples. The Vorbis path feeds libvorbis in chunks, and drainEncoder passes
 * the finished packets to libogg, whose pages are appended to the output. Headers must come first
 * and the end-of-stream mark last.
 */
#include "sounds/AudioFiles.h"

#include "common/Files.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

std::vector<uint8_t> encodeWav16(const Signal& mono) {
    const uint32_t dataBytes = uint32_t(mono.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out the first 8 bytes of the header: 100 samples give 200 data bytes,
    // 236 here and a file of 244.
    putU32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putU32(out, 16);              // format chunk size
    putU16(out, 1);               // PCM
    putU16(out, 1);               // channels
    putU32(out, kSampleRate);     // frames per second
    putU32(out, kSampleRate * 2); // bytes per second
    putU16(out, 2);               // bytes per frame
    putU16(out, 16);              // bits per sample
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    putU32(out, dataBytes);
    // Clamping first keeps loud samples from overflowing 16 bits; -1 becomes -32767.
    for (float v : mono)
        putI16(out, int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)));
    return out;
}

namespace {

// Copies at once, since the page points into the stream's own buffers, which later libogg calls
// reuse.
void appendPage(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Moves every finished packet from the encoder into the stream and every full page into out.
void drainEncoder(vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream,
                  std::vector<uint8_t>& out) {
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        // No packet is taken here because the bitrate manager hands them out below.
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            // Gives a page once enough data has gathered; the rest waits in the stream.
            while (ogg_stream_pageout(&stream, &page))
                appendPage(out, page);
        }
    }
}

} // namespace

std::vector<uint8_t> encodeOggVorbis(const StereoSignal& music, float quality, int serial,
                                     const char* title) {
    if (music.left.size() != music.right.size()) fail("music sides differ in length");
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 2, kSampleRate, quality) != 0)
        fail("libvorbisenc refused the music settings");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", title);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    std::vector<uint8_t> out;
    ogg_packet header, commentPacket, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    // Flushing forces out the headers so that audio begins on a new page, as Ogg Vorbis requires.
    while (ogg_stream_flush(&stream, &page))
        appendPage(out, page);

    const size_t chunk = 4096;
    // n is at least 1 here, which matters because a count of 0 means end of stream: 10000 frames
    // go as 4096, 4096 and 1808.
    for (size_t at = 0; at < music.left.size(); at += chunk) {
        const size_t n = std::min(chunk, music.left.size() - at);
        float** buffer = vorbis_analysis_buffer(&dsp, int(n));
        std::copy_n(music.left.begin() + long(at), n, buffer[0]);
        std::copy_n(music.right.begin() + long(at), n, buffer[1]);
        vorbis_analysis_wrote(&dsp, int(n));
        drainEncoder(dsp, block, stream, out);
    }
    vorbis_analysis_wrote(&dsp, 0); // end of stream
    drainEncoder(dsp, block, stream, out);
    // The last page may not be full, and pageout could then hold it back.
    while (ogg_stream_flush(&stream, &page))
        appendPage(out, page);

    // Cleared in reverse order of setup, as the block uses dsp and dsp uses info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}
