#include "cli/message.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/fontoption.h"
#include "core/formparser.h"
#include "core/formreader.h"
#include "core/streaming.h"
#include "core/sysutils.h"
#include "core/utf8.h"

namespace cli {

namespace {

using timedmsg::TTimedmsg;

constexpr std::int32_t kShortestDelay = 1;
constexpr std::int32_t kLongestDelay = 60;

// Where the delay or the bevel width the message ends with was set, for its error: an
// option, a definition's property (or the definition that stores none), or the
// command's own default.
struct Origin {
  std::string option;  // "--delay"; empty for a definition or the default
  std::string file;    // the definition's path
  core::SourcePos pos;
  bool stored = true;  // the definition stores the property

  static Origin Option(const std::string& name) {
    Origin origin;
    origin.option = name;
    return origin;
  }
};

struct Origins {
  Origin delay;
  Origin bevelWidth;
};

Origin InDefinition(const core::FormObject& tree, const std::string& path, const char* property) {
  Origin origin;
  origin.file = path;
  origin.pos = tree.pos;
  origin.stored = false;
  for (const core::FormProperty& p : tree.properties) {
    if (core::SameText(p.name, property)) {
      origin.pos = p.value.pos;
      origin.stored = true;
    }
  }
  return origin;
}

void RequireUtf8(const std::string& text, const std::string& what) {
  // The offset found counts from zero and the message counts from one, so a bad first byte is
  // reported as byte 1.
  if (auto at = core::FindMalformedUtf8(text)) {
    throw EUsage(what + " is not UTF-8 text (byte " + core::IntToStr(*at + 1) +
                 " starts no character)");
  }
}

// An identifier of the published enumeration property, as a definition spells it.
void SetIdentifier(TTimedmsg& message, const char* property, const Setting& setting) {
  const core::TPropInfo& prop = *TTimedmsg::StaticClassInfo().FindProperty(property);
  const core::EnumInfo& type = prop.Enum();
  const std::optional<int> ordinal = type.Find(setting.value);
  if (!ordinal) {
    throw EUsage(setting.name + ": '" + core::Excerpt(setting.value) + "' is not a value of " +
                 std::string(type.TypeName()) + " (" + type.Identifiers() + ")");
  }
  prop.SetOrd(message, *ordinal);
}

// A fresh component from a definition file holding one TTimedmsg object.
std::unique_ptr<TTimedmsg> ReadMessage(const std::string& path, Origins& origins) {
  const std::string text = core::ReadDefinitionFile(path);
  const core::FormObject tree = core::ParseFormText(text, path);
  const std::string className(TTimedmsg::StaticClassInfo().ClassName());
  if (!core::SameText(tree.className, className)) {
    throw core::EReadError(core::FormErrorText(path, tree.classPos,
                                               "the definition is of a " + tree.className +
                                                   "; timedmsg shows one " + className +
                                                   " object"));
  }
  if (!tree.children.empty()) {
    throw core::EReadError(core::FormErrorText(path, tree.children[0].pos,
                                               "a " + className + " holds no other objects"));
  }
  auto message = std::make_unique<TTimedmsg>(nullptr);
  core::ReadFormTree(*message, tree, path);
  origins.delay = InDefinition(tree, path, "DelaySecs");
  origins.bevelWidth = InDefinition(tree, path, "BevelWidth");
  return message;
}

void Apply(std::unique_ptr<TTimedmsg>& message, const Setting& setting, Origins& origins) {
  RequireUtf8(setting.value, setting.name);
  switch (setting.id) {
    case OptionId::Caption:
      message->SetCaption(setting.value);
      break;
    case OptionId::Heading:
      message->SetMSGTitle(setting.value);
      break;
    case OptionId::Text:
      message->SetComments(setting.value);
      break;
    case OptionId::Extra:
      message->SetComments2(setting.value);
      break;
    case OptionId::Delay:
      message->SetDelaySecs(setting.value);
      origins.delay = Origin::Option(setting.name);
      break;
    case OptionId::BevelWidth:
      message->SetBevelWidth(setting.value);
      origins.bevelWidth = Origin::Option(setting.name);
      break;
    case OptionId::BevelInner:
      SetIdentifier(*message, "BevelInner", setting);
      break;
    case OptionId::BevelOuter:
      SetIdentifier(*message, "BevelOuter", setting);
      break;
    case OptionId::Border:
      SetIdentifier(*message, "BorderStyle", setting);
      break;
    case OptionId::Font:
      ApplyFontOption(setting.value, message->Font());
      break;
    case OptionId::ProgramHeading:
      message->SetUseprogamTitle(true);
      break;
    case OptionId::Definition:
      // A definition describes the whole component: what came before it is replaced.
      message = ReadMessage(setting.value, origins);
      break;
    default:
      break;
  }
}

// The text standard input gives: its final newlines dropped, as the shell drops them
// from $(...), the others kept.
std::string ReadInputText(std::FILE* input) {
  // One byte beyond the limit tells a full input from an oversized one: 65536 bytes pass, while a
  // read of 65537 is refused. The test comes before newlines are dropped, so they count too.
  std::string text(kMaxInputBytes + 1, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), input));
  if (std::ferror(input) != 0) throw EUsage("cannot read the text from standard input");
  if (text.size() > kMaxInputBytes) {
    throw EUsage("standard input holds more than " + core::IntToStr(kMaxInputBytes / 1024) +
                 " KiB, more than a message can show");
  }
  RequireUtf8(text, "standard input");
  // NUL is valid UTF-8, so the check above lets it through and it needs a search of its own.
  if (const std::size_t nul = text.find('\0'); nul != std::string::npos)
    throw EUsage("standard input is not text (byte " + core::IntToStr(nul + 1) + " is NUL)");
  // Carriage returns go as well, in any mix: "a\n\r\n" becomes "a", and input of nothing but
  // newlines becomes empty.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
    text.pop_back();
  return text;
}

