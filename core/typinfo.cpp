/*
 * Holds the runtime descriptions of classes and answers lookups on them: members and classes by
 * name, and a property's value on a given object through stored accessor functions. A finished
 * description enters the registry through Keep, which files it by C++ type, and RegisterClass
 * separately makes it findable by name. While a property list is being put together, Insert and
 * Publish move entries from the unpublished vector to the published one. Errors of kind, name or
 * range are thrown, while a Find call that finds nothing returns nullptr or nullopt.
 */
#include "core/typinfo.h"

#include <algorithm>
#include <typeindex>
#include <unordered_map>

#include "core/sysutils.h"

namespace core {

namespace {

// Descriptions live for the whole program, so the registry is never destroyed: a
// component freed during static destruction may still ask for its class name. Used from
// the program's one thread, as the whole library is.
struct Registry {
  std::vector<std::unique_ptr<TClassInfo>> kept;
  std::unordered_map<std::type_index, const TClassInfo*> byType;
  std::vector<const TClassInfo*> byName;
};

// Created on the first call, so classes that register from static initialisers in other source
// files find it ready whatever order those run in.
Registry& TheRegistry() {
  static Registry* registry = new Registry;
  return *registry;
}

template <typename Info>
const Info* FindByName(std::span<const Info> infos, std::string_view name) {
  auto it = std::find_if(infos.begin(), infos.end(),
                         [name](const Info& i) { return SameText(i.Name(), name); });
  return it != infos.end() ? &*it : nullptr;
}

TPropInfo* FindIn(std::vector<TPropInfo>& props, std::string_view name) {
  auto it = std::find_if(props.begin(), props.end(),
                         [name](const TPropInfo& p) { return SameText(p.Name(), name); });
  return it != props.end() ? &*it : nullptr;
}

}  // namespace

// An identifier's position is its ordinal: with edNone, edUp, edUpRight, looking for EDUP gives 1.
std::optional<int> EnumInfo::Find(std::string_view ident) const {
  for (std::size_t i = 0; i < idents_.size(); ++i) {
    if (SameText(idents_[i], ident)) return static_cast<int>(i);
  }
  return std::nullopt;
}

std::string EnumInfo::Identifiers() const {
  std::string list;
  for (std::string_view ident : idents_) {
    if (!list.empty()) list += ", ";
    list += ident;
  }
  return list;
}

std::optional<std::int64_t> IntegerType::FindIdent(std::string_view ident) const {
  for (const IntIdent& i : idents) {
    if (SameText(i.ident, ident)) return i.value;
  }
  return std::nullopt;
}

// When two identifiers share a value, the one earlier in the table is given.
std::optional<std::string_view> IntegerType::IdentOf(std::int64_t value) const {
  for (const IntIdent& i : idents) {
    if (i.value == value) return i.ident;
  }
  return std::nullopt;
}

// Both ends are allowed: with the range 0..10, 10 passes and 11 raises "DepthShadow must lie in
// 0..10, not 11".
void RequireInRange(std::int64_t value, const IntegerType& type, std::string_view property) {
  if (value >= type.min && value <= type.max) return;
  throw ERangeError(std::string(property) + " must lie in " + IntToStr(type.min) + ".." +
                    IntToStr(type.max) + ", not " + IntToStr(value));
}

void TPropInfo::RequireKind(bool ok, const char* what) const {
  if (!ok) throw EComponentError("Property " + name_ + " is not " + what);
}

// A property without accessors gets an empty set, in which every function tests false, so the
// callers' RequireKind raises EComponentError instead of following a null pointer.
const TPropInfo::Access& TPropInfo::Accessors() const {
  static const Access kNone;
  return access_ ? *access_ : kNone;
}

// An explicit storage rule decides first; only kDefault goes on to look at the value, reading it
// through the getter of the property's own kind.
bool TPropInfo::IsStored(const TPersistent& object) const {
  switch (stored_) {
    case Stored::kNever:
      return false;
    case Stored::kAlways:
      return true;
    case Stored::kPredicate:
      return storedWhen_(object);
    case Stored::kDefault:
      break;
  }
  switch (kind_) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkEnumeration:
    case TTypeKind::tkSet:
    case TTypeKind::tkBoolean:
      // With a default of 1, a value of 1 is left out and 0 is stored.
      return GetOrd(object) != default_;
    case TTypeKind::tkString:
      return !GetStr(object).empty();
    case TTypeKind::tkBinary:
      return !GetBytes(object).empty();
    case TTypeKind::tkComponent:
      return GetComponent(object) != nullptr;
    case TTypeKind::tkMethod:
      // A handler set in code has no published method, so the event counts as not stored even
      // though HasHandler reports it.
      return GetMethod(object).method != nullptr;
    case TTypeKind::tkClass:
      return GetObject(object) != nullptr;
  }
  return false;
}

