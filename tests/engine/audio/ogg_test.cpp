/*
 * Encodes generated tones to Ogg Vorbis in memory, so no sound files are needed, and feeds the
 * bytes to decodeAudio. One test compares the decoded clip with the input in format, length and
 * signal; the other cuts and alters the stream and checks that a clip and an error never come
 * together. The encoder has to run in a fixed order: header packets, blocks of samples, end mark,
 * final flush.
 */
#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <cmath>

#include "engine/audio/audio_clip.h"

namespace ov {
namespace {

// Encodes interleaved float samples as an Ogg Vorbis stream in memory.
std::string encodeVorbis(const std::vector<float>& samples, int channels, int rate) {
  std::string out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  // A refused setup gives an empty string, which the tests check for before they decode.
  if (vorbis_encode_init_vbr(&vi, channels, rate, 0.5f) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 7);
  ogg_page page;
  // A page points into memory owned by the stream state, so its bytes are copied out before the
  // next page is asked for.
  auto append = [&] {
    out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
  };

  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  // The three headers must come first and in this order. Flushing after them ends the page, so
  // that audio data begins on a fresh one, as Vorbis requires.
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  while (ogg_stream_flush(&os, &page)) append();

  // Moves finished blocks from the analyser through the bitrate stage into Ogg pages. It runs
  // after each write, and a block may yield no page yet.
  auto drain = [&] {
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page)) append();
      }
    }
  };
  const size_t frames = samples.size() / size_t(channels);
  for (size_t done = 0; done < frames;) {
    const size_t n = std::min<size_t>(1024, frames - done);
    // The encoder wants one array per channel, so the interleaved input is split here.
    float** buffer = vorbis_analysis_buffer(&vd, int(n));
    for (size_t i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(done + i) * channels + c];
    vorbis_analysis_wrote(&vd, int(n));
    drain();
    done += n;
  }
  // Writing 0 samples marks the end of the stream. The encoder then releases its last blocks, and
  // the final page can carry the exact length.
  vorbis_analysis_wrote(&vd, 0);
  drain();
  while (ogg_stream_flush(&os, &page)) append();

  // The block and analyser state refer to vi, so vi is cleared last.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

// A tone on each channel (a different pitch per channel), amplitude 0.5.
std::vector<float> tone(int channels, int rate, size_t frames) {
  // Channel 0 gets 440 Hz and channel 1 gets 880 Hz, so swapped channels would show up as noise in
  // the comparison.
  std::vector<float> s(frames * size_t(channels));
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      s[i * channels + c] = 0.5f * std::sin(2 * 3.14159265f * (440.0f * (c + 1)) * i / rate);
  return s;
}

struct OggCase {
  int channels;
  int rate;
  size_t frames;
};

TEST(OggVorbis, DecodesToTheEncodedLengthAndSignal) {
  for (OggCase c : {OggCase{1, 22050, 11025}, OggCase{2, 44100, 30000}}) {
    SCOPED_TRACE(c.channels);
    const auto input = tone(c.channels, c.rate, c.frames);
    const std::string bytes = encodeVorbis(input, c.channels, c.rate);
    ASSERT_FALSE(bytes.empty());
    std::string err;
    auto clip = decodeAudio(bytes, "tone", err);
    ASSERT_TRUE(clip) << err;
    EXPECT_EQ(clip->name(), "tone");
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->sampleRate(), c.rate);
    EXPECT_EQ(clip->frames(), c.frames);
    // Lossy, but close: the error's power is far below the signal's.
    double signal = 0, noise = 0;
    // A wrong length is reported above without stopping the test, so the loop is bounded by the
    // shorter of the two.
    const size_t n = std::min(input.size(), clip->samples().size());
    for (size_t i = 0; i < n; ++i) {
      const double want = input[i] * 32767.0, got = clip->samples()[i];
      signal += want * want;
      noise += (want - got) * (want - got);
    }
    // 20 dB is a power ratio of 100.
    EXPECT_LT(noise, signal / 100) << "signal-to-noise under 20 dB";
  }
}

TEST(OggVorbis, DamagedStreamsAreRefusedOrDecodedButNeverCrash) {
  const std::string good = encodeVorbis(tone(1, 22050, 4000), 1, 22050);
  ASSERT_FALSE(good.empty());
  std::string err;
  // 40 bytes end inside the first page, before the first header is complete.
  EXPECT_FALSE(decodeAudio(good.substr(0, 40), "x", err));
  EXPECT_FALSE(err.empty());
  EXPECT_FALSE(decodeAudio("OggS" + std::string(200, '\x01'), "x", err));
  EXPECT_FALSE(err.empty());

  // Cuts and flipped bytes everywhere: each either decodes or gives a reason.
  for (size_t at = 0; at < good.size(); at += 97) {
    for (bool cut : {true, false}) {
      std::string bad = cut ? good.substr(0, at) : good;
      // XOR with a nonzero value is sure to change the byte.
      if (!cut) bad[at] = char(bad[at] ^ 0x5A);
      bad.shrink_to_fit();
      err.clear();
      auto clip = decodeAudio(bad, "x", err);
      // Exactly one of the two must be set: a clip with no error, or an error with no clip.
      EXPECT_EQ(clip != nullptr, err.empty()) << at;
      if (clip) {
        EXPECT_LE(clip->frames(), 4000u);
      }
    }
  }
}

}  // namespace
}  // namespace ov
