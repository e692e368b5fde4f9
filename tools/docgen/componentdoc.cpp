/*
 * Turns registered class descriptions into one Markdown text, with a section for each documented
 * class. Published members are matched by name to hand-written texts, and the values shown are
 * read from an instance created just for that. Mismatches gather in one list while the sections
 * are written and end in a single exception afterwards, so one run reports them together. Texts
 * that found a member are remembered by address in a set shared by the classes, so a text in a
 * shared group counts as used once one class publishes it.
 */
#include "tools/docgen/componentdoc.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include "core/typinfo.h"
#include "graphics/color.h"
#include "graphics/font.h"
#include "labels/LblEffct.h"
#include "ui/forms.h"

namespace docgen {

namespace {

struct NamedIntegerType {
  const core::IntegerType* type;
  std::string_view name;
  // True puts the limits after the name, in the form "TAngleRange (min..max)".
  bool showRange;
};

// Integer types have no names of their own in the descriptions.
constexpr NamedIntegerType kIntegerTypes[] = {
    {&ui::kColorPropertyType, "TColor", false},
    {&ui::kCharsetPropertyType, "TFontCharset", false},
    {&ui::kCursorType, "TCursor", false},
    {&labels::kEffectDepthType, "TEffectDepth", true},
    {&labels::kAngleRangeType, "TAngleRange", true},
    {&core::kInt32, "Integer", false},
};

// Ident tables are compared by address, not content: a copied description still matches, but an
// equal range with a separate table does not.
bool SameType(const core::IntegerType& a, const core::IntegerType& b) {
  return a.min == b.min && a.max == b.max && a.idents.data() == b.idents.data();
}

// The first match in kIntegerTypes wins. A type not listed there shows its limits, so 0 to 9 gives
// "Integer (0..9)", unless they span the whole intptr_t range.
std::string IntegerTypeName(const core::IntegerType& type) {
  const std::string range = core::IntToStr(type.min) + ".." + core::IntToStr(type.max);
  for (const NamedIntegerType& known : kIntegerTypes) {
    if (SameType(*known.type, type))
      return std::string(known.name) + (known.showRange ? " (" + range + ")" : "");
  }
  if (type.min == std::numeric_limits<std::intptr_t>::min() &&
      type.max == std::numeric_limits<std::intptr_t>::max())
    return "Integer (pointer-sized)";
  return "Integer (" + range + ")";
}

std::string TypeName(const core::TPropInfo& prop) {
  switch (prop.Kind()) {
    case core::TTypeKind::tkInteger:
      return IntegerTypeName(prop.IntType());
    case core::TTypeKind::tkEnumeration:
      return std::string(prop.Enum().TypeName());
    case core::TTypeKind::tkSet:
      return "set of " + std::string(prop.Enum().TypeName());
    case core::TTypeKind::tkBoolean:
      return "Boolean";
    case core::TTypeKind::tkString:
      return "string";
    case core::TTypeKind::tkClass:
      return prop.PropClass()->ClassName();
    case core::TTypeKind::tkComponent:
      return "component";
    case core::TTypeKind::tkMethod:
      return "event";
    case core::TTypeKind::tkBinary:
      return "bytes";
  }
  return "?";
}

// Doubles quotes inside the text, as form definitions do: It's becomes 'It''s', and an empty text
// becomes ''.
std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

// Declared ahead because NestedValues and ValueOf call each other: a sub-object may hold further
// sub-objects.
std::string ValueOf(const core::TPropInfo& prop, const core::TPersistent& object);

// A sub-object's values, as a definition writes them nested (Font.Height = -11).
std::string NestedValues(const core::TPersistent& object) {
  std::string out;
  for (const core::TPropInfo& prop : object.ClassInfo()->Properties()) {
    if (!out.empty()) out += ", ";
    out += prop.Name() + " = " + ValueOf(prop, object);
  }
  return out;
}

std::string ValueOf(const core::TPropInfo& prop, const core::TPersistent& object) {
  switch (prop.Kind()) {
    case core::TTypeKind::tkInteger: {
      const std::int64_t value = prop.GetOrd(object);
      // A named constant is preferred; the plain number appears only when the type has no ident
      // for the value.
      if (auto ident = prop.IntType().IdentOf(value)) return std::string(*ident);
      return core::IntToStr(value);
    }
    case core::TTypeKind::tkEnumeration:
      return std::string(prop.Enum().Ident(prop.GetOrd(object)));
    case core::TTypeKind::tkSet: {
      const std::int64_t bits = prop.GetOrd(object);
      std::string out;
      for (int i = 0; i < prop.Enum().Count(); ++i) {
        // Bit i stands for the enumeration's i-th value, and the shift binds tighter than the
        // mask: bits 5 (binary 101) lists values 0 and 2.
        if ((bits >> i & 1) == 0) continue;
        if (!out.empty()) out += ", ";
        out += prop.Enum().Ident(i);
      }
      return "[" + out + "]";
    }
    case core::TTypeKind::tkBoolean:
      return prop.GetOrd(object) != 0 ? "True" : "False";
    case core::TTypeKind::tkString:
      return Quoted(prop.GetStr(object));
    case core::TTypeKind::tkClass: {
      const core::TPersistent* sub = prop.GetObject(object);
      return sub != nullptr ? NestedValues(*sub) : "none";
    }
    case core::TTypeKind::tkComponent:
      return prop.GetComponent(object) != nullptr ? "set" : "none";
    case core::TTypeKind::tkMethod:
      return "";
    case core::TTypeKind::tkBinary:
      return core::IntToStr(static_cast<std::int64_t>(prop.GetBytes(object).size())) + " bytes";
  }
  return "?";
}

// Pipes would end a table cell.
std::string Cell(std::string text) {
  std::string out;
  for (char c : text) {
    if (c == '|') out += '\\';
    out += c;
  }
  return out;
}

// Returns the address of the table entry itself, not of a copy, because WriteClass and
// ComponentsMarkdown compare these addresses to learn which texts were used. Earlier groups win;
// nullptr means no group names the member.
const MemberText* FindText(const ClassText& doc, std::string_view name) {
  for (const MemberGroup& group : doc.groups) {
    for (const MemberText& member : group) {
      if (member.name == name) return &member;
    }
  }
  return nullptr;
}

void WriteClass(std::ostream& out, const ClassText& doc, std::set<const MemberText*>& used,
                std::vector<std::string>& problems) {
  const std::string className(doc.className);
  const core::TClassInfo* info = core::FindClass(className);
  if (info == nullptr) {
    // Returning here marks none of the class's texts as used, so those that no other class claims
    // are reported too.
    problems.push_back(className + " is not registered");
    return;
  }
  // Supplies the "New component" column. Application must exist by now, since it is passed as the
  // owner; the unique_ptr destroys the instance when this function returns.
  const std::unique_ptr<core::TComponent> fresh(info->Create(ui::Application));
  // Properties and events come mixed in one walk but go into separate tables, so their rows are
  // buffered until the headings are written.
  std::ostringstream properties;
  std::ostringstream events;
  std::vector<const core::EnumInfo*> enums;
  for (const core::TPropInfo& prop : info->Properties()) {
    if (prop.Kind() == core::TTypeKind::tkEnumeration || prop.Kind() == core::TTypeKind::tkSet) {
      // Compared by type name, so an enumeration and a set over it share one row, placed where the
      // type was first met.
      const bool listed = std::any_of(enums.begin(), enums.end(), [&](const core::EnumInfo* e) {
        return e->TypeName() == prop.Enum().TypeName();
      });
      if (!listed) enums.push_back(&prop.Enum());
    }
    const MemberText* text = FindText(doc, prop.Name());
    if (text == nullptr) {
      problems.push_back(className + "." + prop.Name() + " has no text in descriptions.cpp");
      // Skips only this row; the walk goes on so that later members without a text are reported as
      // well.
      continue;
    }
    used.insert(text);
    if (prop.Kind() == core::TTypeKind::tkMethod) {
      events << "| `" << prop.Name() << "` | " << Cell(std::string(text->text)) << " |\n";
    } else {
      properties << "| `" << prop.Name() << "` | " << Cell(TypeName(prop)) << " | `"
                 << Cell(ValueOf(prop, *fresh)) << "` | " << Cell(std::string(text->text))
                 << " |\n";
    }
  }

  out << "## " << className << "\n\n"
      << doc.summary << "\n\n"
      << "`#include \"" << doc.header << "\"`, target `" << doc.target << "`.\n\n"
      << "| Property | Type | New component | What it does |\n"
      << "|---|---|---|---|\n"
      << properties.str();
  // Without rows the heading is left out too; the enumeration table below does the same.
  if (!events.str().empty()) {
    out << "\n| Event | When it is raised |\n"
        << "|---|---|\n"
        << events.str();
  }
  if (!enums.empty()) {
    out << "\n| Enumeration | Values, in order |\n"
        << "|---|---|\n";
    for (const core::EnumInfo* e : enums) {
      out << "| `" << e->TypeName() << "` |";
      for (int i = 0; i < e->Count(); ++i)
        out << (i == 0 ? " " : ", ") << e->Ident(i);
      out << " |\n";
    }
  }
  out << "\n";
}

}  // namespace

std::string ComponentsMarkdown(std::span<const ClassText> classes) {
  std::ostringstream out;
  out << "# Components\n\n"
         "The published properties and events of the components, as a form definition sets\n"
         "them and a program reads and writes them (`P()`, `SetP(value)`). \"New component\"\n"
         "is what a component created in code starts with; a definition stores only what\n"
         "differs from it.\n\n"
         "This file is written by `tools/docgen` from the components' class descriptions; the\n"
         "test `Docs.Components` fails when it and the code disagree. After changing a\n"
         "component, rewrite it with `build/default/tools/docgen/docgen -o "
         "docs/components.md`.\n\n";
  std::vector<std::string> problems;
  std::set<const MemberText*> used;
  for (const ClassText& doc : classes)
    WriteClass(out, doc, used, problems);
  // A group shared by several classes is visited once for each of them; a set of addresses still
  // reports its unused text only once.
  std::set<const MemberText*> unused;
  for (const ClassText& doc : classes) {
    for (const MemberGroup& group : doc.groups) {
      for (const MemberText& member : group) {
        if (!used.contains(&member)) unused.insert(&member);
      }
    }
  }
  for (const MemberText* member : unused)
    problems.push_back(std::string(member->name) + " has a text but no class publishes it");
  // Checked only after the last class, and the Markdown built so far is dropped: a caller gets a
  // complete document or an exception.
  if (!problems.empty()) {
    std::string message = "the documentation does not match the code:";
    for (const std::string& problem : problems)
      message += " " + problem + ";";
    message.pop_back();
    throw EDocumentation(message);
  }
  // The introduction and each section end in a blank line, so there is a newline to drop even when
  // no classes were given.
  std::string text = out.str();
  text.pop_back();  // one newline at the end, not two
  return text;
}

}  // namespace docgen
