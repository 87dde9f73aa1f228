// The Ogg Vorbis decoder on the game's generated sound files (logg, Allegro's own Ogg add-on,
// reads them too) and on damaged ones, which it refuses with a reason.
#include <gtest/gtest.h>

#include <logg.h>

#include <string>
#include <vector>

#include "allegro_none.h"
#include "sound/game_sounds.h"
#include "sound/ogg_decoder.h"
#include "support/temp_dir.h"

namespace {

// Every test reads whole files into a byte string, the form that decode_ogg_vorbis takes.
std::string read(const std::string& path) { return qvtest::TempDir::read(path); }

// Each generated file decodes as mono at 44,100 Hz with the listed frame count, and logg loads the
// same length, rate and samples.
TEST(OggDecoder, DecodesEveryGeneratedFileAsLoggDoes) {
    ASSERT_TRUE(qvtest::install_allegro_without_display());
    struct File {
        const char* path;
        std::size_t frames;  // 44,100 a second
    };
    // At 44,100 frames a second these are 60 ms, 120 ms, 300 ms, 4 s and 24 s. lengthMs rounds
    // down, for example 2646 * 1000 / 44100 = 60.
    for (const File& f : {File{qvsound::kButtonFocusSound, 2646}, File{qvsound::kButtonPressSound, 5292},
                          File{qvsound::kArmyStepSound, 13230}, File{qvsound::kBattleSound, 176400},
                          File{qvsound::kMainTheme, 1058400}}) {
        SCOPED_TRACE(f.path);
        qvsound::DecodedSound sound;
        std::string error;
        ASSERT_TRUE(qvsound::decode_ogg_vorbis(read(f.path), sound, error)) << error;
        EXPECT_EQ(sound.channels, 1);
        EXPECT_EQ(sound.rate, 44100);
        EXPECT_EQ(sound.frames(), f.frames);
        EXPECT_EQ(sound.lengthMs(), static_cast<std::int64_t>(f.frames * 1000 / 44100));

        SAMPLE* sample = logg_load(f.path);
        ASSERT_NE(sample, nullptr);
        EXPECT_EQ(sample->len, f.frames);
        EXPECT_EQ(sample->freq, 44100);
        EXPECT_EQ(sample->stereo, 0);
        // The same samples (logg's are unsigned).
        const auto* data = static_cast<const unsigned short*>(sample->data);
        int differ = 0;
        for (std::size_t i = 0; i < f.frames; ++i)
            differ += (data[i] ^ 0x8000u) != static_cast<unsigned short>(sound.samples[i]);
        EXPECT_EQ(differ, 0);
        destroy_sample(sample);
    }
}

// In stereo a frame holds one sample per channel, so 2205 frames make 4410 samples, and 2205
// frames at 22050 Hz last 100 ms.
TEST(OggDecoder, DecodesStereo) {
    qvsound::DecodedSound sound;
    std::string error;
    ASSERT_TRUE(qvsound::decode_ogg_vorbis(read(std::string(QV_TEST_DATA_DIR) + "/stereo.ogg"),
                                           sound, error))
        << error;
    EXPECT_EQ(sound.channels, 2);
    EXPECT_EQ(sound.rate, 22050);
    EXPECT_EQ(sound.frames(), 2205u);
    EXPECT_EQ(sound.samples.size(), 4410u);
    EXPECT_EQ(sound.lengthMs(), 100);
}

TEST(OggDecoder, RefusesDamagedStreamsWithAReason) {
    // The battle's loop has several pages of sound after its headers.
    const std::string step = read(qvsound::kBattleSound);
    // The last "OggS" capture pattern starts the file's final page, which the cases below drop or
    // damage.
    const std::string last_page = step.substr(step.rfind("OggS"));
    ASSERT_LT(last_page.size(), step.size() / 4);
    std::string bad_crc = step;
    bad_crc[bad_crc.size() - 10] ^= 0x55;  // the last page no longer matches its checksum
    struct Case {
        const char* name;
        std::string bytes;
        std::string reason;
    };
    // A damaged tail, even one byte short, is reported as cut short. Bytes that never form the
    // Vorbis headers are reported as not a stream.
    const std::vector<Case> cases = {
        {"empty", "", "the file is empty"},
        {"text", "not a sound at all", "not an Ogg Vorbis stream"},
        {"headers only", step.substr(0, 200), "not an Ogg Vorbis stream"},
        {"cut in half", step.substr(0, step.size() / 2), "cut short"},
        {"cut before its last page", step.substr(0, step.size() - last_page.size()), "cut short"},
        {"one byte short", step.substr(0, step.size() - 1), "cut short"},
        {"a damaged last page", bad_crc, "cut short"},
        // logg's own loader writes past its buffer on such a file.
        {"three channels", read(std::string(QV_TEST_DATA_DIR) + "/three_channels.ogg"),
         "the stream has 3 channels (1 or 2 are played)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qvsound::DecodedSound sound;
        // Preset to 9 so the check below shows that a refused decode resets channels to 0 and
        // leaves no samples.
        sound.channels = 9;
        std::string error;
        EXPECT_FALSE(qvsound::decode_ogg_vorbis(c.bytes, sound, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(sound.channels, 0);
        EXPECT_TRUE(sound.samples.empty());
    }
}

// The optional last argument is a limit in frames. 44100 allows 1 s, which is below the battle's
// 176400 frames. The limit of 176400 itself passes, so a sound exactly at the limit is accepted.
TEST(OggDecoder, KeepsWithinTheLengthLimit) {
    const std::string battle = read(qvsound::kBattleSound);
    qvsound::DecodedSound sound;
    std::string error;
    EXPECT_FALSE(qvsound::decode_ogg_vorbis(battle, sound, error, 44100));
    EXPECT_EQ(error, "the sound is longer than the limit of 1 s");
    EXPECT_TRUE(sound.samples.empty());
    EXPECT_TRUE(qvsound::decode_ogg_vorbis(battle, sound, error, 176400));
}

// read_sound_file copies the file's bytes unchanged and reports a file that cannot be opened.
TEST(OggDecoder, ReadsFilesUpToTheLimit) {
    qvtest::TempDir dir;
    std::string bytes;
    std::string error;
    EXPECT_TRUE(qvsound::read_sound_file(dir.write("a.ogg", "abc"), bytes, error));
    EXPECT_EQ(bytes, "abc");
    EXPECT_FALSE(qvsound::read_sound_file(dir.file("missing.ogg"), bytes, error));
    EXPECT_EQ(error, "cannot open the file");
}

}  // namespace