// The value as the component's StrToInt reads it, or nothing when it reads none.
std::optional<std::int32_t> IntegerOf(const std::string& text) {
  try {
    return core::StrToInt(text);
  } catch (const core::EConvertError&) {
    return std::nullopt;
  }
}

// The refusal of `value`, "<what it must be>", where `origin` says it was set.
[[noreturn]] void Refuse(const Origin& origin, const char* property, const std::string& value,
                         const std::string& mustBe) {
  if (!origin.option.empty())
    throw EUsage(origin.option + ": '" + core::Excerpt(value) + "' is not " + mustBe);
  if (!origin.stored) {
    throw core::EReadError(
        core::FormErrorText(origin.file, origin.pos,
                            "the definition stores no " + std::string(property) + ", " + mustBe));
  }
  throw core::EReadError(core::FormErrorText(
      origin.file, origin.pos,
      std::string(property) + " '" + core::Excerpt(value) + "' is not " + mustBe));
}

// The numbers Execute converts, checked before anything shows: a delay the component
// would replace after a message box, a text it would fail on once the display is open.
void CheckNumbers(const TTimedmsg& message, const Origins& origins) {
  const std::optional<std::int32_t> delay = IntegerOf(message.DelaySecs());
  if (!delay || *delay < kShortestDelay || *delay > kLongestDelay) {
    Refuse(origins.delay, "DelaySecs", message.DelaySecs(),
           "a whole number of seconds from 1 to 60");
  }
  if (!IntegerOf(message.BevelWidth()))
    Refuse(origins.bevelWidth, "BevelWidth", message.BevelWidth(), "a whole number of pixels");
}

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  // An empty word still gets its space: "a", "", "b" gives two spaces between a and b.
  for (std::size_t i = 0; i < words.size(); ++i)
    text += (i > 0 ? " " : "") + words[i];
  return text;
}

}  // namespace

std::unique_ptr<TTimedmsg> DefaultMessage() {
  auto message = std::make_unique<TTimedmsg>(nullptr);
  message->SetCaption("Message");
  message->SetDelaySecs("6");
  message->SetBevelWidth("1");
  return message;
}

std::unique_ptr<TTimedmsg> BuildMessage(const Options& options, std::FILE* input) {
  std::unique_ptr<TTimedmsg> message = DefaultMessage();
  Origins origins;
  for (const Setting& setting : options.settings)
    Apply(message, setting, origins);
  if (options.textFromInput()) {
    message->SetComments(ReadInputText(input));
  } else if (!options.text.empty()) {
    const std::string text = Joined(options.text);
    RequireUtf8(text, "the text");
    message->SetComments(text);
  }
  CheckNumbers(*message, origins);
  // A message popping up while the user types elsewhere leaves the keys where they go;
  // one modal for a window of another program takes the focus from it, as before.
  message->SetTakesFocus(options.focus || options.parent.has_value());
  message->SetCountdown(options.countdown);
  // A script's text is seldom the length the dialog was laid out for: it grows to fit,
  // whatever a definition stores, unless the script asks for the fixed size.
  message->SetFitToMessage(!options.fixedSize);
  return message;
}

}  // namespace cli