std::int64_t TPropInfo::GetOrd(const TPersistent& object) const {
  const Access& a = Accessors();
  RequireKind(static_cast<bool>(a.getOrd), "an ordinal");
  return a.getOrd(object);
}

void TPropInfo::SetOrd(TPersistent& object, std::int64_t value) const {
  const Access& a = Accessors();
  RequireKind(static_cast<bool>(a.setOrd), "an ordinal");
  a.setOrd(object, value);
}

std::string TPropInfo::GetStr(const TPersistent& object) const {
  const Access& a = Accessors();
  RequireKind(static_cast<bool>(a.getStr), "a text");
  return a.getStr(object);
}

void TPropInfo::SetStr(TPersistent& object, const std::string& value) const {
  // The copy is a temporary, which selects the overload below; passing value itself would call
  // this one again without end.
  SetStr(object, std::string(value));
}

void TPropInfo::SetStr(TPersistent& object, std::string&& value) const {
  const Access& a = Accessors();
  RequireKind(static_cast<bool>(a.setStr), "a text");
  a.setStr(object, std::move(value));
}

std::vector<std::uint8_t> TPropInfo::GetBytes(const TPersistent& object) const {
  const Access& a = Accessors();
  RequireKind(static_cast<bool>(a.getBytes), "binary data");
  return a.getBytes(object);
}

void TPropInfo::SetBytes(TPersistent& object, const std::vector<std::uint8_t>& value) const {
  const Access& a = Accessors();
  RequireKind(static_cast<bool>(a.setBytes), "binary data");
  a.setBytes(object, value);
}

TPersistent* TPropInfo::GetObject(const TPersistent& object) const {
  const Access& a = Accessors();
  RequireKind(static_cast<bool>(a.getObject), "class-valued");
  return a.getObject(object);
}

void TPropInfo::SetObject(TPersistent& object, const TPersistent& value) const {
  const Access& a = Accessors();
  RequireKind(static_cast<bool>(a.setObject), "class-valued");
  a.setObject(object, value);
}

TComponent* TPropInfo::GetComponent(const TPersistent& object) const {
  const Access& a = Accessors();
  RequireKind(static_cast<bool>(a.getComponent), "a component reference");
  return a.getComponent(object);
}

bool TPropInfo::SetComponent(TPersistent& object, TComponent* value) const {
  const Access& a = Accessors();
  RequireKind(static_cast<bool>(a.setComponent), "a component reference");
  return a.setComponent(object, value);
}

TMethodBinding TPropInfo::GetMethod(const TPersistent& object) const {
  const Access& a = Accessors();
  RequireKind(static_cast<bool>(a.getMethod), "an event");
  return a.getMethod(object);
}

bool TPropInfo::SetMethod(TPersistent& object, TPersistent* instance,
                          const TMethodInfo* method) const {
  const Access& a = Accessors();
  RequireKind(static_cast<bool>(a.setMethod), "an event");
  return a.setMethod(object, instance, method);
}

bool TPropInfo::HasHandler(const TPersistent& object) const {
  const Access& a = Accessors();
  RequireKind(static_cast<bool>(a.hasHandler), "an event");
  return a.hasHandler(object);
}

// Starts at this class, so a class inherits from itself. Comparing addresses is enough because
// Keep holds one description per type.
bool TClassInfo::InheritsFrom(const TClassInfo& other) const {
  for (const TClassInfo* c = this; c != nullptr; c = c->parent_) {
    if (c == &other) return true;
  }
  return false;
}

TComponent* TClassInfo::Create(TComponent* owner) const {
  if (!factory_) throw EComponentError("Cannot create an instance of " + name_);
  return factory_(owner);
}

const TPropInfo* TClassInfo::FindProperty(std::string_view name) const {
  return FindByName<TPropInfo>(published_, name);
}

const TFieldInfo* TClassInfo::FindField(std::string_view name) const {
  return FindByName<TFieldInfo>(fields_, name);
}

const TMethodInfo* TClassInfo::FindMethod(std::string_view name) const {
  return FindByName<TMethodInfo>(methods_, name);
}

