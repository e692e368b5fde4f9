// The Text interface of labels: their text, with offsets in characters. Where each
// character lies is not known here: a character's extents are the whole label's.

#include "platform/atspi/objects.h"
#include "platform/atspi/textoffsets.h"

namespace platform::atspi {
namespace {

// AT-SPI's older boundary types (character, word start and end, sentence and line
// start and end) as granularities.
unsigned GranularityOf(std::uint32_t boundary) {
  // RangeAt() takes 0 as a character, 1 as a word and other numbers as the whole text. Word start
  // (1) and word end (2) both become 1; the sentence and line types, 3 and up, become 3.
  return boundary == 0 ? 0 : boundary <= 2 ? 1 : 3;
}

// Sends a range from RangeAt() as its text and both ends. The casts match "i", which takes a
// 32-bit integer out of the variable arguments.
int ReplyRange(Objects& o, sd_bus_message* m, TextRange range) {
  const std::string text = Characters(o.Current().text, range.start, range.end);
  return o.Sd().sd_bus_reply_method_return(m, "sii", text.c_str(),
                                           static_cast<std::int32_t>(range.start),
                                           static_cast<std::int32_t>(range.end));
}

int GetText(sd_bus_message* m, void* userdata, sd_bus_error*) {
  Objects& o = Self(userdata);
  std::int32_t start = 0;
  std::int32_t end = 0;
  // A negative result goes back to sd-bus, which answers the caller with an error.
  if (const int r = o.Sd().sd_bus_message_read(m, "ii", &start, &end); r < 0) return r;
  // Characters() clamps both ends, and a negative end means the end of the text: 1 and -1 on
  // "Hello" give "ello".
  return o.Sd().sd_bus_reply_method_return(m, "s",
                                           Characters(o.Current().text, start, end).c_str());
}

int GetStringAtOffset(sd_bus_message* m, void* userdata, sd_bus_error*) {
  Objects& o = Self(userdata);
  std::int32_t offset = 0;
  std::uint32_t granularity = 0;
  if (const int r = o.Sd().sd_bus_message_read(m, "iu", &offset, &granularity); r < 0) return r;
  // The caller's granularity goes to RangeAt() unchanged. On "Save file", offset 6 with
  // granularity 1 gives "file", 5, 9.
  return ReplyRange(o, m, RangeAt(o.Current().text, offset, granularity));
}

int GetTextAtOffset(sd_bus_message* m, void* userdata, sd_bus_error*) {
  Objects& o = Self(userdata);
  std::int32_t offset = 0;
  std::uint32_t boundary = 0;
  if (const int r = o.Sd().sd_bus_message_read(m, "iu", &offset, &boundary); r < 0) return r;
  // The same lookup as GetStringAtOffset() once the boundary is mapped, so word start and word end
  // give equal ranges.
  return ReplyRange(o, m, RangeAt(o.Current().text, offset, GranularityOf(boundary)));
}

int GetCharacterAtOffset(sd_bus_message* m, void* userdata, sd_bus_error*) {
  Objects& o = Self(userdata);
  std::int32_t offset = 0;
  if (const int r = o.Sd().sd_bus_message_read(m, "i", &offset); r < 0) return r;
  // The code point as a number: "€" gives 8364. An offset outside the text gives 0, not an error.
  return o.Sd().sd_bus_reply_method_return(
      m, "i", static_cast<std::int32_t>(CharacterAt(o.Current().text, offset)));
}

int GetCharacterExtents(sd_bus_message* m, void* userdata, sd_bus_error*) {
  Objects& o = Self(userdata);
  std::int32_t offset = 0;
  std::uint32_t coordinates = 0;
  if (const int r = o.Sd().sd_bus_message_read(m, "iu", &offset, &coordinates); r < 0) return r;
  // The offset had to be read to reach the coordinates after it, but has no part in the result,
  // even when it lies outside the text.
  const Rect e = o.Extents(o.Current(), coordinates);
  return o.Sd().sd_bus_reply_method_return(m, "iiii", e.x, e.y, e.width, e.height);
}

int GetRangeExtents(sd_bus_message* m, void* userdata, sd_bus_error*) {
  Objects& o = Self(userdata);
  std::int32_t start = 0;
  std::int32_t end = 0;
  std::uint32_t coordinates = 0;
  if (const int r = o.Sd().sd_bus_message_read(m, "iiu", &start, &end, &coordinates); r < 0)
    return r;
  // An empty or reversed range gets the label's rectangle too, as start and end are just read
  // past.
  const Rect e = o.Extents(o.Current(), coordinates);
  return o.Sd().sd_bus_reply_method_return(m, "iiii", e.x, e.y, e.width, e.height);
}

int GetOffsetAtPoint(sd_bus_message* m, void* userdata, sd_bus_error*) {
  Objects& o = Self(userdata);
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint32_t coordinates = 0;
  if (const int r = o.Sd().sd_bus_message_read(m, "iiu", &x, &y, &coordinates); r < 0) return r;
  // With no character positions to search, the answer is -1 for every point.
  return o.Sd().sd_bus_reply_method_return(m, "i", std::int32_t{-1});
}

int GetNSelections(sd_bus_message* m, void* userdata, sd_bus_error*) {
  return Self(userdata).Sd().sd_bus_reply_method_return(m, "i", std::int32_t{0});
}

int GetSelection(sd_bus_message* m, void* userdata, sd_bus_error*) {
  // The selection number in the call is left unread: with no selections, each number gets the
  // empty range 0, 0.
  return Self(userdata).Sd().sd_bus_reply_method_return(m, "ii", std::int32_t{0}, std::int32_t{0});
}

// No text attributes: the whole text is one run of the defaults.
int GetAttributes(sd_bus_message* m, void* userdata, sd_bus_error*) {
  Objects& o = Self(userdata);
  const SdBus& sd = o.Sd();
  // Counted in characters, like the offsets callers send: "Déjà vu" takes 9 bytes but ends at 7.
  const auto end = static_cast<std::int32_t>(CharacterCount(o.Current().text));
  return Reply(sd, m, [&](sd_bus_message* reply) {
    // Opened and closed with nothing inside, because the reply must still carry an a{ss} ahead of
    // the two numbers.
    int r = sd.sd_bus_message_open_container(reply, 'a', "{ss}");
    if (r >= 0) r = sd.sd_bus_message_close_container(reply);
    return r < 0 ? r : sd.sd_bus_message_append(reply, "ii", std::int32_t{0}, end);
  });
}

int GetDefaultAttributes(sd_bus_message* m, void* userdata, sd_bus_error*) {
  Objects& o = Self(userdata);
  const SdBus& sd = o.Sd();
  return Reply(sd, m, [&](sd_bus_message* reply) {
    const int r = sd.sd_bus_message_open_container(reply, 'a', "{ss}");
    return r < 0 ? r : sd.sd_bus_message_close_container(reply);
  });
}

int CharacterCountProperty(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                           void* userdata, sd_bus_error*) {
  Objects& o = Self(userdata);
  // sd-bus has already begun the reply, so a property getter appends one value of the vtable's
  // type and sends nothing itself.
  return o.Sd().sd_bus_message_append(reply, "i",
                                      static_cast<std::int32_t>(CharacterCount(o.Current().text)));
}

int CaretOffset(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                void* userdata, sd_bus_error*) {
  return Self(userdata).Sd().sd_bus_message_append(reply, "i", std::int32_t{-1});
}

}  // namespace

// The signatures must match what the handlers read and append. The properties' offset of 0 leaves
// userdata unchanged, so Self() gets the Objects pointer. SD_BUS_VTABLE_END must stay last,
// because sd-bus walks the entries until it meets it.
Interface TextInterface(const SdBus& sd) {
  return {"org.a11y.atspi.Text",
          {VtableStart(sd), SD_BUS_PROPERTY("CharacterCount", "i", CharacterCountProperty, 0, 0),
           SD_BUS_PROPERTY("CaretOffset", "i", CaretOffset, 0, 0),
           SD_BUS_METHOD("GetText", "ii", "s", GetText, 0),
           SD_BUS_METHOD("GetStringAtOffset", "iu", "sii", GetStringAtOffset, 0),
           SD_BUS_METHOD("GetTextAtOffset", "iu", "sii", GetTextAtOffset, 0),
           SD_BUS_METHOD("GetCharacterAtOffset", "i", "i", GetCharacterAtOffset, 0),
           SD_BUS_METHOD("GetCharacterExtents", "iu", "iiii", GetCharacterExtents, 0),
           SD_BUS_METHOD("GetRangeExtents", "iiu", "iiii", GetRangeExtents, 0),
           SD_BUS_METHOD("GetOffsetAtPoint", "iiu", "i", GetOffsetAtPoint, 0),
           SD_BUS_METHOD("GetNSelections", "", "i", GetNSelections, 0),
           SD_BUS_METHOD("GetSelection", "i", "ii", GetSelection, 0),
           SD_BUS_METHOD("GetAttributes", "i", "a{ss}ii", GetAttributes, 0),
           SD_BUS_METHOD("GetDefaultAttributes", "", "a{ss}", GetDefaultAttributes, 0),
           SD_BUS_VTABLE_END},
          HasText};
}

}  // namespace platform::atspi
