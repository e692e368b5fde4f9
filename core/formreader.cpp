/*
 * Builds live components below a given root from a parsed object tree. The walk goes down the tree
 * once, creating, naming and placing a component, then applying its properties, then turning to
 * its children. References to other components are queued on the way, because their targets may
 * not exist yet. After the walk the queue is resolved, the root's fields are bound and Loaded is
 * called, in that order. An exception at any stage reaches one handler, which destroys the
 * components created and passes the error on. The queue points into the tree, so the tree must
 * stay alive and unchanged during the reading.
 */
#include "core/formreader.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/sysutils.h"
#include "core/typinfo.h"

namespace core {

namespace {

std::string Quoted(std::string_view s) {
  return "'" + std::string(s) + "'";
}

std::string IdentList(const EnumInfo& e) {
  std::string list;
  for (int i = 0; i < e.Count(); ++i) {
    if (i > 0) list += ", ";
    list += e.Ident(i);
  }
  return list;
}

std::string_view KindName(FormValue::Kind kind) {
  switch (kind) {
    case FormValue::Kind::kInteger:
      return "a number";
    case FormValue::Kind::kString:
      return "a string";
    case FormValue::Kind::kIdent:
      return "an identifier";
    case FormValue::Kind::kSet:
      return "a set";
    case FormValue::Kind::kBinary:
      return "binary data";
  }
  return "a value";
}

// WrongType joins this with KindName: a string given to an integer property Width reads "Width
// expects an integer, not a string".
std::string_view Expected(TTypeKind kind) {
  switch (kind) {
    case TTypeKind::tkInteger:
      return "an integer";
    case TTypeKind::tkEnumeration:
      return "an identifier";
    case TTypeKind::tkSet:
      return "a set [a, b]";
    case TTypeKind::tkBoolean:
      return "True or False";
    case TTypeKind::tkString:
      return "a string";
    case TTypeKind::tkClass:
      return "its own properties";
    case TTypeKind::tkComponent:
      return "a component name";
    case TTypeKind::tkMethod:
      return "a method name";
    case TTypeKind::tkBinary:
      return "binary data {...}";
  }
  return "a value";
}

// Holds the state of a single reading. The queued references are not cleared at the end, so a
// second Read on the same object would resolve the first tree's references again; ReadFormTree
// makes a new reader per call.
class FormReader {
 public:
  FormReader(TComponent& root, std::string_view source) : root_(root), source_(source) {}

  void Read(const FormObject& tree) {
    // Both values must be taken before ReadRoot, which renames the root and puts it into the
    // loading state.
    const std::string oldName = root_.Name();
    const bool wasLoading = root_.IsLoading();
    try {
      ReadRoot(tree);
    } catch (...) {
      // The handler takes exceptions of any type, so running out of memory is rolled back as well.
      // The caller then gets the original exception.
      Undo(oldName, wasLoading);
      throw;
    }
  }

 private:
  // A component reference waiting for ResolveReferences. The object may be a sub-object reached by
  // a dotted name rather than a component, and value points into the tree, supplying both the name
  // to look up and the position for errors.
  struct Reference {
    TPersistent* object;
    const TPropInfo* prop;
    const FormValue* value;
  };

  [[noreturn]] void Fail(SourcePos pos, std::string_view message) const {
    throw EReadError(FormErrorText(source_, pos, message));
  }

  // Runs a setter (or Loaded); whatever it raises becomes a read error at pos.
  template <typename F>
  void Guarded(SourcePos pos, std::string_view what, F&& f) const {
    try {
      f();
    } catch (const EReadError&) {
      // Such an error already has a position, often a more exact one, so it passes unchanged. This
      // handler must stay ahead of the general one, which would put a second position and message
      // around it.
      throw;
    } catch (const std::exception& e) {
      Fail(pos, std::string(what) + ": " + e.what());
    }
  }

