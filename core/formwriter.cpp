/*
 * Turns a component and its children into form text, gathered in out_. WriteObject writes the
 * header, the properties and then the children, indenting two more blanks a level. WriteProperties
 * flattens sub-objects into dotted names and gets the text of simple values from Value, leaving
 * out what is not stored or cannot be named. Long strings and binary data are spread over several
 * lines. A component without a class description ends the writing with EWriteError.
 */
#include "core/formwriter.h"

#include <algorithm>
#include <vector>

#include "core/sysutils.h"
#include "core/typinfo.h"
#include "core/utf8.h"

namespace core {

namespace {

// Longest run of a string or of binary data on one line, as desktop libraries write.
constexpr std::size_t kLineWidth = 64;

// Control characters become codes between quoted runs, with no blanks: it's, a line feed and x
// give 'it''s'#10'x'. Bytes from 0x80 up pass unchanged, so UTF-8 stays readable. Empty text gives
// ''.
std::string QuotePiece(std::string_view text) {
  std::string out;
  bool quoted = false;
  for (char c : text) {
    // Where char is signed, bytes from 0x80 up would be negative and pass for control characters.
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      if (quoted) out += '\'';
      quoted = false;
      out += '#' + IntToStr(u);
      continue;
    }
    if (!quoted) out += '\'';
    quoted = true;
    out += c;
    if (c == '\'') out += '\'';
  }
  if (quoted) out += '\'';
  if (out.empty()) out = "''";
  return out;
}

class FormWriter {
 public:
  explicit FormWriter(const TComponent& root) : root_(root) {}

  // Moves out_ away, so a writer serves one call.
  std::string Write() {
    WriteObject(root_, 0);
    return std::move(out_);
  }

 private:
  void Line(int indent, std::string_view text) {
    out_.append(static_cast<std::size_t>(indent), ' ');
    out_ += text;
    out_ += '\n';
  }

  // Properties must come before children: the parser rejects a property that follows a nested
  // object.
  void WriteObject(const TComponent& c, int indent) {
    const TClassInfo* info = c.ClassInfo();
    if (info == nullptr) {
      throw EWriteError("Cannot write " +
                        (c.Name().empty() ? std::string("a component") : c.Name()) +
                        ": its class has no description");
    }
    Line(indent, "object " + (c.Name().empty() ? "" : c.Name() + ": ") + info->ClassName());
    std::vector<const TPersistent*> path{&c};
    WriteProperties(c, *info, "", indent + 2, path);
    // A class without its own Left or Top property gets the design position written under these
    // names, unless it is 0. With such a property, WriteProperties has already dealt with it.
    if (info->FindProperty("Left") == nullptr && c.DesignLeft() != 0) {
      Line(indent + 2, "Left = " + IntToStr(c.DesignLeft()));
    }
    if (info->FindProperty("Top") == nullptr && c.DesignTop() != 0) {
      Line(indent + 2, "Top = " + IntToStr(c.DesignTop()));
    }
    c.GetChildren([&](TComponent* child) { WriteObject(*child, indent + 2); }, &root_);
    Line(indent, "end");
  }

  // For the Height of a Font the prefix is "Font.", giving Font.Height. The indent stays the same,
  // as dotted names are lines of the same object.
  void WriteProperties(const TPersistent& object, const TClassInfo& info, const std::string& prefix,
                       int indent, std::vector<const TPersistent*>& path) {
    for (const TPropInfo& prop : info.Properties()) {
      if (!prop.IsStored(object)) continue;
      std::string name = prefix + prop.Name();
      if (prop.Kind() == TTypeKind::tkClass) {
        const TPersistent* sub = prop.GetObject(object);
        // A sub-object that leads back to one of its holders would never end.
        if (sub == nullptr || std::find(path.begin(), path.end(), sub) != path.end()) continue;
        // The sub-object's actual class may publish more than the declared one, which serves if
        // there is no description.
        const TClassInfo* subInfo = sub->ClassInfo();
        // path holds just the current chain of holders, so an object shared by two properties is
        // written under both.
        path.push_back(sub);
        WriteProperties(*sub, subInfo != nullptr ? *subInfo : *prop.PropClass(), name + ".", indent,
                        path);
        path.pop_back();
        continue;
      }
      if (prop.Kind() == TTypeKind::tkBinary) {
        WriteBinary(name, prop.GetBytes(object), indent);
        continue;
      }
      std::optional<std::string> value = Value(object, prop, indent);
      // A long string begins with a line break; leaving out the blank after '=' avoids one at the
      // end of the line.
      if (value) Line(indent, name + (value->starts_with('\n') ? " =" : " = ") + *value);
    }
  }

