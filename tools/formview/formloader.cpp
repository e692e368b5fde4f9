#include "tools/formview/formloader.h"

#include <memory>
#include <utility>

#include "core/formparser.h"
#include "core/formreader.h"
#include "core/streaming.h"
#include "core/sysutils.h"
#include "core/typinfo.h"

namespace formview {

namespace {

const core::TClassInfo& FormClass() {
  return ui::TForm::StaticClassInfo();
}

[[noreturn]] void Fail(const std::string& sourceName, core::SourcePos pos,
                       const std::string& message) {
  throw core::EReadError(core::FormErrorText(sourceName, pos, message));
}

// The property a (possibly dotted) name reaches from info, or nullptr.
const core::TPropInfo* ResolveProperty(const core::TClassInfo* info, std::string_view path) {
  for (;;) {
    if (info == nullptr) return nullptr;
    std::size_t dot = path.find('.');
    const core::TPropInfo* prop = info->FindProperty(path.substr(0, dot));
    if (prop == nullptr || dot == std::string_view::npos) return prop;
    if (prop->Kind() != core::TTypeKind::tkClass) return nullptr;
    info = prop->PropClass();
    path = path.substr(dot + 1);
  }
}

// Removes every event binding from the tree. Objects of unknown classes keep theirs:
// the reader reports the class.
void DropEvents(core::FormObject& object, const core::TClassInfo* info) {
  std::erase_if(object.properties, [&](const core::FormProperty& p) {
    const core::TPropInfo* prop = ResolveProperty(info, p.name);
    return prop != nullptr && prop->Kind() == core::TTypeKind::tkMethod;
  });
  for (core::FormObject& child : object.children)
    DropEvents(child, core::FindClass(child.className));
}

ui::TForm& Adopt(std::unique_ptr<core::TComponent> component) {
  auto& form = static_cast<ui::TForm&>(*component);
  component.release();  // the owner holds it from here
  return form;
}

std::unique_ptr<core::TComponent> Create(const core::TClassInfo& info, core::TComponent* owner) {
  return std::unique_ptr<core::TComponent>(info.Create(owner));
}

// Registers text as the definition of a class for the life of the swap, then puts the
// embedded one back.
class EmbeddedTextSwap {
 public:
  EmbeddedTextSwap(const std::string& className, std::string_view text,
                   const std::string& sourceName)
      : embedded_(*core::FindFormDefinition(className)) {
    core::RegisterFormDefinition(className, text, sourceName);
  }
  ~EmbeddedTextSwap() {
    core::RegisterFormDefinition(embedded_.className, embedded_.text, embedded_.sourceName);
  }
  EmbeddedTextSwap(const EmbeddedTextSwap&) = delete;
  EmbeddedTextSwap& operator=(const EmbeddedTextSwap&) = delete;

 private:
  core::FormDefinition embedded_;
};

}  // namespace

ui::TForm& CreateEmbeddedForm(std::string_view className, core::TComponent* owner) {
  const std::string name(className);
  if (core::FindFormDefinition(name) == nullptr)
    throw core::EReadError("the program embeds no form definition for class '" +
                           core::Excerpt(name) + "'");
  const core::TClassInfo* info = core::FindClass(name);
  if (info == nullptr || !info->InheritsFrom(FormClass()) || !info->CanCreate()) {
    throw core::EReadError("the definition embedded for '" + core::Excerpt(name) +
                           "' is not of a form class the program can create");
  }
  return Adopt(Create(*info, owner));
}

ui::TForm& CreateFormFromText(std::string_view text, const std::string& sourceName,
                              core::TComponent* owner) {
  core::FormObject tree = core::ParseFormText(text, sourceName);
  const core::TClassInfo* info = core::FindClass(tree.className);
  if (info == nullptr) {
    tree.className = FormClass().ClassName();
    info = &FormClass();
    DropEvents(tree, info);
  } else if (!info->InheritsFrom(FormClass()) || !info->CanCreate()) {
    Fail(sourceName, tree.classPos,
         info->ClassName() + " is not a form: formview previews form definitions");
  } else if (info != &FormClass() && core::FindFormDefinition(info->ClassName()) != nullptr) {
    // The class reads its definition in its constructor: this text takes the place of
    // the embedded one while it does, as an edited .dfm would after a rebuild.
    EmbeddedTextSwap swap(info->ClassName(), text, sourceName);
    return Adopt(Create(*info, owner));
  }
  std::unique_ptr<core::TComponent> form = Create(*info, owner);
  core::ReadFormTree(*form, std::move(tree), sourceName);
  return Adopt(std::move(form));
}

}  // namespace formview
