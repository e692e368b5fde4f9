/*
 * Turns parsed command-line options into one configured TTimedmsg. BuildMessage starts from the
 * defaults, hands the settings in order to Apply and sets the comment text last, so text given as
 * arguments wins over a comment that a definition brought. Refused values surface as exceptions,
 * and the unique_ptr frees the half-built component on the way out. CheckNumbers is a separate
 * step for the caller, because delay and bevel width are kept as text that nothing here converts
 * earlier.
 */
#include "cli/message.h"

#include <string>
#include <vector>

#include "cli/fontoption.h"
#include "core/formparser.h"
#include "core/formreader.h"
#include "core/streaming.h"
#include "core/utf8.h"

namespace cli {

namespace {

using timedmsg::TTimedmsg;

std::string OptionName(OptionId id) {
  for (const OptionInfo& option : AllOptions()) {
    if (option.id == id) return std::string("--") + option.name;
  }
  return {};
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
  // The name must be one TTimedmsg publishes: the lookup result is dereferenced without a null
  // test.
  const core::TPropInfo& prop = *TTimedmsg::StaticClassInfo().FindProperty(property);
  const core::EnumInfo& type = prop.Enum();
  const std::optional<int> ordinal = type.Find(setting.value);
  if (!ordinal) {
    // The refusal lists every identifier the type has, so the user can correct the value without
    // the help text.
    std::string names;
    for (int i = 0; i < type.Count(); ++i)
      names += (i > 0 ? ", " : "") + std::string(type.Ident(i));
    throw EUsage(OptionName(setting.id) + ": '" + setting.value + "' is not a value of " +
                 std::string(type.TypeName()) + " (" + names + ")");
  }
  prop.SetOrd(message, *ordinal);
}

// A fresh component from a definition file holding one TTimedmsg object.
std::unique_ptr<TTimedmsg> ReadMessage(const std::string& path) {
  const std::string text = core::ReadDefinitionFile(path);
  const core::FormObject tree = core::ParseFormText(text, path);
  const std::string className(TTimedmsg::StaticClassInfo().ClassName());
  // Compared before any property is read, so a definition of another class fails at its class name
  // and not at some property this class lacks.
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
  // Without an owner, the unique_ptr alone deletes the component. It starts from the constructor's
  // values and not from DefaultMessage, so a property the file leaves out does not get the
  // command's defaults.
  auto message = std::make_unique<TTimedmsg>(nullptr);
  core::ReadFormTree(*message, tree, path);
  return message;
}

// Takes the pointer itself by reference because a definition swaps in a new object; a reference to
// the old component does not survive this call.
void Apply(std::unique_ptr<TTimedmsg>& message, const Setting& setting) {
  // Checked for each setting, so even the path given to --definition must be UTF-8.
  RequireUtf8(setting.value, OptionName(setting.id));
  switch (setting.id) {
    case OptionId::Caption:
      message->SetCaption(setting.value);
      break;
    case OptionId::Title:
      message->SetMSGTitle(setting.value);
      break;
    case OptionId::Extra:
      message->SetComments2(setting.value);
      break;
    case OptionId::Delay:
      message->SetDelaySecs(setting.value);
      break;
    case OptionId::BevelWidth:
      message->SetBevelWidth(setting.value);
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
    case OptionId::ProgramTitle:
      // The option carries no value and can only switch the flag on; a later definition replaces
      // it with the rest.
      message->SetUseprogamTitle(true);
      break;
    case OptionId::Definition:
      // A definition describes the whole component: what came before it is replaced.
      message = ReadMessage(setting.value);
      break;
    // ParseOptions keeps the remaining options, such as Help and Parent, out of the settings list.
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
  for (const Setting& setting : options.settings)
    Apply(message, setting);
  // The stream is read only for a lone "-"; with no text at all, the comment stays as the settings
  // left it.
  if (options.textFromInput()) {
    message->SetComments(ReadInputText(input));
  } else if (!options.text.empty()) {
    const std::string text = Joined(options.text);
    // Byte positions count through the joined text: after "ab", a bad first byte in the second
    // word is byte 4.
    RequireUtf8(text, "the text");
    message->SetComments(text);
  }
  return message;
}

void CheckNumbers(const TTimedmsg& message) {
  // The results are discarded, since only the exception matters. An empty delay is let through, an
  // empty bevel width is not, and no range is tested: a delay of 90 passes.
  if (!message.DelaySecs().empty()) core::StrToInt(message.DelaySecs());
  core::StrToInt(message.BevelWidth());
}

}  // namespace cli
