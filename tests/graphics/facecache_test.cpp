#include "graphics/text/facecache.h"

#include <cairo.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/sysutils.h"
#include "graphics/font.h"
#include "graphics/text/facematcher.h"
#include "tests/support/tempdir.h"

namespace ui {
namespace {

namespace fs = std::filesystem;

FaceCacheFile SampleFile() {
  FaceCacheFile file;
  file.stamp.values = {{"fontconfig", "21401"},
                       {"env:HOME", "/home/a user/100%\tplain\n"},
                       {"env:EMPTY", ""},
                       {"env:LANG", std::nullopt},
                       {"env:LC_ALL", "-"}};
  file.stamp.paths = {{"/etc/fonts/fonts.conf", true, 1675203848123456789, 2940},
                      {"/home/é/.fonts", false, 0, 0},
                      {"/old", true, -5, 0}};
  KeptFace face;
  face.pattern = "Liberation Sans-12:style=Bold:file=/x y.ttf:capability=otlayout\\:latn";
  face.units.averageWidth = 980;
  face.units.underlinePosition = -109;
  face.file = {"/x y.ttf", true, 1582410033000000000, 137052};
  file.faces[{"arial", 700, false, false, true}] = face;
  face.units.unitsPerEm = 1000;
  file.faces[{"ms sans serif", 400, true, true, false}] = face;
  KeptFallback thai{face, {{{0xE01, 0xE3A}, {0xE3F, 0xE5B}}}};
  thai.face.file.path = "/thai.ttf";
  KeptFallback emoji{face, {{{0x1F389, 0x1F389}}}};
  file.fallbacks[{"arial", 700, false, false, true}] = {thai, emoji};
  file.uncovered[{"arial", 700, false, false, true}] = {{{0x378, 0x379}, {0xE0080, 0xE0080}}};
  return file;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Spit(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

TEST(FaceCacheFile, ReadsBackWhatItWrites) {
  const FaceCacheFile file = SampleFile();
  const std::string text = FormatFaceCache(file);
  auto back = ParseFaceCache(text);
  ASSERT_TRUE(back.has_value()) << text;
  EXPECT_EQ(*back, file);
  // One record a line, whatever the values hold.
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    EXPECT_TRUE(text[i] >= 0x20 || text[i] == '\n') << "byte " << i;
}

TEST(FaceCacheFile, AnythingItWouldNotWriteReadsAsNoFile) {
  const std::string good = FormatFaceCache(SampleFile());
  // Cut anywhere, the file is not taken for a shorter one.
  for (std::size_t size = 0; size < good.size(); ++size)
    EXPECT_FALSE(ParseFaceCache(good.substr(0, size))) << "cut at " << size;

  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  const std::string face = "face arial 700 0 0 1 ";
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"another format", replaced("timedmsg-faces 1", "timedmsg-faces 2")},
      {"after the end", good + "value x -\n"},
      {"unknown record", replaced("end\n", "colour red\nend\n")},
      {"two spaces", replaced("value fontconfig", "value  fontconfig")},
      {"trailing space", replaced("=21401", "=21401 ")},
      {"carriage return", replaced("=21401", "=21401\r")},
      {"short escape", replaced("a%20user", "a%2")},
      {"lower-case escape", replaced("%09", "%0a")},
      {"escaped plain byte", replaced("a%20user", "a%41user")},
      {"escaped NUL", replaced("a%20user", "a%00user")},
      {"value without =", replaced("=21401", "21401")},
      {"path without size", replaced(" 1675203848123456789 2940", " 1675203848123456789")},
      {"negative size", replaced(" 2940\n", " -2940\n")},
      {"plus sign", replaced(" 2940\n", " +2940\n")},
      {"weight 0", replaced(face, "face arial 0 0 0 1 ")},
      {"weight 1001", replaced(face, "face arial 1001 0 0 1 ")},
      {"italic 2", replaced(face, "face arial 700 2 0 1 ")},
      {"face file missing",
       replaced(face + "/x%20y.ttf 1582410033000000000 137052", face + "/x%20y.ttf -")},
      {"no em", replaced("137052 2048", "137052 0")},
      {"unit past the tables", replaced("137052 2048 1854", "137052 2048 65536")},
      {"unit not a number", replaced("137052 2048 1854", "137052 2048 18x4")},
      {"field missing", replaced("137052 2048 1854", "137052 2048")},
      {"ranges descending", replaced("e01-e3a,e3f-e5b", "e3f-e5b,e01-e3a")},
      {"ranges touching", replaced("e01-e3a,e3f-e5b", "e01-e3a,e3b-e5b")},
      {"range backwards", replaced("e01-e3a", "e3a-e01")},
      {"a leading zero", replaced("e01-e3a", "0e01-e3a")},
      {"upper-case hex", replaced("e01-e3a", "E01-e3a")},
      {"past Unicode", replaced("e0080", "110000")},
      {"twice the same face",
       replaced("end\n", good.substr(good.find("face arial"),
                                     good.find("face ms") - good.find("face arial")) +
                             "end\n")},
  };
  for (const auto& [what, text] : cases)
    EXPECT_FALSE(ParseFaceCache(text)) << what << ":\n" << text;

  FaceCacheFile many = SampleFile();
  for (int weight = 1; many.faces.size() <= kMostKeptFaces; ++weight)
    many.faces[{"x", weight, false, false, false}] = many.faces.begin()->second;
  EXPECT_FALSE(ParseFaceCache(FormatFaceCache(many))) << "more faces than kept";
}

TEST(FaceCacheFile, StoredPrivatelyAndReadBack) {
  tests::TempDir dir("facecache");
  const std::string path = dir / "cache/timedmsg/program.faces";
  ASSERT_TRUE(StoreFaceCache(path, SampleFile()));
  EXPECT_EQ(LoadFaceCache(path), SampleFile());
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat((dir / "cache/timedmsg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(stat((dir / "cache").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // Replaced whole, no temporary file left beside it.
  ASSERT_TRUE(StoreFaceCache(path, FaceCacheFile{}));
  EXPECT_EQ(LoadFaceCache(path), FaceCacheFile{});
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir / "cache/timedmsg"))
    ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(FaceCacheFile, WhatCannotBeReadOrWrittenIsNoFile) {
  tests::TempDir dir("facecache");
  EXPECT_FALSE(LoadFaceCache(dir / "none.faces"));
  EXPECT_FALSE(LoadFaceCache(""));
  EXPECT_FALSE(LoadFaceCache(dir.Path().string()));  // a folder
  // Too large, though well formed up to its end.
  std::string huge = FormatFaceCache(SampleFile());
  huge.insert(huge.size() - 4, std::string(kLargestFaceCacheFile, 'x') + "\n");
  Spit(dir / "huge.faces", huge);
  EXPECT_FALSE(LoadFaceCache(dir / "huge.faces"));
  // A FIFO with no writer would block an ordinary open.
  ASSERT_EQ(mkfifo((dir / "fifo.faces").c_str(), 0600), 0);
  EXPECT_FALSE(LoadFaceCache(dir / "fifo.faces"));
  // A folder that cannot be made (its parent is a file): nothing kept, nothing thrown.
  Spit(dir / "file", "x");
  EXPECT_FALSE(StoreFaceCache(dir / "file/timedmsg/program.faces", SampleFile()));
  EXPECT_FALSE(StoreFaceCache("relative.faces", SampleFile()));
}

// Sets an environment variable for the test's length.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value != nullptr ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(FaceCachePlace, FollowsTheUsersCacheFolder) {
  const std::string program = ProgramName();
  ASSERT_FALSE(program.empty());
  {
    ScopedEnv cache("XDG_CACHE_HOME", "/x/cache");
    ScopedEnv home("HOME", "/home/u");
    EXPECT_EQ(DefaultFaceCachePath("timedmsg"), "/x/cache/timedmsg/" + program + ".faces");
  }
  {
    ScopedEnv cache("XDG_CACHE_HOME", "relative");
    ScopedEnv home("HOME", "/home/u");
    EXPECT_EQ(DefaultFaceCachePath("timedmsg"), "/home/u/.cache/timedmsg/" + program + ".faces");
  }
  {
    ScopedEnv cache("XDG_CACHE_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    EXPECT_EQ(DefaultFaceCachePath("timedmsg"), "");
  }
  // Without a folder nothing is kept.
  ScopedEnv cache("XDG_CACHE_HOME", "/x/cache");
  EXPECT_EQ(DefaultFaceCachePath(""), "");
}

TEST(FaceCachePlace, TheFolderIsANameOfItsOwn) {
  for (const char* folder : {"", ".", "..", "a/b", "/tmp", "timedmsg/"})
    EXPECT_THROW(KeepFacesIn(folder), core::Exception) << "'" << folder << "'";
}

struct ConfigDeleter {
  void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};

// A configuration of the test's own in a temporary folder, with one font file copied into it,
// and a cache file beside it. Each matcher made reads the configuration afresh, as a new run
// would.
class FaceMatcherTest : public ::testing::Test {
 protected:
  FaceMatcherTest() {
    // The configuration in a folder of its own: the stamp holds the folder's time, which
    // making the cache folder beside it would change.
    fs::create_directories(dir_.Path() / "fonts");
    fs::create_directories(dir_.Path() / "conf");
    fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", dir_ / "fonts/face.ttf");
    Spit(conf_, "<fontconfig><dir>" + (dir_ / "fonts") + "</dir><cachedir>" + (dir_ / "fccache") +
                    "</cachedir></fontconfig>\n");
  }

  FaceMatcher Matcher() { return FaceMatcher(cache_, Source()); }

  FaceMatcher::ConfigSource Source() {
    return [this] {
      ++configLoads_;
      config_.reset(FcConfigCreate());
      FcConfigParseAndLoad(config_.get(), reinterpret_cast<const FcChar8*>(conf_.c_str()), FcTrue);
      FcConfigBuildFonts(config_.get());
      return config_.get();
    };
  }

  static LOGFONTA Font(const char* name, int weight = FW_NORMAL) {
    LOGFONTA lf;
    std::strcpy(lf.lfFaceName, name);
    lf.lfWeight = weight;
    lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    return lf;
  }

  // Whether a new run's matcher answers from the file, without loading the configuration.
  bool NextRunKept() {
    const int loads = configLoads_;
    FaceMatcher matcher = Matcher();
    matcher.Match(Font("DejaVu Sans"));
    return matcher.KeptHits() == 1 && configLoads_ == loads;
  }

  tests::TempDir dir_{"facematcher"};
  const std::string conf_ = dir_ / "conf/fonts.conf";
  const std::string cache_ = dir_ / "cache/timedmsg/test.faces";
  ScopedEnv userConfig_{"XDG_CONFIG_HOME", (dir_ / "config").c_str()};
  std::unique_ptr<FcConfig, ConfigDeleter> config_;
  int configLoads_ = 0;
};

std::vector<unsigned char> Drawn(const MatchedFace& face) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 120, 30);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_font_face(cr, face.CairoFace());
  cairo_set_font_size(cr, 13);
  cairo_move_to(cr, 4, 20);
  cairo_show_text(cr, "Hello, kept face");
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  std::vector<unsigned char> pixels(data, data + cairo_image_surface_get_stride(surface) * 30);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return pixels;
}

TEST_F(FaceMatcherTest, AKeptFaceIsTheFaceAFreshMatchGives) {
  const LOGFONTA fonts[] = {Font("DejaVu Sans"), Font("DejaVu Sans", FW_BOLD),
                            Font("No Such Face At All")};
  FaceMatcher first = Matcher();
  std::vector<std::shared_ptr<const MatchedFace>> fresh;
  for (const auto& lf : fonts)
    fresh.push_back(first.Match(lf));
  EXPECT_EQ(first.KeptHits(), 0);
  EXPECT_EQ(configLoads_, 1);

  FaceMatcher second(cache_, [] {
    ADD_FAILURE() << "a kept face loaded the configuration";
    return static_cast<FcConfig*>(nullptr);
  });
  for (std::size_t i = 0; i < std::size(fonts); ++i) {
    auto kept = second.Match(fonts[i]);
    EXPECT_EQ(kept->Family(), fresh[i]->Family());
    EXPECT_EQ(kept->File(), dir_ / "fonts/face.ttf");
    EXPECT_EQ(kept->File(), fresh[i]->File());
    EXPECT_EQ(kept->Units(), fresh[i]->Units());
    EXPECT_EQ(kept->Units().averageWidth, ReadUnits(kept->File(), 0).averageWidth);
    EXPECT_EQ(Drawn(*kept), Drawn(*fresh[i])) << fonts[i].lfFaceName;
  }
  EXPECT_EQ(second.KeptHits(), 3);
}

// Fallback faces are kept with the characters each is preferred for: a later run drawing any
// of them, or a character no face has, needs no configuration.
TEST_F(FaceMatcherTest, FallbackFacesAreKeptWithTheirCharacters) {
  fs::copy_file("/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf", dir_ / "fonts/thai.ttf");
  const FaceKey key = KeyOf(Font("DejaVu Sans"));
  {
    FaceMatcher first = Matcher();
    auto thai = first.Fallback(key, "DejaVu Sans", U'ส');
    ASSERT_NE(thai, nullptr);
    EXPECT_EQ(thai->File(), dir_ / "fonts/thai.ttf");
    EXPECT_EQ(first.Fallback(key, "DejaVu Sans", 0x0378), nullptr);  // unassigned
    EXPECT_EQ(configLoads_, 1);
  }
  FaceMatcher second(cache_, [] {
    ADD_FAILURE() << "a kept fallback loaded the configuration";
    return static_cast<FcConfig*>(nullptr);
  });
  auto thai = second.Fallback(key, "DejaVu Sans", U'ว');  // another letter of the same face
  ASSERT_NE(thai, nullptr);
  EXPECT_EQ(thai->File(), dir_ / "fonts/thai.ttf");
  EXPECT_EQ(second.Fallback(key, "DejaVu Sans", 0x0378), nullptr);
  EXPECT_FALSE(second.ConfigLoaded());
}

TEST_F(FaceMatcherTest, NotKeptOnceWhatMatchingReadsHasChanged) {
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  auto touch = [](const std::string& path) {
    // Another time than the file has, to the nanosecond, whatever the clock's resolution.
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    timespec times[2] = {st.st_atim, st.st_mtim};
    times[1].tv_nsec = (times[1].tv_nsec + 1) % 1000000000;
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  };
  std::optional<ScopedEnv> lang;
  // What the configuration may load once it is there: a file and a folder it includes, and
  // the target of a link in a folder of configuration, none of them there yet (all in the
  // configuration's folder, whose time the cache folder made beside it cannot change).
  fs::create_directories(dir_ / "conf/late");
  fs::create_directories(dir_ / "conf/avail");
  fs::create_directories(dir_ / "conf/conf.d");
  fs::create_symlink("../avail/50-late.conf", dir_ / "conf/conf.d/50-late.conf");
  Spit(conf_, "<fontconfig><dir>" + (dir_ / "fonts") + "</dir><cachedir>" + (dir_ / "fccache") +
                  "</cachedir><include ignore_missing=\"yes\">" + (dir_ / "conf/late/extra.conf") +
                  "</include><include ignore_missing=\"yes\">" + (dir_ / "conf/late/more") +
                  "</include><include ignore_missing=\"yes\">" + (dir_ / "conf/conf.d") +
                  "</include></fontconfig>\n");
  const Change changes[] = {
      {"configuration file touched", [&] { touch(conf_); }},
      {"font file touched", [&] { touch(dir_ / "fonts/face.ttf"); }},
      {"font added", [&] { fs::copy_file(dir_ / "fonts/face.ttf", dir_ / "fonts/more.ttf"); }},
      {"user configuration made",
       [&] {
         fs::create_directories(dir_ / "config/fontconfig");
         Spit(dir_ / "config/fontconfig/fonts.conf", "<fontconfig/>\n");
       }},
      {"an included file made", [&] { Spit(dir_ / "conf/late/extra.conf", "<fontconfig/>\n"); }},
      {"an included folder made", [&] { fs::create_directories(dir_ / "conf/late/more"); }},
      {"a linked file made", [&] { Spit(dir_ / "conf/avail/50-late.conf", "<fontconfig/>\n"); }},
      {"language set", [&] { lang.emplace("FC_LANG", "de"); }},
      {"language unset", [&] { lang.reset(); }},
  };
  Matcher().Match(Font("DejaVu Sans"));
  ASSERT_TRUE(NextRunKept());
  for (const auto& change : changes) {
    change.make();
    EXPECT_FALSE(NextRunKept()) << change.what;
    // The run that matched again kept its match for the next.
    EXPECT_TRUE(NextRunKept()) << change.what;
  }
}

TEST_F(FaceMatcherTest, ABadFileIsMatchedPastAndReplaced) {
  Matcher().Match(Font("DejaVu Sans"));
  const std::string good = Slurp(cache_);
  ASSERT_TRUE(ParseFaceCache(good));
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"garbage",
       "\x7f"
       "ELF\x01\x02\n\n\xff"},
      {"cut short", good.substr(0, good.size() / 2)},
      {"empty", ""},
      {"huge", std::string(kLargestFaceCacheFile + 1, '\n')},
  };
  for (const auto& [what, text] : cases) {
    Spit(cache_, text);
    EXPECT_FALSE(NextRunKept()) << what;
    EXPECT_TRUE(ParseFaceCache(Slurp(cache_))) << what << ": not replaced";
    EXPECT_TRUE(NextRunKept()) << what;
  }
}