  void ReadRoot(const FormObject& tree) {
    // Set before anything else, since child classes, event methods and fields are all looked up
    // through it. It may be null here, which is why Undo tests it.
    rootInfo_ = root_.ClassInfo();
    if (rootInfo_ == nullptr || !SameText(rootInfo_->ClassName(), tree.className)) {
      Fail(tree.classPos, "the definition is of " + tree.className + ", but it is read into a " +
                              std::string(root_.ClassName()));
    }
    // Loading starts before the name and the first property are set, so the setters run on a root
    // that is already loading. A definition without a name leaves the root's present name alone.
    root_.BeginLoading();
    if (!tree.name.empty()) Guarded(tree.namePos, "cannot name the root", [&] { NameRoot(tree); });
    // CreateChild compares child names with this, so it must be filled before ReadChildren runs.
    treeName_ = tree.name;
    ReadProperties(root_, *rootInfo_, tree);
    ReadChildren(root_, tree);
    // Nothing may call Loaded before this point: references and fields have to be in place so that
    // a Loaded method finds its component fully linked.
    ResolveReferences();
    BindFields();
    Guarded(tree.pos, "Loaded of " + root_.Name(), [&] { root_.Loaded(); });
    // The root comes first, then the components in creation order, so a parent's Loaded runs
    // before those of its children.
    for (std::size_t i = 0; i < created_.size(); ++i) {
      TComponent* c = created_[i];
      Guarded(createdAt_[i], "Loaded of " + c->Name(), [&] { c->Loaded(); });
    }
  }

  // A form whose name its owner already gives another component gets the next free
  // Name_1, Name_2, ... as desktop libraries do for a second instance of one form; not
  // one that a component of its own definition has.
  void NameRoot(const FormObject& tree) {
    // If the owner already has a Form1, a second Form1 tries Form1_1; if that is taken in the
    // owner or appears inside this definition, it tries Form1_2. A root without an owner keeps the
    // name as written.
    TComponent* owner = root_.Owner();
    auto taken = [&](const std::string& name) {
      if (owner == nullptr) return false;
      TComponent* other = owner->FindComponent(name);
      // The root may itself be the component found, which is no clash. The search of the
      // definition is skipped for the unchanged name: a child named like the root is an error for
      // CreateChild to report, not a reason to rename the root.
      return (other != nullptr && other != &root_) || SameText(owner->Name(), name) ||
             (name != tree.name && NamedIn(tree, name));
    };
    std::string unique = tree.name;
    for (int n = 1; taken(unique); ++n)
      unique = tree.name + "_" + IntToStr(n);
    root_.SetName(unique);
  }

  // Searches all levels below obj, but does not compare the name of obj itself.
  static bool NamedIn(const FormObject& obj, std::string_view name) {
    return std::any_of(obj.children.begin(), obj.children.end(), [&](const FormObject& c) {
      return SameText(c.name, name) || NamedIn(c, name);
    });
  }

  // The parent is set before the properties, so setters run on a component already in place, and a
  // component has its own properties before its children exist. With Button1 inside Panel1 and
  // Edit1 after it, the creation order is Panel1, Button1, Edit1.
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

  // Classes of the root's published fields come first, so a class used by a field needs no entry
  // that FindClass can find, and it wins over one of the same name there.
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

  // The root owns the new component however deep it is nested, so names must be unique in the
  // whole definition, not just under one parent. If the root was written as Form1 but renamed
  // Form1_1, a child may have neither name.
  TComponent* CreateChild(const TClassInfo& info, const FormObject& obj) {
    if (!obj.name.empty() && (root_.FindComponent(obj.name) != nullptr ||
                              SameText(obj.name, root_.Name()) || SameText(obj.name, treeName_))) {
      Fail(obj.namePos, "duplicate component name " + Quoted(obj.name));
    }
    TComponent* c = nullptr;
    Guarded(obj.classPos, "cannot create a " + info.ClassName(), [&] {
      // Lives for the constructor call and ends with the lambda, before BeginLoading.
      TComponent::LoadingConstruction loading;
      c = info.Create(&root_);
    });
    // Recorded as soon as it exists: if naming, placing or a setter fails later, Undo finds it
    // here and destroys it.
    created_.push_back(c);
    createdAt_.push_back(obj.pos);
    c->BeginLoading();
    if (!obj.name.empty())
      Guarded(obj.namePos, "cannot name the component", [&] { c->SetName(obj.name); });
    return c;
  }

