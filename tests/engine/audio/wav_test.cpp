/*
 * Builds WAV files byte by byte and checks that they decode to 16-bit samples or are refused with
 * a reason. Small helpers nest like the format does: le16 and le32 make fields, fmt and chunk make
 * chunks, and riff wraps them. The tests then go through loadAudioClip for files on disk,
 * decodeAudio for bytes in memory, or buildScene for clips named by a scene. The fixture gives
 * each test its own directory and removes it afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/register.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"

namespace ov {
namespace {

namespace fs = std::filesystem;

// Low byte first whatever the host's byte order: 0x1234 becomes 34 12.
std::string le16(uint16_t v) {
  return {char(v & 0xFF), char(v >> 8)};
}
std::string le32(uint32_t v) {
  return le16(uint16_t(v & 0xFFFF)) + le16(uint16_t(v >> 16));
}
// The size field leaves out the pad byte: a 3-byte body is stored with size 3 and takes up 4
// bytes.
std::string chunk(const std::string& id, const std::string& body) {
  return id + le32(uint32_t(body.size())) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}
std::string fmt(int code, int channels, int rate, int bits) {
  // Bytes per frame: stereo at 16 bits gives 2 * 16 / 8 = 4. The division drops fractions, so mono
  // at 12 bits gives 1 and at 4 bits gives 0.
  const int align = channels * bits / 8;
  return chunk("fmt ", le16(uint16_t(code)) + le16(uint16_t(channels)) + le32(uint32_t(rate)) +
                           le32(uint32_t(rate * align)) + le16(uint16_t(align)) +
                           le16(uint16_t(bits)));
}
std::string riff(const std::string& chunks) {
  // The RIFF size counts the 4 bytes of "WAVE" but not the 8 bytes before them.
  return "RIFF" + le32(uint32_t(chunks.size() + 4)) + "WAVE" + chunks;
}
std::string pcm16(std::initializer_list<int16_t> samples) {
  std::string s;
  // The cast keeps the two's complement bits: -2 is written as FE FF.
  for (int16_t v : samples) s += le16(uint16_t(v));
  return s;
}
std::string float32(std::initializer_list<float> samples) {
  std::string s;
  for (float v : samples) {
    uint32_t u;
    // memcpy takes over the bit pattern unchanged, NaN included, without breaking aliasing rules.
    std::memcpy(&u, &v, 4);
    s += le32(u);
  }
  return s;
}
std::string float64(double v) {
  uint64_t u;
  std::memcpy(&u, &v, 8);
  return le32(uint32_t(u)) + le32(uint32_t(u >> 32));
}
// WAVE_FORMAT_EXTENSIBLE with the plain format `code` as its sub-format.
std::string fmtExtensible(int code, int channels, int rate, int bits) {
  const int align = channels * bits / 8;
  // The explicit length is needed because the text holds zero bytes, which would otherwise end it
  // at once. With the 2 bytes of the format code it makes up the 16-byte sub-format id.
  const std::string guidTail("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  // 22 is the size of what follows it: 2 bytes of valid bits, 4 of channel mask and 16 of
  // sub-format id.
  return chunk("fmt ", le16(0xFFFE) + le16(uint16_t(channels)) + le32(uint32_t(rate)) +
                           le32(uint32_t(rate * align)) + le16(uint16_t(align)) +
                           le16(uint16_t(bits)) + le16(22) + le16(uint16_t(bits)) + le32(3) +
                           le16(uint16_t(code)) + guidTail);
}

class WavFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep runs that go on at the same time out of each other's
    // files.
    dir = fs::temp_directory_path() /
          ("ov_wav_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "sounds");
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string write(const std::string& rel, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the path is used. It does not create directories, hence "sounds" in SetUp.
    std::ofstream(dir / rel, std::ios::binary) << bytes;
    return (dir / rel).string();
  }
  fs::path dir;
};

// A file's bytes and the interleaved samples expected from them.
struct GoodWav {
  const char* label;
  std::string bytes;
  int channels;
  std::vector<int16_t> samples;
};

TEST_F(WavFiles, EverySampleFormatDecodesTo16Bits) {
  const std::string extraChunk = chunk("LIST", "odd");  // odd size: followed by a pad byte
  // 8-bit samples are unsigned around 0x80: 0xFF gives 127 * 256 = 32512 and 0xC0 gives 64 * 256 =
  // 16384. Wider integers keep their top 16 bits, so 0x123456 becomes 0x1234. Floats are scaled by
  // 32767, rounded and clamped: 0.5 gives 16383.5, so 16384; 2.0 gives 32767; NaN gives 0. In the
  // last case two bytes are only half of a 4-byte stereo frame and are dropped.
  const GoodWav cases[] = {
      {"pcm16_mono",
       riff(fmt(1, 1, 8000, 16) + chunk("data", pcm16({0, 1000, -1000, 32767, -32768}))),
       1,
       {0, 1000, -1000, 32767, -32768}},
      {"pcm16_stereo",
       riff(fmt(1, 2, 8000, 16) + chunk("data", pcm16({1, -2, 3, -4}))),
       2,
       {1, -2, 3, -4}},
      {"pcm8",
       riff(fmt(1, 1, 8000, 8) + chunk("data", std::string("\x80\xFF\x00\xC0", 4))),
       1,
       {0, 32512, -32768, 16384}},
      {"pcm24",
       riff(fmt(1, 1, 8000, 24) + chunk("data", std::string("\x56\x34\x12\xFF\xFF\xFF", 6))),
       1,
       {0x1234, -1}},
      {"pcm32",
       riff(fmt(1, 2, 8000, 32) + chunk("data", le32(0x12345678) + le32(0x80000000))),
       2,
       {0x1234, -32768}},
      {"float32",
       riff(fmt(3, 1, 8000, 32) + chunk("data", float32({0.5f, -1.0f, 2.0f, NAN}))),
       1,
       {16384, -32767, 32767, 0}},
      {"float64", riff(fmt(3, 1, 8000, 64) + chunk("data", float64(0.25))), 1, {8192}},
      {"extensible_pcm16",
       riff(fmtExtensible(1, 2, 8000, 16) + chunk("data", pcm16({7, 8}))),
       2,
       {7, 8}},
      {"chunks_around_fmt_and_partial_frame",
       riff(extraChunk + fmt(1, 2, 8000, 16) + extraChunk +
            chunk("data", pcm16({5, 6}) + std::string("\x01\x02", 2)) + extraChunk),
       2,
       {5, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::string err;
    // The label is also the file name, and the clip is named after it without folder or extension.
    auto clip = loadAudioClip(write(std::string("sounds/") + c.label + ".wav", c.bytes), err);
    ASSERT_TRUE(clip) << err;
    EXPECT_EQ(clip->name(), c.label);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->sampleRate(), 8000);
    EXPECT_EQ(clip->samples(), c.samples);
    EXPECT_EQ(clip->frames(), c.samples.size() / c.channels);
    EXPECT_FLOAT_EQ(clip->length(), float(clip->frames()) / 8000);
  }
}

// A file that must be refused, with the words its error must contain.
struct BadWav {
  const char* label;
  std::string bytes;
  const char* reason;  // part of the error
};

TEST_F(WavFiles, MalformedFilesAreRefusedWithAReason) {
  const std::string good = riff(fmt(1, 1, 8000, 16) + chunk("data", pcm16({1, 2, 3, 4})));
  std::string riffTooSmall = good;
  // Bytes 4 to 7 hold the RIFF size; 2 is less than the 4 bytes that "WAVE" alone takes.
  riffTooSmall.replace(4, 4, le32(2));
  // The good file is 52 bytes long: losing 3 cuts into the samples, while stopping at 30 cuts into
  // the fmt body, which runs from byte 20 to 35. In bad_block_align, two 16-bit channels need 4
  // bytes a frame, not 3.
  const BadWav cases[] = {
      {"truncated", good.substr(0, good.size() - 3), "truncated"},
      {"truncated_in_header", good.substr(0, 30), "truncated"},
      {"wrong_magic", "RIFX" + good.substr(4), "not a WAV"},
      {"wrong_form", good.substr(0, 8) + "AVI " + good.substr(12), "not a RIFF WAVE"},
      {"too_short", "RIFF", "not a RIFF WAVE"},
      {"riff_size_too_small", riffTooSmall, "RIFF size"},
      {"no_fmt", riff(chunk("data", pcm16({1, 2}))), "no fmt"},
      {"no_data", riff(fmt(1, 1, 8000, 16)), "no data"},
      {"empty_data", riff(fmt(1, 1, 8000, 16) + chunk("data", "")), "no sample frames"},
      {"adpcm", riff(fmt(2, 1, 8000, 4) + chunk("data", "xx")), "unsupported sample format"},
      {"pcm12", riff(fmt(1, 1, 8000, 12) + chunk("data", "xx")), "unsupported sample format"},
      {"float16", riff(fmt(3, 1, 8000, 16) + chunk("data", "xx")), "unsupported sample format"},
      {"three_channels", riff(fmt(1, 3, 8000, 16) + chunk("data", pcm16({1, 2, 3}))), "3 channels"},
      {"zero_rate", riff(fmt(1, 1, 0, 16) + chunk("data", pcm16({1}))), "sample rate 0"},
      {"short_fmt", riff(chunk("fmt ", le16(1) + le16(1)) + chunk("data", pcm16({1}))),
       "too short"},
      {"bad_block_align",
       riff(chunk("fmt ", le16(1) + le16(2) + le32(8000) + le32(32000) + le16(3) + le16(16)) +
            chunk("data", pcm16({1, 2}))),
       "block align 3"},
      {"unknown_extensible_guid",
       riff(chunk("fmt ", le16(0xFFFE) + le16(1) + le32(8000) + le32(16000) + le16(2) + le16(16) +
                              std::string(24, 'x')) +
            chunk("data", pcm16({1}))),
       "sub-format"},
      {"text", "hello, this is not a sound", "not a WAV or Ogg Vorbis"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::string err;
    const std::string file = write(std::string("sounds/") + c.label + ".wav", c.bytes);
    EXPECT_FALSE(loadAudioClip(file, err));
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    EXPECT_NE(err.find(file), std::string::npos) << "the error names the file: " << err;
  }
}

TEST_F(WavFiles, EveryPrefixOfAFileIsDecodedOrRefusedWithoutReadingPastIt) {
  // The odd LIST chunk, the long fmt and the float samples let the cuts fall in a pad byte, the
  // extension and the middle of a sample.
  const std::string good = riff(chunk("LIST", "abc") + fmtExtensible(3, 2, 44100, 32) +
                                chunk("data", float32({0.1f, 0.2f, 0.3f, 0.4f})));
  // Runs from the empty string up to and including the whole file.
  for (size_t n = 0; n <= good.size(); ++n) {
    std::string prefix = good.substr(0, n);
    prefix.shrink_to_fit();  // so that the sanitizer sees a read past the end
    std::string err;
    auto clip = decodeAudio(prefix, "p", err);
    EXPECT_EQ(clip != nullptr, err.empty()) << n;
  }
  std::string err;
  EXPECT_FALSE(loadAudioClip((dir / "missing.wav").string(), err));
  EXPECT_NE(err.find("cannot read"), std::string::npos) << err;
}

TEST_F(WavFiles, SceneFieldsNameClipsByPathAndReportBadOnes) {
  World w;
  w.device().setEcho(false);
  registerAudio(w);
  // Clip paths in scenes are relative to the asset roots, so "sounds/beep.wav" is found below this
  // test's directory.
  w.assets().setRoots({dir});
  // 500 bytes are 250 mono 16-bit frames, which last 0.25 s at 1000 per second.
  write("sounds/beep.wav", riff(fmt(1, 1, 1000, 16) + chunk("data", std::string(500, '\0'))));
  write("sounds/broken.wav", "RIFF....WAVE");

  Json doc = Json::parse(R"({"objects": [
      {"name": "a", "components": [{"type": "AudioSource", "clip": "sounds/beep.wav"}]}]})");
  SceneBuild b = buildScene(w, doc, "a.json");
  ASSERT_TRUE(b.ok()) << b.errors[0];
  w.adopt(b.roots[0]);
  auto& clip = w.find("a")->getComponent<AudioSource>()->clip();
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "beep");
  EXPECT_FLOAT_EQ(clip->length(), 0.25f);

  // One file is malformed and the other does not exist. Either way the build reports a single
  // error that leads to the field in the scene.
  for (const char* path : {"sounds/broken.wav", "sounds/none.wav"}) {
    Json bad =
        Json::parse(R"({"objects": [{"name": "b", "components": [{"type": "AudioSource"}]}]})");
    bad["objects"][0]["components"][0]["clip"] = path;
    SceneBuild r = buildScene(w, bad, "b.json");
    ASSERT_EQ(r.errors.size(), 1u) << path;
    EXPECT_NE(r.errors[0].find("b.json: objects[0].components[0].clip"), std::string::npos)
        << r.errors[0];
  }
}

}  // namespace
}  // namespace ov