// A kept face's file is outside input: whatever stands at its path now with the size and
// time the record gives (a FIFO, a device, a folder, a file of no face) is never waited on or
// drawn with; the face is matched afresh and kept again.
TEST_F(FaceMatcherTest, AKeptFaceWhoseFileIsNoFaceIsMatchedAfresh) {
  Matcher().Match(Font("DejaVu Sans"));
  const std::string good = Slurp(cache_);
  const std::string font = dir_ / "fonts/face.ttf";
  const auto state = [](const std::string& path) {
    struct stat st;
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return std::to_string(static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 +
                          st.st_mtim.tv_nsec) +
           " " + std::to_string(st.st_size);
  };
  ASSERT_EQ(mkfifo((dir_ / "fifo.ttf").c_str(), 0600), 0);
  fs::create_directories(dir_ / "folder.ttf");
  Spit(dir_ / "text.ttf", "no face in here\n");
  const std::pair<const char*, std::string> cases[] = {
      {"a FIFO", dir_ / "fifo.ttf"},
      {"a device", "/dev/zero"},
      {"a folder", dir_ / "folder.ttf"},
      {"a file of no face", dir_ / "text.ttf"},
  };
  for (const auto& [what, path] : cases) {
    std::string text = good;
    const std::string record = font + " " + state(font);
    ASSERT_NE(text.find(record), std::string::npos);
    text.replace(text.find(record), record.size(), path + " " + state(path));
    for (auto at = text.find(font); at != std::string::npos; at = text.find(font, at))
      text.replace(at, font.size(), path);
    Spit(cache_, text);
    FaceMatcher matcher = Matcher();
    EXPECT_EQ(matcher.Match(Font("DejaVu Sans"))->File(), font) << what;
    EXPECT_EQ(matcher.KeptHits(), 0) << what;
    EXPECT_TRUE(NextRunKept()) << what << ": not kept again";
  }
}

