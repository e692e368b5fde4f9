/*
 * Builds live components from a parsed tree: first a walk over the objects, then the steps that
 * need them all to exist. ReadRoot checks the class, names the root, reads properties and
 * children, resolves references, binds fields and calls Loaded last. created_ and createdAt_ grow
 * in step during the walk and later serve Loaded, error positions and Undo. An exception from any
 * step passes through Undo and is then thrown on.
 */
#include "core/formreader.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/propertyreader.h"
#include "core/sysutils.h"
#include "core/typinfo.h"

namespace core {

namespace {

// Good for one Read: created_ is not emptied on success, so a failing second Read would also
// destroy the components of the first.
class FormReader {
 public:
  // Members are initialised in the order of their declaration, so source_ must stay declared
  // before properties_, which receives it.
  FormReader(TComponent& root, std::string_view source, bool takeStrings)
      : root_(root), source_(source), properties_(root, source_, takeStrings) {}

  void Read(const FormObject& tree) {
    // Both are saved before ReadRoot can change them, as Undo needs them.
    const std::string oldName = root_.Name();
    const bool wasLoading = root_.IsLoading();
    try {
      ReadRoot(tree);
    } catch (...) {
      Undo(oldName, wasLoading);
      throw;
    }
  }

 private:
  [[noreturn]] void Fail(SourcePos pos, std::string_view message) const {
    source_.Fail(pos, message);
  }
  template <typename F>
  void Guarded(SourcePos pos, std::string_view what, F&& f) const {
    source_.Guarded(pos, what, std::forward<F>(f));
  }

  // The class check comes before BeginLoading and naming, so a definition of the wrong class fails
  // with the root still unchanged.
  void ReadRoot(const FormObject& tree) {
    rootInfo_ = root_.ClassInfo();
    if (rootInfo_ == nullptr || !SameText(rootInfo_->ClassName(), tree.className)) {
      Fail(tree.classPos, "the definition is of " + tree.className + ", but it is read into a " +
                              std::string(root_.ClassName()));
    }
    root_.BeginLoading();
    if (!tree.name.empty()) Guarded(tree.namePos, "cannot name the root", [&] { NameRoot(tree); });
    treeName_ = tree.name;
    ReadProperties(root_, *rootInfo_, tree);
    ReadChildren(root_, tree);
    ResolveReferences();
    BindFields();
    // Loaded runs when properties, references and fields are set, on the root first and then in
    // creation order. A failure here still undoes the whole read.
    Guarded(tree.pos, "Loaded of " + root_.Name(), [&] { root_.Loaded(); });
    for (std::size_t i = 0; i < created_.size(); ++i) {
      TComponent* c = created_[i];
      Guarded(createdAt_[i], "Loaded of " + c->Name(), [&] { c->Loaded(); });
    }
  }

  // A form whose name its owner already gives another component gets the next free
  // Name_1, Name_2, ... as desktop libraries do for a second instance of one form; not
  // one that a component of its own definition has.
  void NameRoot(const FormObject& tree) {
    TComponent* owner = root_.Owner();
    // If the owner holds Form1 and Form1_1, a root written Form1 becomes Form1_2. The name as
    // written is not checked against the tree: a child with the root's own name is an error for
    // CreateChild to report, not a reason to rename.
    auto taken = [&](const std::string& name) {
      if (owner == nullptr) return false;
      TComponent* other = owner->FindComponent(name);
      return (other != nullptr && other != &root_) || SameText(owner->Name(), name) ||
             (name != tree.name && NamedIn(tree, name));
    };
    std::string unique = tree.name;
    for (int n = 1; taken(unique); ++n)
      unique = tree.name + "_" + IntToStr(n);
    root_.SetName(unique);
  }

  static bool NamedIn(const FormObject& obj, std::string_view name) {
    return std::any_of(obj.children.begin(), obj.children.end(), [&](const FormObject& c) {
      return SameText(c.name, name) || NamedIn(c, name);
    });
  }

  // A component gets its parent before its properties, and its properties before its own children.
  // Parents thus precede children in created_, which Undo relies on.
  void ReadChildren(TComponent& parent, const FormObject& obj) {
    for (const FormObject& child : obj.children) {
      const TClassInfo& info = ChildClass(child);
      TComponent* c = CreateChild(info, child);
      Guarded(child.pos, "cannot place " + (child.name.empty() ? child.className : child.name),
              [&] { c->SetParentComponent(&parent); });
      ReadProperties(*c, info, child);
      ReadChildren(*c, child);
    }
  }

  // The classes of the root's fields come first, so a class used as a field's type is found
  // without asking FindClass. Null if neither knows the name.
  const TClassInfo* FindChildClass(std::string_view name) const {
    for (const TFieldInfo& f : rootInfo_->Fields()) {
      const TClassInfo& c = f.FieldClass();
      if (SameText(c.ClassName(), name)) return &c;
    }
    return FindClass(name);
  }

  const TClassInfo& ChildClass(const FormObject& obj) const {
    const TClassInfo* info = FindChildClass(obj.className);
    if (info == nullptr) Fail(obj.classPos, "unknown class " + Quoted(obj.className));
    if (!info->CanCreate()) {
      Fail(obj.classPos, "class " + info->ClassName() + " cannot be created from a definition");
    }
    return *info;
  }

