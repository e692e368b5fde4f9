/*
 * Turns form definition text into components and back, and keeps the definitions a program
 * registers by class name. Text goes through ParseFormText into a FormObject tree, which
 * ReadFormTree applies to a root that exists already or is created here through the class
 * registry. Registered definitions and their parsed trees sit in one store behind one mutex.
 * RequireFields belongs after the reading, because it tests the published fields that reading
 * sets.
 */
#include "core/streaming.h"

#include <memory>
#include <mutex>
#include <unordered_map>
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

// The keys of parsed are addresses of objects that items owns, so an entry must leave parsed
// before its definition is destroyed.
struct Definitions {
  std::mutex mutex;
  std::vector<std::unique_ptr<FormDefinition>> items;
  // Each definition is parsed when first read and kept: every form of a class reads the
  // same text, and a dialog shown again should not wait for the parser.
  std::unordered_map<const FormDefinition*, std::shared_ptr<const FormObject>> parsed;
};

Definitions& TheDefinitions() {
  // Allocated once and never deleted, so the store stays usable while other static objects are
  // being destroyed.
  static Definitions* definitions = new Definitions;
  return *definitions;
}

// Under the definitions' lock.
const FormDefinition* FindLocked(const Definitions& d, std::string_view className) {
  for (const auto& item : d.items) {
    if (SameText(item->className, className)) return item.get();
  }
  return nullptr;
}

}  // namespace

void ReadComponent(TComponent& root, std::string_view text, std::string_view sourceName) {
  FormObject tree = ParseFormText(text, sourceName);
  ReadFormTree(root, tree, sourceName);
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
  // Throws on every call, which is why info can be used after the null check below without a
  // return.
  auto fail = [&](const std::string& message) {
    throw EReadError(FormErrorText(sourceName, tree.classPos, message));
  };
  const TClassInfo* info = FindClass(tree.className);
  if (info == nullptr) fail("unknown class '" + tree.className + "'");
  if (!info->CanCreate())
    fail("class " + info->ClassName() + " cannot be created from a definition");
  std::unique_ptr<TComponent> root;
  // A standard exception from the constructor comes out as EReadError with the position of the
  // class name, so the message points at the definition that asked for the object.
  try {
    root.reset(info->Create(owner));
  } catch (const std::exception& e) {
    fail("cannot create a " + info->ClassName() + ": " + e.what());
  }
  // root still holds the component here, so an exception from the reader deletes it on the way
  // out.
  ReadFormTree(*root, tree, sourceName);
  return root;
}

std::string WriteComponent(const TComponent& root) {
  return WriteFormText(root);
}

void RegisterFormDefinition(std::string_view className, std::string_view text,
                            std::string_view sourceName) {
  Definitions& d = TheDefinitions();
  std::lock_guard lock(d.mutex);
  auto item = std::make_unique<FormDefinition>(
      FormDefinition{std::string(className), std::string(text), std::string(sourceName)});
  for (auto& existing : d.items) {
    if (SameText(existing->className, className)) {
      // This comes before the assignment, which frees the old definition. Left in place, the entry
      // would be keyed by a dead address, and a later definition allocated there would get the old
      // tree. A reader already using that tree keeps it through its own shared pointer.
      d.parsed.erase(existing.get());
      existing = std::move(item);
      return;
    }
  }
  d.items.push_back(std::move(item));
}

// The pointer outlives the lock. Adding other classes does not move the definition, but
// registering the same name again destroys it.
const FormDefinition* FindFormDefinition(std::string_view className) {
  Definitions& d = TheDefinitions();
  std::lock_guard lock(d.mutex);
  return FindLocked(d, className);
}

void ReadFormDefinition(TComponent& root) {
  std::shared_ptr<const FormObject> tree;
  std::string sourceName;
  {
    // Found and parsed under one lock: a definition registered again meanwhile would free
    // the one found.
    Definitions& d = TheDefinitions();
    std::lock_guard lock(d.mutex);
    const FormDefinition* definition = FindLocked(d, root.ClassName());
    if (definition == nullptr) {
      throw EReadError("No form definition is registered for " + std::string(root.ClassName()));
    }
    // The first read creates an empty entry. If parsing throws, the entry stays empty and the next
    // read parses again.
    std::shared_ptr<const FormObject>& kept = d.parsed[definition];
    if (!kept) {
      kept = std::make_shared<const FormObject>(
          ParseFormText(definition->text, definition->sourceName));
    }
    tree = kept;
    sourceName = definition->sourceName;
  }
  // Runs after the lock is released, on the shared tree and a copy of the source name. Setters or
  // constructors called from here may read another registered definition, and locking this
  // non-recursive mutex twice would hang.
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