  // The value as written, or nothing when it cannot be named (a reference outside
  // the root, an event handler set in code).
  std::optional<std::string> Value(const TPersistent& object, const TPropInfo& prop, int indent) {
    switch (prop.Kind()) {
      case TTypeKind::tkInteger: {
        std::int64_t v = prop.GetOrd(object);
        if (auto ident = prop.IntType().IdentOf(v)) return std::string(*ident);
        return IntToStr(v);
      }
      case TTypeKind::tkEnumeration: {
        std::int64_t v = prop.GetOrd(object);
        std::string_view ident = prop.Enum().Ident(v);
        return ident.empty() ? IntToStr(v) : std::string(ident);
      }
      case TTypeKind::tkSet: {
        auto bits = static_cast<std::uint64_t>(prop.GetOrd(object));
        std::string out = "[";
        // Bit i stands for the element of ordinal i: bits 101 give elements 0 and 2. The limit of
        // 64 keeps the shift within the width of the type.
        for (int i = 0; i < prop.Enum().Count() && i < 64; ++i) {
          if ((bits & (std::uint64_t{1} << i)) == 0) continue;
          if (out.size() > 1) out += ", ";
          out += prop.Enum().Ident(i);
        }
        return out + "]";
      }
      case TTypeKind::tkBoolean:
        return prop.GetOrd(object) != 0 ? "True" : "False";
      case TTypeKind::tkString:
        return QuoteFormString(prop.GetStr(object), indent + 2);
      case TTypeKind::tkComponent: {
        const TComponent* c = prop.GetComponent(object);
        // Reading looks names up in these two places: the root itself and the components it owns.
        if (c == &root_ && !c->Name().empty()) return c->Name();
        if (c != nullptr && c->Owner() == &root_ && !c->Name().empty()) return c->Name();
        return std::nullopt;
      }
      case TTypeKind::tkMethod: {
        TMethodBinding b = prop.GetMethod(object);
        if (b.instance == &root_ && b.method != nullptr) return b.method->Name();
        return std::nullopt;
      }
      // WriteProperties handles both kinds before it calls Value.
      case TTypeKind::tkClass:
      case TTypeKind::tkBinary:
        break;
    }
    return std::nullopt;
  }

  void WriteBinary(const std::string& name, const std::vector<std::uint8_t>& bytes, int indent) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    if (bytes.empty()) {
      Line(indent, name + " = {}");
      return;
    }
    Line(indent, name + " = {");
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      line += kHex[bytes[i] >> 4];
      line += kHex[bytes[i] & 0xF];
      // Two digits a byte make 32 bytes a full line: 40 bytes give lines of 64 and 16 digits. The
      // closing brace joins the last line, even a full one.
      if (line.size() == kLineWidth || i + 1 == bytes.size()) {
        if (i + 1 == bytes.size()) line += '}';
        Line(indent + 2, line);
        line.clear();
      }
    }
  }

  const TComponent& root_;
  std::string out_;
};

}  // namespace

// The width counts bytes of the text, before quotes and codes are added: 64 bytes stay on one
// line, 100 become pieces of 64 and 36 joined with '+'.
std::string QuoteFormString(std::string_view text, int indent) {
  if (text.size() <= kLineWidth) return QuotePiece(text);
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = std::min(at + kLineWidth, text.size());
    // Backs up so that no UTF-8 character is split: with a two-byte character at offsets 63 and
    // 64, the first piece ends at 63. Keeping at least one byte a piece makes the loop advance
    // even over malformed text.
    while (end < text.size() && end > at + 1 && IsUtf8Continuation(text[end]))
      --end;
    out += '\n';
    out.append(static_cast<std::size_t>(indent), ' ');
    out += QuotePiece(text.substr(at, end - at));
    if (end < text.size()) out += " +";
    at = end;
  }
  return out;
}

std::string WriteFormText(const TComponent& root) {
  return FormWriter(root).Write();
}

}  // namespace core