  // Components at every depth are created with the root as owner, so names must be unique in the
  // whole definition, not just among siblings. If a root written Form1 was renamed Form1_1, a
  // child may have neither name.
  TComponent* CreateChild(const TClassInfo& info, const FormObject& obj) {
    if (!obj.name.empty() && (root_.FindComponent(obj.name) != nullptr ||
                              SameText(obj.name, root_.Name()) || SameText(obj.name, treeName_))) {
      Fail(obj.namePos, "duplicate component name " + Quoted(obj.name));
    }
    TComponent* c = nullptr;
    Guarded(obj.classPos, "cannot create a " + info.ClassName(), [&] {
      TComponent::LoadingConstruction loading;
      c = info.Create(&root_);
    });
    // Recorded before anything else can fail, so that Undo destroys the component if naming it
    // throws.
    created_.push_back(c);
    createdAt_.push_back(obj.pos);
    c->BeginLoading();
    if (!obj.name.empty())
      Guarded(obj.namePos, "cannot name the component", [&] { c->SetName(obj.name); });
    return c;
  }

  // Applies the values in the order written; references to components are collected in properties_
  // and set by ResolveReferences.
  void ReadProperties(TComponent& component, const TClassInfo& info, const FormObject& obj) {
    for (const FormProperty& p : obj.properties)
      properties_.Read(component, info, p);
  }

  TComponent* FindReferenced(std::string_view name) const {
    if (SameText(name, root_.Name())) return &root_;
    return root_.FindComponent(name);
  }

  // References may point forward, so they are set once every component exists; all
  // are checked before the first is set.
  void ResolveReferences() {
    const std::vector<PropertyReader::Reference>& references = properties_.References();
    // Parallel to references: targets[i] belongs to references[i].
    std::vector<TComponent*> targets;
    for (const PropertyReader::Reference& r : references) {
      TComponent* target = FindReferenced(r.value->text);
      if (target == nullptr) {
        Fail(r.value->pos, "unknown component " + Quoted(r.value->text) + " for " + r.prop->Name());
      }
      targets.push_back(target);
    }
    for (std::size_t i = 0; i < references.size(); ++i) {
      const PropertyReader::Reference& r = references[i];
      bool accepted = false;
      Guarded(r.value->pos, "cannot set " + r.prop->Name(),
              [&] { accepted = r.prop->SetComponent(*r.object, targets[i]); });
      // A refusal is reported apart from an exception in the setter, which Guarded handles, so the
      // message can name the class of the target.
      if (!accepted) {
        Fail(r.value->pos, r.prop->Name() + " cannot refer to " + r.value->text + ", a " +
                               std::string(targets[i]->ClassName()));
      }
    }
  }

  void BindFields() {
    for (const TFieldInfo& f : rootInfo_->Fields()) {
      TComponent* c = root_.FindComponent(f.Name());
      // A field with no component of its name keeps its value.
      if (c == nullptr) continue;
      if (!f.Set(root_, c)) {
        auto it = std::find(created_.begin(), created_.end(), c);
        // The component found may have belonged to the root before the read; it has no place in
        // the text, so the error then points to 1:1.
        SourcePos pos = it != created_.end() ? createdAt_[it - created_.begin()] : SourcePos{};
        Fail(pos, "field " + f.Name() + " of " + rootInfo_->ClassName() + " is a " +
                      f.FieldClass().ClassName() + ", but the definition makes it a " +
                      std::string(c->ClassName()));
      }
    }
  }

  // Leaves root as it was: no field points at what is about to go, and the
  // components created are destroyed newest first (children before their parents).
  void Undo(const std::string& oldName, bool wasLoading) {
    if (rootInfo_ != nullptr) {
      for (const TFieldInfo& f : rootInfo_->Fields()) {
        // Must come before the deletes, while the pointers still compare with live components.
        // Fields that point elsewhere are left alone.
        if (std::find(created_.begin(), created_.end(), f.Get(root_)) != created_.end()) {
          f.Set(root_, nullptr);
        }
      }
    }
    while (!created_.empty()) {
      delete created_.back();
      created_.pop_back();
    }
    // An exception leaving here would replace the one Read is about to throw on.
    try {
      root_.SetName(oldName);
    } catch (const Exception&) {
      // The old name was valid before; nothing can have taken it since.
    }
    // A root that was already loading when Read began stays in that state.
    if (!wasLoading) root_.CancelLoading();
  }

  TComponent& root_;
  DefinitionSource source_;
  PropertyReader properties_;
  const TClassInfo* rootInfo_ = nullptr;
  std::string treeName_;              // the root's name as written, taken even when it was renamed
  std::vector<TComponent*> created_;  // in creation order; the owner rule owns them
  std::vector<SourcePos> createdAt_;
};

}  // namespace

void ReadFormTree(TComponent& root, const FormObject& tree, std::string_view sourceName) {
  FormReader(root, sourceName, false).Read(tree);
}

// Inside, tree is an lvalue and Read takes it as const, so the flag is what tells PropertyReader
// that it may take the strings.
void ReadFormTree(TComponent& root, FormObject&& tree, std::string_view sourceName) {
  FormReader(root, sourceName, true).Read(tree);
}

}  // namespace core