  void ReadProperties(TComponent& component, const TClassInfo& info, const FormObject& obj) {
    for (const FormProperty& p : obj.properties)
      ReadProperty(component, info, p);
  }

  // Follows a dotted name one step at a time. For Font.Height, Font must be a property of kind
  // tkClass whose object is set; the loop then goes on with that object and the path Height, which
  // has no dot and so receives the value.
  void ReadProperty(TComponent& component, const TClassInfo& info, const FormProperty& p) {
    TPersistent* object = &component;
    const TClassInfo* objectInfo = &info;
    std::string_view path = p.name;
    for (;;) {
      std::size_t dot = path.find('.');
      // Without a dot the count is npos, and substr then takes all that is left of the path.
      std::string_view step = path.substr(0, dot);
      const TPropInfo* prop = objectInfo->FindProperty(step);
      if (prop == nullptr) {
        // Tried after the lookup has failed, so a published Left or Top takes precedence. It
        // applies to the component itself, not to a sub-object: Font.Left stays an unknown
        // property.
        if (dot == std::string_view::npos && object == &component &&
            ReadDesignPosition(component, p)) {
          return;
        }
        Fail(p.pos, "unknown property " + Quoted(step) + " of " + objectInfo->ClassName());
      }
      if (dot == std::string_view::npos) {
        ApplyValue(*object, *prop, p);
        return;
      }
      if (prop->Kind() != TTypeKind::tkClass) {
        Fail(p.pos, "property " + prop->Name() + " of " + objectInfo->ClassName() +
                        " has no properties of its own");
      }
      TPersistent* sub = prop->GetObject(*object);
      if (sub == nullptr)
        Fail(p.pos, prop->Name() + " of " + objectInfo->ClassName() + " is not set");
      // The object's actual class is preferred, so that properties added by a class derived from
      // the declared one can be reached. The declared class serves when the object has no
      // description.
      const TClassInfo* subInfo = sub->ClassInfo();
      object = sub;
      objectInfo = subInfo != nullptr ? subInfo : prop->PropClass();
      path = path.substr(dot + 1);
    }
  }

  // Left and Top of a component whose class has no position: kept for the designer.
  bool ReadDesignPosition(TComponent& component, const FormProperty& p) {
    bool left = SameText(p.name, "Left");
    // False means the name is neither of the two, and the caller reports the unknown property.
    if (!left && !SameText(p.name, "Top")) return false;
    if (p.value.kind != FormValue::Kind::kInteger)
      Fail(p.value.pos, p.name + " expects an integer");
    // The check makes the narrowing casts below lossless.
    std::int64_t v = CheckRange(p, kInt32, p.value.integer, p.value.pos);
    if (left) {
      component.SetDesignLeft(static_cast<std::int32_t>(v));
    } else {
      component.SetDesignTop(static_cast<std::int32_t>(v));
    }
    return true;
  }

  std::int64_t CheckRange(const FormProperty& p, const IntegerType& type, std::int64_t v,
                          SourcePos pos) const {
    if (v < type.min || v > type.max) {
      Fail(pos, "value " + IntToStr(v) + " is out of range for " + p.name + " (" +
                    IntToStr(type.min) + ".." + IntToStr(type.max) + ")");
    }
    return v;
  }

  [[noreturn]] void WrongType(const FormProperty& p, const TPropInfo& prop) const {
    Fail(p.value.pos, p.name + " expects " + std::string(Expected(prop.Kind())) + ", not " +
                          std::string(KindName(p.value.kind)));
  }