// Identity is tested before the name, so registering the same description again does nothing,
// whereas another one under that name raises. The throw comes before the push, leaving the list
// unchanged.
void RegisterClass(const TClassInfo& info) {
  Registry& r = TheRegistry();
  for (const TClassInfo* c : r.byName) {
    if (c == &info) return;
    if (SameText(c->ClassName(), info.ClassName())) {
      throw EComponentError("A class named " + info.ClassName() + " is already registered");
    }
  }
  r.byName.push_back(&info);
}

const TClassInfo* FindClass(std::string_view className) {
  Registry& r = TheRegistry();
  for (const TClassInfo* c : r.byName) {
    if (SameText(c->ClassName(), className)) return c;
  }
  return nullptr;
}

std::vector<const TClassInfo*> RegisteredClasses() {
  Registry& r = TheRegistry();
  return r.byName;
}

// Looks up the exact type: a derived class with no description of its own gives nullptr, not its
// base's. Being registered by name is not needed.
const TClassInfo* FindClassInfo(const std::type_info& type) {
  Registry& r = TheRegistry();
  auto it = r.byType.find(std::type_index(type));
  return it != r.byType.end() ? it->second : nullptr;
}

namespace detail {

// Adds a property, or replaces the one of the same name in place, keeping its position in the
// order. A published name stays published even when isPublished is false. The returned reference
// lasts until its vector next grows or loses an entry.
TPropInfo& Insert(std::vector<TPropInfo>& published, std::vector<TPropInfo>& unpublished,
                  TPropInfo prop, bool isPublished) {
  if (TPropInfo* existing = FindIn(published, prop.Name())) {
    *existing = std::move(prop);
    return *existing;
  }
  if (TPropInfo* existing = FindIn(unpublished, prop.Name())) {
    if (!isPublished) {
      *existing = std::move(prop);
      return *existing;
    }
    // existing points into the vector, so subtracting data() gives its index. The entry must go,
    // or the name would be in both lists.
    unpublished.erase(unpublished.begin() + (existing - unpublished.data()));
  }
  std::vector<TPropInfo>& into = isPublished ? published : unpublished;
  into.push_back(std::move(prop));
  return into.back();
}

// An already published name is returned where it stands, so the caller can change its settings
// without altering the order. A name in neither list raises.
TPropInfo& Publish(const std::string& className, std::vector<TPropInfo>& published,
                   std::vector<TPropInfo>& unpublished, std::string_view name) {
  if (TPropInfo* existing = FindIn(published, name)) return *existing;
  TPropInfo* known = FindIn(unpublished, name);
  if (known == nullptr) {
    throw EComponentError(className + " cannot publish " + std::string(name) +
                          ": no base class declares it");
  }
  // Taken out before the erase, which shifts later entries over the place known points to.
  TPropInfo prop = std::move(*known);
  unpublished.erase(unpublished.begin() + (known - unpublished.data()));
  published.push_back(std::move(prop));
  return published.back();
}

// The first description of a type wins: a later one is dropped on return and the kept one is given
// back, so references handed out earlier stay valid.
const TClassInfo& Keep(std::unique_ptr<TClassInfo> info) {
  Registry& r = TheRegistry();
  auto [it, inserted] = r.byType.emplace(std::type_index(info->Type()), info.get());
  // Moving the unique_ptr does not move the description, so the pointer just stored in byType
  // stays good.
  if (inserted) r.kept.push_back(std::move(info));
  return *it->second;
}

void ThrowCannotAssign(const TPersistent& value, const TClassInfo& target) {
  throw EConvertError("Cannot assign a " + std::string(value.ClassName()) + " to a " +
                      target.ClassName());
}

void ThrowNoProperty(const std::string& className) {
  throw EComponentError("The description of " + className +
                        " has no property for this setting to apply to");
}

}  // namespace detail

const TClassInfo& TPersistent::StaticClassInfo() {
  static const TClassInfo& info = ClassBuilder<TPersistent>("TPersistent").Build();
  return info;
}

const TClassInfo& TComponent::StaticClassInfo() {
  using T = TComponent;
  static const TClassInfo& info = ClassBuilder<T, TPersistent>("TComponent")
                                      .Text("Name", &T::Name, &T::SetName)
                                      .NotStored()
                                      .Integer("Tag", &T::Tag, &T::SetTag,
                                               {std::numeric_limits<std::intptr_t>::min(),
                                                std::numeric_limits<std::intptr_t>::max()})
                                      .Build();
  return info;
}

}  // namespace core