// A kept face's file cut short once it is open: reading the rest comes up short, where a
// mapping of it would end the program with SIGBUS at the first glyph past the cut.
TEST_F(FaceMatcherTest, AKeptFaceWhoseFileIsCutShortOnceOpenReadsShort) {
  Matcher().Match(Font("DejaVu Sans"));
  FaceMatcher matcher = Matcher();
  auto kept = matcher.Match(Font("DejaVu Sans"));
  ASSERT_EQ(matcher.KeptHits(), 1);
  ASSERT_EQ(truncate((dir_ / "fonts/face.ttf").c_str(), 4096), 0);
  Drawn(*kept);
  EXPECT_EQ(kept->ShapingFace(), nullptr);  // its tables lie past the cut
}

TEST_F(FaceMatcherTest, WithoutAPlaceToKeepFacesTheyAreStillMatched) {
  Spit(dir_ / "cache", "a file where the folder would be");
  for (int run = 0; run < 2; ++run) {
    FaceMatcher matcher = Matcher();
    EXPECT_EQ(matcher.Match(Font("DejaVu Sans"))->Family(), "DejaVu Sans");
    EXPECT_EQ(matcher.KeptHits(), 0);
  }
  FaceMatcher nowhere("", Source());
  EXPECT_EQ(nowhere.Match(Font("DejaVu Sans"))->Family(), "DejaVu Sans");
}

TEST_F(FaceMatcherTest, APatternItsTextWouldChangeIsNotKept) {
  // At 110 dpi a 12-point face is 18.333... pixels, which fontconfig writes with six digits:
  // read back, that pattern would not be the one matched.
  Spit(conf_, "<fontconfig><dir>" + (dir_ / "fonts") + "</dir><cachedir>" + (dir_ / "fccache") +
                  "</cachedir><match target=\"pattern\"><edit name=\"dpi\" mode=\"assign\">"
                  "<double>110</double></edit></match></fontconfig>\n");
  FaceMatcher matcher = Matcher();
  EXPECT_EQ(matcher.Match(Font("DejaVu Sans"))->File(), dir_ / "fonts/face.ttf");
  EXPECT_FALSE(NextRunKept());
}

TEST_F(FaceMatcherTest, TheBuiltInFaceIsNotKept) {
  fs::remove(dir_ / "fonts/face.ttf");
  FaceMatcher matcher = Matcher();
  EXPECT_EQ(matcher.Match(Font("DejaVu Sans"))->File(), "");
  EXPECT_FALSE(fs::exists(cache_));
}

}  // namespace
}  // namespace ui