  // Checks the kind and the content of a value before calling the setter, so a faulty value is
  // reported at its own position, while an exception from the setter is reported at the property
  // name.
  void ApplyValue(TPersistent& object, const TPropInfo& prop, const FormProperty& p) {
    const FormValue& v = p.value;
    auto need = [&](FormValue::Kind kind) {
      if (v.kind != kind) WrongType(p, prop);
    };
    std::string what = "cannot set " + p.name;
    switch (prop.Kind()) {
      case TTypeKind::tkInteger: {
        std::int64_t n = 0;
        // An identifier is accepted where the type has a table of names. Otherwise it falls to the
        // integer test and is reported as a wrong type. A named value goes through the same range
        // check as a number.
        if (v.kind == FormValue::Kind::kIdent && !prop.IntType().idents.empty()) {
          auto found = prop.IntType().FindIdent(v.text);
          if (!found) Fail(v.pos, Quoted(v.text) + " is not a value of " + p.name);
          n = *found;
        } else {
          need(FormValue::Kind::kInteger);
          n = v.integer;
        }
        CheckRange(p, prop.IntType(), n, v.pos);
        Guarded(p.pos, what, [&] { prop.SetOrd(object, n); });
        return;
      }
      case TTypeKind::tkEnumeration: {
        need(FormValue::Kind::kIdent);
        auto found = prop.Enum().Find(v.text);
        if (!found) {
          Fail(v.pos, Quoted(v.text) + " is not a value of " + std::string(prop.Enum().TypeName()) +
                          " (" + IdentList(prop.Enum()) + ")");
        }
        Guarded(p.pos, what, [&] { prop.SetOrd(object, *found); });
        return;
      }
      case TTypeKind::tkSet: {
        need(FormValue::Kind::kSet);
        std::uint64_t bits = 0;
        for (const FormValue::Element& e : v.elements) {
          auto found = prop.Enum().Find(e.ident);
          if (!found) {
            Fail(e.pos, Quoted(e.ident) + " is not a value of " +
                            std::string(prop.Enum().TypeName()) + " (" + IdentList(prop.Enum()) +
                            ")");
          }
          // An identifier's ordinal is its bit number, so ordinals 0 and 2 give 1 + 4 = 5. Naming
          // an element twice changes nothing, and an empty set gives 0.
          bits |= std::uint64_t{1} << *found;
        }
        Guarded(p.pos, what, [&] { prop.SetOrd(object, static_cast<std::int64_t>(bits)); });
        return;
      }
      case TTypeKind::tkBoolean: {
        bool value = v.kind == FormValue::Kind::kIdent && SameText(v.text, "True");
        // The two identifiers are the sole accepted spellings; a number such as 1 is a wrong type.
        if (!value && !(v.kind == FormValue::Kind::kIdent && SameText(v.text, "False"))) {
          WrongType(p, prop);
        }
        Guarded(p.pos, what, [&] { prop.SetOrd(object, value ? 1 : 0); });
        return;
      }
      case TTypeKind::tkString:
        need(FormValue::Kind::kString);
        Guarded(p.pos, what, [&] { prop.SetStr(object, v.text); });
        return;
      case TTypeKind::tkBinary:
        need(FormValue::Kind::kBinary);
        Guarded(p.pos, what, [&] { prop.SetBytes(object, v.bytes); });
        return;
      case TTypeKind::tkClass:
        Fail(p.pos,
             p.name + " is an object: set its properties one by one (" + p.name + ".Name = ...)");
      case TTypeKind::tkComponent:
        need(FormValue::Kind::kIdent);
        // Stores addresses, not copies. They stay usable because the component, its property
        // description and the tree all outlast ResolveReferences.
        references_.push_back({&object, &prop, &v});
        return;
      case TTypeKind::tkMethod: {
        need(FormValue::Kind::kIdent);
        // Handlers are methods of the root, not of the component that has the event, so both the
        // lookup and the bound instance use the root.
        const TMethodInfo* method = rootInfo_->FindMethod(v.text);
        if (method == nullptr) {
          Fail(v.pos, "event " + p.name + ": " + rootInfo_->ClassName() +
                          " has no published method " + Quoted(v.text));
        }
        bool bound = false;
        Guarded(p.pos, what, [&] { bound = prop.SetMethod(object, &root_, method); });
        if (!bound) {
          Fail(v.pos, "event " + p.name + ": method " + method->Name() + " of " +
                          rootInfo_->ClassName() + " takes other parameters");
        }
        return;
      }
    }
  }

