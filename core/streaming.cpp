#include "core/streaming.h"

#include <memory>
#include <utility>
#include <vector>

#include "core/files.h"
#include "core/formparser.h"
#include "core/formreader.h"
#include "core/formwriter.h"
#include "core/sysutils.h"
#include "core/typinfo.h"

namespace core {

namespace {

// Definitions are kilobytes; this keeps a wrong file (a device, an image) from eating memory.
constexpr std::size_t kMaxDefinitionBytes = 64 * 1024 * 1024;

// A registered definition, where it stays for the life of the program: registering its
// class again replaces what it holds, never the place.
struct Registered {
  FormDefinition definition;
  // Parsed when first read and kept: every form of a class reads the same text, and a
  // dialog shown again should not wait for the parser. Shared, so that a form reading the
  // tree keeps it while a new registration drops it.
  std::shared_ptr<const FormObject> parsed;
};

std::vector<std::unique_ptr<Registered>>& TheDefinitions() {
  static auto* definitions = new std::vector<std::unique_ptr<Registered>>;
  return *definitions;
}

Registered* Find(std::string_view className) {
  for (const auto& item : TheDefinitions()) {
    if (SameText(item->definition.className, className)) return item.get();
  }
  return nullptr;
}

}  // namespace

void ReadComponent(TComponent& root, std::string_view text, std::string_view sourceName) {
  FormObject tree = ParseFormText(text, sourceName);
  ReadFormTree(root, std::move(tree), sourceName);
}

std::string ReadDefinitionFile(const std::string& path) {
  try {
    return ReadRegularFile(path, kMaxDefinitionBytes);
  } catch (const EFOpenError& error) {
    // An open failure becomes the error type that malformed definitions raise, so a caller can
    // handle both in one place.
    throw EReadError(error.Message());
  }
}

std::unique_ptr<TComponent> ReadNewComponent(std::string_view text, std::string_view sourceName,
                                             TComponent* owner) {
  FormObject tree = ParseFormText(text, sourceName);
  auto fail = [&](const std::string& message) {
    throw EReadError(FormErrorText(sourceName, tree.classPos, message));
  };
  const TClassInfo* info = FindClass(tree.className);
  if (info == nullptr) fail("unknown class '" + Excerpt(tree.className) + "'");
  if (!info->CanCreate())
    fail("class " + info->ClassName() + " cannot be created from a definition");
  std::unique_ptr<TComponent> root;
  try {
    root.reset(info->Create(owner));
  } catch (const std::exception& e) {
    fail("cannot create a " + info->ClassName() + ": " + e.what());
  }
  ReadFormTree(*root, std::move(tree), sourceName);
  return root;
}

std::string WriteComponent(const TComponent& root) {
  return WriteFormText(root);
}

void RegisterFormDefinition(std::string_view className, std::string_view text,
                            std::string_view sourceName) {
  FormDefinition definition{std::string(className), std::string(text), std::string(sourceName)};
  if (Registered* existing = Find(className)) {
    existing->definition = std::move(definition);
    existing->parsed.reset();
    return;
  }
  TheDefinitions().push_back(std::make_unique<Registered>(Registered{std::move(definition), {}}));
}

const FormDefinition* FindFormDefinition(std::string_view className) {
  Registered* found = Find(className);
  return found != nullptr ? &found->definition : nullptr;
}

void ReadFormDefinition(TComponent& root) {
  Registered* found = Find(root.ClassName());
  if (found == nullptr) {
    throw EReadError("No form definition is registered for " + std::string(root.ClassName()));
  }
  if (!found->parsed) {
    found->parsed = std::make_shared<const FormObject>(
        ParseFormText(found->definition.text, found->definition.sourceName));
  }
  // Held while the form reads it, and the name with it: a component's constructor may
  // register a definition again meanwhile.
  const std::shared_ptr<const FormObject> tree = found->parsed;
  const std::string sourceName = found->definition.sourceName;
  ReadFormTree(root, *tree, sourceName);
}

void RequireFields(const TComponent& root) {
  const TClassInfo* info = root.ClassInfo();
  if (info == nullptr) return;
  for (const TFieldInfo& field : info->Fields()) {
    if (field.Get(root) != nullptr) continue;
    const FormDefinition* definition = FindFormDefinition(info->ClassName());
    // The source prefix is left out when the class has no registered definition.
    const std::string source = definition != nullptr ? definition->sourceName + ": " : "";
    throw EReadError(source + "the definition of " + info->ClassName() + " makes no " +
                     field.Name() + " (a " + field.FieldClass().ClassName() + "), which " +
                     info->ClassName() + " needs");
  }
}

}  // namespace core
