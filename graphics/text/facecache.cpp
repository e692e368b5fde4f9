/*
 * Writes kept face matches as lines of text, reads them back, and loads or replaces that text on
 * disk. A line is a kind word and its fields, parted by single spaces; free text is
 * percent-escaped so that splitting at spaces is unambiguous. The Append and Parse helpers mirror
 * each other field by field, so a change to one needs the same change in the other. Reading is all
 * or nothing: a wrong header, one bad line or a missing "end" discards everything read so far.
 */
#include "graphics/text/facecache.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/files.h"

namespace ui {

namespace {

// Compared as a whole line, so changing this text makes files written with the former one read as
// no file.
constexpr std::string_view kHeader = "timedmsg-faces 1";
// Font tables hold 16-bit values; anything past them is not a face's.
constexpr long kLargestUnit = 65535;

// Writer and reader share this test, which gives each byte a single accepted spelling.
bool Plain(unsigned char c) {
  return c > 0x20 && c < 0x7F && c != '%';
}

// Every byte but printable ASCII (and the escape itself) as %XX, so a field holds no space
// or line break.
void AppendEscaped(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Unsigned, so that a byte from 0x80 up shifts to an index of 8 to 15 and not a negative one.
  for (unsigned char c : text) {
    if (Plain(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
}

void AppendField(std::string& out, std::string_view text) {
  out += ' ';
  AppendEscaped(out, text);
}

template <typename Int>
void AppendNumber(std::string& out, Int value) {
  out += ' ';
  out += std::to_string(value);
}

// Upper case only, as AppendEscaped writes: "%c3" is refused where "%C3" is read.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Only what AppendField writes: no raw byte it would escape, no NUL, no escape of a plain byte.
std::optional<std::string> Unescape(std::string_view field) {
  std::string text;
  text.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(field[i]);
    if (c != '%') {
      if (!Plain(c)) return std::nullopt;
      text += static_cast<char>(c);
      continue;
    }
    // Both digits must lie within the field: in "a%20" the escape starts at 1 and 3 is still
    // inside, while "a%2" ends too soon.
    if (i + 2 >= field.size()) return std::nullopt;
    const int high = HexDigit(field[i + 1]), low = HexDigit(field[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    const unsigned char byte = static_cast<unsigned char>(high * 16 + low);
    // "%41" is refused because 'A' is written as itself.
    if (byte == 0 || Plain(byte)) return std::nullopt;
    text += static_cast<char>(byte);
    i += 2;
  }
  return text;
}

// The whole field must be used up, so "12x" fails; a number too large for Int fails in from_chars
// before the bounds are looked at.
template <typename Int>
std::optional<Int> Number(std::string_view field, Int lowest, Int highest) {
  Int value{};
  const char* end = field.data() + field.size();
  // from_chars takes a leading minus but no plus, so "+1" and "" fail as they should.
  auto [at, error] = std::from_chars(field.data(), end, value);
  if (error != std::errc() || at != end || value < lowest || value > highest) return std::nullopt;
  return value;
}

// Two spaces in a row, or a space at either end, give an empty field, which ParseLine refuses. The
// result has at least one field and points into `line`.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const auto space = line.find(' ', start);
    fields.push_back(line.substr(start, space - start));
    if (space == std::string_view::npos) break;
    start = space + 1;
  }
  return fields;
}

// The order of the slots is the order of the columns in the file: moving one would give stored
// numbers another meaning. unitsPerEm must stay first, as ParseFace gives slot 0 a lower bound of
// its own.
int* UnitSlot(FaceUnits& u, int i) {
  int* slots[] = {
      &u.unitsPerEm,        &u.winAscent,          &u.winDescent,        &u.lineGap,
      &u.hheaAscender,      &u.hheaDescender,      &u.averageWidth,      &u.maxAdvance,
      &u.underlinePosition, &u.underlineThickness, &u.strikeoutPosition, &u.strikeoutSize};
  return slots[i];
}
// Must match the number of slots above; the field counts of the face and fallback lines are built
// from it.
constexpr int kUnitCount = 12;

void AppendPath(std::string& out, const PathState& state) {
  AppendField(out, state.path);
  // A missing path takes two fields and a present one three, which the readers' field counts rely
  // on.
  if (!state.present) {
    out += " -";
    return;
  }
  AppendNumber(out, state.mtimeNs);
  AppendNumber(out, state.size);
}

// `fields` from `at` on: a path and either "-" or its time and size.
std::optional<PathState> ParsePath(const std::vector<std::string_view>& fields, std::size_t at) {
  if (fields.size() < at + 2) return std::nullopt;
  auto path = Unescape(fields[at]);
  if (!path || path->empty()) return std::nullopt;
  PathState state;
  state.path = std::move(*path);
  // Nothing may follow the "-", so a missing path is accepted only at the end of a line.
  if (fields[at + 1] == "-") return fields.size() == at + 2 ? std::optional(state) : std::nullopt;
  if (fields.size() < at + 3) return std::nullopt;
  // The time may be negative, for a file dated before the epoch; a size may not.
  auto mtime = Number<std::int64_t>(fields[at + 1], INT64_MIN, INT64_MAX);
  auto size = Number<std::int64_t>(fields[at + 2], 0, INT64_MAX);
  if (!mtime || !size) return std::nullopt;
  state.present = true;
  state.mtimeNs = *mtime;
  state.size = *size;
  return state;
}

void AppendRanges(std::string& out, const CharRanges& chars) {
  out += ' ';
  out += FormatCharRanges(chars);
}

void AppendKey(std::string& out, const FaceKey& key) {
  AppendField(out, key.family);
  AppendNumber(out, key.weight);
  AppendNumber(out, int{key.italic});
  AppendNumber(out, int{key.fixedPitch});
  AppendNumber(out, int{key.trueTypeOnly});
}

// FAMILY WEIGHT ITALIC FIXED TRUETYPE from fields[1] on.
std::optional<FaceKey> ParseKey(const std::vector<std::string_view>& fields) {
  if (fields.size() < 6) return std::nullopt;
  auto family = Unescape(fields[1]);
  auto weight = Number<int>(fields[2], 1, 1000);
  auto italic = Number<int>(fields[3], 0, 1);
  auto fixed = Number<int>(fields[4], 0, 1);
  auto trueType = Number<int>(fields[5], 0, 1);
  if (!family || !weight || !italic || !fixed || !trueType) return std::nullopt;
  return FaceKey{std::move(*family), *weight, *italic == 1, *fixed == 1, *trueType == 1};
}

void AppendFace(std::string& out, const KeptFace& face) {
  AppendPath(out, face.file);
  // Copied because UnitSlot hands out pointers to mutable fields.
  FaceUnits units = face.units;
  for (int i = 0; i < kUnitCount; ++i)
    AppendNumber(out, *UnitSlot(units, i));
  AppendField(out, face.pattern);
}

// FILE MTIME SIZE UNITS... PATTERN from fields[at] on.
std::optional<KeptFace> ParseFace(const std::vector<std::string_view>& fields, std::size_t at) {
  if (fields.size() < at + 3 + kUnitCount + 1) return std::nullopt;
  auto fontFile = ParsePath(fields, at);
  // Besides being useless without its font file, a face marked missing would lack the two numbers
  // that put the units at `at` + 3.
  if (!fontFile || !fontFile->present) return std::nullopt;
  KeptFace face;
  face.file = std::move(*fontFile);
  for (int i = 0; i < kUnitCount; ++i) {
    // unitsPerEm must be positive; the other units may be zero or negative.
    const long lowest = i == 0 ? 1 : -kLargestUnit;
    auto unit = Number<long>(fields[at + 3 + static_cast<std::size_t>(i)], lowest, kLargestUnit);
    if (!unit) return std::nullopt;
    *UnitSlot(face.units, i) = static_cast<int>(*unit);
  }
  // With `at` 6 the units fill fields 9 to 20 and the pattern is field 21.
  auto pattern = Unescape(fields[at + 3 + kUnitCount]);
  if (!pattern || pattern->empty()) return std::nullopt;
  face.pattern = std::move(*pattern);
  return face;
}

// Adds one line's content to `file`. After false, `file` may already hold part of it, as with a
// duplicate or one entry too many, so the caller must drop it.
bool ParseLine(std::string_view line, FaceCacheFile& file) {
  const auto fields = Fields(line);
  for (auto field : fields)
    if (field.empty()) return false;
  const std::string_view kind = fields[0];
  if (kind == "value" && fields.size() == 3) {
    auto name = Unescape(fields[1]);
    if (!name) return false;
    std::optional<std::string> value;
    // "-" is a variable without a value. A set one carries "=", so that an empty value ("=") and a
    // value of "-" ("=-") stay distinct from it.
    if (fields[2] != "-") {
      if (fields[2][0] != '=') return false;
      value = Unescape(fields[2].substr(1));
      if (!value) return false;
    }
    file.stamp.values.emplace_back(std::move(*name), std::move(value));
    return true;
  }
  if (kind == "path") {
    auto state = ParsePath(fields, 1);
    // ParsePath ignores what follows a present path's size, since a face line goes on there; here
    // the line must end.
    if (!state || (state->present ? fields.size() != 4 : fields.size() != 3)) return false;
    file.stamp.paths.push_back(std::move(*state));
    return true;
  }
  // face FAMILY WEIGHT ITALIC FIXED TRUETYPE FILE MTIME SIZE UNITS... PATTERN
  constexpr std::size_t kFaceFields = 9 + kUnitCount + 1;
  if (kind == "face" && fields.size() == kFaceFields) {
    auto key = ParseKey(fields);
    auto face = ParseFace(fields, 6);
    if (!key || !face) return false;
    // A second line for the same key fails the whole file, and so does a face past the limit.
    return file.faces.emplace(std::move(*key), std::move(*face)).second &&
           file.faces.size() <= kMostKeptFaces;
  }
  // fallback, as a face, then the characters it is preferred for
  if (kind == "fallback" && fields.size() == kFaceFields + 1) {
    auto key = ParseKey(fields);
    auto face = ParseFace(fields, 6);
    auto chars = ParseCharRanges(fields[kFaceFields]);
    if (!key || !face || !chars || chars->ranges.empty()) return false;
    // Lines with the same key add up to one list in file order, the order in which the kept
    // fallbacks are later searched.
    file.fallbacks[*key].push_back(KeptFallback{std::move(*face), std::move(*chars)});
    // The limit counts fallbacks over all keys, not per font.
    return file.FallbackCount() <= kMostKeptFallbacks;
  }
  // uncovered FAMILY WEIGHT ITALIC FIXED TRUETYPE CHARS
  if (kind == "uncovered" && fields.size() == 7) {
    auto key = ParseKey(fields);
    auto chars = ParseCharRanges(fields[6]);
    if (!key || !chars || chars->ranges.empty()) return false;
    return file.uncovered.emplace(std::move(*key), std::move(*chars)).second;
  }
  return false;
}

// Makes each missing folder of `dir`, private to the user as the cache's own should be.
bool MakeFolders(const std::string& dir) {
  // Starting at 1 skips the root's own slash: "/a/b" makes "/a" when `at` is 2 and "/a/b" when it
  // is 4.
  for (std::size_t at = 1; at <= dir.size(); ++at) {
    if (at != dir.size() && dir[at] != '/') continue;
    const std::string part = dir.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  // mkdir also reports EEXIST for a plain file of that name, so the last part is checked to be a
  // folder; stat follows links, so a link to one will do.
  struct stat st;
  return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::size_t FaceCacheFile::FallbackCount() const {
  std::size_t n = 0;
  for (const auto& [key, list] : fallbacks)
    n += list.size();
  return n;
}

// One changed font file makes the whole record stale. The uncovered characters name no file, so
// for them the stamp alone decides.
bool FaceCacheFile::StillHolds() const {
  if (!stamp.StillHolds()) return false;
  for (const auto& [key, face] : faces)
    if (!face.file.StillHolds()) return false;
  for (const auto& [key, list] : fallbacks)
    for (const KeptFallback& fallback : list)
      if (!fallback.face.file.StillHolds()) return false;
  return true;
}

std::string FormatFaceCache(const FaceCacheFile& file) {
  std::string out(kHeader);
  out += '\n';
  // Stamp entries keep their order and the maps below are walked in key order, so equal contents
  // give equal text.
  for (const auto& [name, value] : file.stamp.values) {
    out += "value";
    AppendField(out, name);
    if (value) {
      out += " =";
      AppendEscaped(out, *value);
    } else {
      out += " -";
    }
    out += '\n';
  }
  for (const auto& path : file.stamp.paths) {
    out += "path";
    AppendPath(out, path);
    out += '\n';
  }
  for (const auto& [key, face] : file.faces) {
    out += "face";
    AppendKey(out, key);
    AppendFace(out, face);
    out += '\n';
  }
  for (const auto& [key, list] : file.fallbacks) {
    for (const KeptFallback& fallback : list) {
      out += "fallback";
      AppendKey(out, key);
      AppendFace(out, fallback.face);
      AppendRanges(out, fallback.chars);
      out += '\n';
    }
  }
  for (const auto& [key, chars] : file.uncovered) {
    // An empty set would be written as "-", which ParseLine refuses here, and the whole file with
    // it.
    if (chars.ranges.empty()) continue;
    out += "uncovered";
    AppendKey(out, key);
    AppendRanges(out, chars);
    out += '\n';
  }
  // Marks the text as complete: without this line a file cut off after a full line would pass for
  // a shorter one.
  out += "end\n";
  return out;
}

std::optional<FaceCacheFile> ParseFaceCache(std::string_view text) {
  if (text.size() > kLargestFaceCacheFile) return std::nullopt;
  FaceCacheFile file;
  // The header must be the first line, and any line after "end" fails. Empty text never enters the
  // loop and fails for want of "end".
  bool header = false, ended = false;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto newline = text.find('\n', start);
    if (newline == std::string_view::npos || ended) return std::nullopt;  // cut short, or more
    const std::string_view line = text.substr(start, newline - start);
    start = newline + 1;
    if (!header) {
      if (line != kHeader) return std::nullopt;
      header = true;
    } else if (line == "end") {
      ended = true;
    } else if (!ParseLine(line, file)) {
      return std::nullopt;
    }
  }
  if (!ended) return std::nullopt;
  return file;
}

std::string DefaultFaceCachePath(std::string_view folder) {
  if (folder.empty()) return {};
  std::string root;
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  // A relative XDG_CACHE_HOME is to be ignored: it would depend on the working folder.
  if (cache != nullptr && cache[0] == '/') {
    root = cache;
  } else if (home != nullptr && home[0] == '/') {
    root = std::string(home) + "/.cache";
  } else {
    return {};
  }
  // The program's name is part of the file name, so programs sharing a folder keep separate files.
  const std::string program = ProgramName();
  if (program.empty()) return {};
  return root + "/" + std::string(folder) + "/" + program + ".faces";
}

// A malformed file comes back empty from ParseFaceCache, an unreadable one through the exception;
// exceptions of other types pass to the caller.
std::optional<FaceCacheFile> LoadFaceCache(const std::string& path) {
  if (path.empty()) return std::nullopt;
  try {
    return ParseFaceCache(core::ReadRegularFile(path, kLargestFaceCacheFile));
  } catch (const core::EFOpenError&) {
    return std::nullopt;  // missing, unreadable, no regular file, too large
  }
}

bool StoreFaceCache(const std::string& path, const FaceCacheFile& file) {
  const auto slash = path.find_last_of('/');
  // A path without a folder part, or directly under the root, is refused: there would be no folder
  // name to hand to MakeFolders.
  if (path.empty() || slash == std::string::npos || slash == 0) return false;
  // The folders come first, as the cache folder may not exist on a first run.
  if (!MakeFolders(path.substr(0, slash))) return false;
  try {
    core::ReplaceFile(path, FormatFaceCache(file));
    return true;
  } catch (const core::EFCreateError&) {
    return false;
  }
}

}  // namespace ui