  // Lets a reference name the root itself as well as a component that the root owns.
  TComponent* FindReferenced(std::string_view name) const {
    if (SameText(name, root_.Name())) return &root_;
    return root_.FindComponent(name);
  }

  // References may point forward, so they are set once every component exists; all
  // are checked before the first is set.
  void ResolveReferences() {
    // Runs parallel to references_: targets[i] belongs to references_[i].
    std::vector<TComponent*> targets;
    for (const Reference& r : references_) {
      TComponent* target = FindReferenced(r.value->text);
      if (target == nullptr) {
        Fail(r.value->pos, "unknown component " + Quoted(r.value->text) + " for " + r.prop->Name());
      }
      targets.push_back(target);
    }
    for (std::size_t i = 0; i < references_.size(); ++i) {
      const Reference& r = references_[i];
      bool accepted = false;
      Guarded(r.value->pos, "cannot set " + r.prop->Name(),
              [&] { accepted = r.prop->SetComponent(*r.object, targets[i]); });
      // The setter can refuse a target by returning false as well as by raising, and both end as a
      // read error at the reference.
      if (!accepted) {
        Fail(r.value->pos, r.prop->Name() + " cannot refer to " + r.value->text + ", a " +
                               std::string(targets[i]->ClassName()));
      }
    }
  }

  // Matches fields to components by name. A field with no component of that name is left as it is.
  void BindFields() {
    for (const TFieldInfo& f : rootInfo_->Fields()) {
      TComponent* c = root_.FindComponent(f.Name());
      if (c == nullptr) continue;
      if (!f.Set(root_, c)) {
        auto it = std::find(created_.begin(), created_.end(), c);
        // The offset in created_ is also the index into createdAt_. A component that the root
        // owned before the reading is not in the list, and the error then carries the default
        // position 1:1.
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
    // Must come before the deletions, as it compares the fields with the pointers in created_.
    // Fields pointing at other components keep their values.
    if (rootInfo_ != nullptr) {
      for (const TFieldInfo& f : rootInfo_->Fields()) {
        if (std::find(created_.begin(), created_.end(), f.Get(root_)) != created_.end()) {
          f.Set(root_, nullptr);
        }
      }
    }
    while (!created_.empty()) {
      delete created_.back();
      created_.pop_back();
    }
    // An exception leaving here would replace the error that Read is about to pass on.
    try {
      root_.SetName(oldName);
    } catch (const Exception&) {
      // The old name was valid before; nothing can have taken it since.
    }
    // A root that was already loading when Read was called stays in that state.
    if (!wasLoading) root_.CancelLoading();
  }

  TComponent& root_;
  // A view, so the caller's text must outlive the reader.
  std::string_view source_;
  const TClassInfo* rootInfo_ = nullptr;
  std::string treeName_;              // the root's name as written, taken even when it was renamed
  std::vector<TComponent*> created_;  // in creation order; the owner rule owns them
  // Parallel to created_: the position of the keyword 'object' of each component, used for errors
  // in Loaded and in field binding.
  std::vector<SourcePos> createdAt_;
  std::vector<Reference> references_;
};

}  // namespace

void ReadFormTree(TComponent& root, const FormObject& tree, std::string_view sourceName) {
  FormReader(root, sourceName).Read(tree);
}

}  // namespace core
