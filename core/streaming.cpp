#include "core/streaming.h"

#include <mutex>
#include <vector>

#include "core/sysutils.h"
#include "core/typinfo.h"

namespace core {

namespace {

struct Definitions {
  std::mutex mutex;
  std::vector<std::unique_ptr<FormDefinition>> items;
};

Definitions& TheDefinitions() {
  static Definitions* definitions = new Definitions;
  return *definitions;
}

}  // namespace

void ReadComponent(TComponent&, std::string_view, std::string_view sourceName) {
  throw EReadError(std::string(sourceName) + ": the form reader is not built yet");
}

std::unique_ptr<TComponent> ReadNewComponent(std::string_view, std::string_view sourceName,
                                             TComponent*) {
  throw EReadError(std::string(sourceName) + ": the form reader is not built yet");
}

std::string WriteComponent(const TComponent&) {
  return {};
}

void RegisterFormDefinition(std::string_view className, std::string_view text,
                            std::string_view sourceName) {
  Definitions& d = TheDefinitions();
  std::lock_guard lock(d.mutex);
  auto item = std::make_unique<FormDefinition>(
      FormDefinition{std::string(className), std::string(text), std::string(sourceName)});
  for (auto& existing : d.items) {
    if (SameText(existing->className, className)) {
      existing = std::move(item);
      return;
    }
  }
  d.items.push_back(std::move(item));
}

const FormDefinition* FindFormDefinition(std::string_view className) {
  Definitions& d = TheDefinitions();
  std::lock_guard lock(d.mutex);
  for (const auto& item : d.items) {
    if (SameText(item->className, className)) return item.get();
  }
  return nullptr;
}

void ReadFormDefinition(TComponent& root) {
  const FormDefinition* definition = FindFormDefinition(root.ClassName());
  if (definition == nullptr) {
    throw EReadError("No form definition is registered for " + std::string(root.ClassName()));
  }
  ReadComponent(root, definition->text, definition->sourceName);
}

}  // namespace core
