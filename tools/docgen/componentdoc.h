#pragma once
// docs/components.md: the published properties and events of the components, written from
// their class descriptions (name, type, the value a new component has) and the texts in
// descriptions.cpp (what each one does).

#include <span>
#include <string>
#include <string_view>

#include "core/sysutils.h"

namespace docgen {

// What a class and each of its published members are for. Members come in groups so
// that classes share the texts of what they inherit; the first group that names a member
// gives its text.
struct MemberText {
  std::string_view name;
  std::string_view text;
};
using MemberGroup = std::span<const MemberText>;
struct ClassText {
  std::string_view className;
  std::string_view header;   // the header a program includes
  std::string_view target;   // the CMake target that brings it
  std::string_view summary;  // a sentence or two
  std::span<const MemberGroup> groups;
};

// The components documented, in the order they appear.
std::span<const ClassText> DocumentedClasses();

// A text without its member, or a member without its text.
class EDocumentation : public core::Exception {
 public:
  using Exception::Exception;
};

// The whole Markdown file. Needs the application object (components are created to read
// the values they start with). Raises EDocumentation naming every published member
// without a text and every text that no class it documents publishes.
std::string ComponentsMarkdown(std::span<const ClassText> classes);

}  // namespace docgen
