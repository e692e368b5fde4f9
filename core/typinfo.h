#pragma once
// Published type information: one static description per class (its name, its base,
// the virtual constructor a form reader needs, and its published properties, fields
// and methods in declaration order), and the registry that finds classes by name.
//
// A class describes itself once, next to its code, and registers itself so that form
// definitions can name it:
//
//   // LblEffct.h
//   class TLabelEffect : public TCustomLabel {
//    public:
//     explicit TLabelEffect(core::TComponent* owner);
//     static const core::TClassInfo& StaticClassInfo();
//     ...
//   };
//   inline constexpr auto kEffectDirectionNames = core::MakeEnumTable<TEffectDirection>(
//       "TEffectDirection", {"edNone", "edUp", "edUpRight", ...});
//
//   // LblEffct.cpp
//   const core::TClassInfo& TLabelEffect::StaticClassInfo() {
//     using T = TLabelEffect;
//     static const core::TClassInfo& info =
//         core::ClassBuilder<T, TCustomLabel>("TLabelEffect")
//             .Integer("DepthShadow", &T::DepthShadow, &T::SetDepthShadow, {0, 10}, 1)
//             .Enum("DirectionShadow", &T::DirectionShadow, &T::SetDirectionShadow,
//                   kEffectDirectionNames, TEffectDirection::edDownRight)
//             .Integer("ColourShadow", &T::ColourShadow, &T::SetColourShadow, kColorType, clBlack)
//             .Publish({"Align", "Alignment", "AutoSize", "Caption"})  // inherited, unpublished
//             .Publish("Transparent").Default(true)                    // re-declared default
//             .Build();
//     return info;
//   }
//   // At namespace scope: builds the description at start-up, so that ClassName() and
//   // the writer know every object of the class, and lets definitions name it.
//   static const bool kRegistered = core::RegisterClass<TLabelEffect>();
//
//   // A form publishes its fields and the methods its events may be bound to:
//   core::ClassBuilder<TForm1, TForm>("TForm1")
//       .Field("Button1", &TForm1::Button1)
//       .Method("Button1Click", &TForm1::Button1Click)
//       .Build();
//
// Register every described class that way, sub-object classes such as a font too: a
// description is otherwise built on first use, and until then objects of the class
// report the nearest described base class. Keep identifier tables constexpr, so that
// descriptions built at start-up never meet an uninitialised table.
//
// Getters are const member functions; setters take one value and are where behaviour
// lives: the form reader and writer only ever call them. Members may belong to a base
// class. A class-valued property's getter returns the sub-object (pointer or
// reference) and its setter copies with Assign; an event property's getter returns a
// std::function whose signature a published method must match exactly.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/classes.h"
#include "core/set.h"

namespace core {

class TClassInfo;
class TMethodInfo;

enum class TTypeKind : std::uint8_t {
  tkInteger,      // a number with a range, optionally written as an identifier (colours)
  tkEnumeration,  // an identifier of one enumeration
  tkSet,          // [a, b]: a set of an enumeration
  tkBoolean,      // True or False
  tkString,       // UTF-8 text
  tkClass,        // a TPersistent sub-object, written nested (Font.Height = -11)
  tkComponent,    // a reference to a component by name
  tkMethod,       // an event, bound by the name of a published method
  tkBinary,       // bytes, written as {hexadecimal}
};

// The identifiers of one enumeration in ordinal order: the one table that the reader,
// the writer and the error messages share.
class EnumInfo {
 public:
  constexpr EnumInfo(std::string_view typeName, std::span<const std::string_view> idents)
      : typeName_(typeName), idents_(idents) {}

  constexpr std::string_view TypeName() const { return typeName_; }
  constexpr int Count() const { return static_cast<int>(idents_.size()); }
  // The identifier of an ordinal; empty when the ordinal has none.
  constexpr std::string_view Ident(std::int64_t ordinal) const {
    return ordinal >= 0 && ordinal < Count() ? idents_[static_cast<std::size_t>(ordinal)]
                                             : std::string_view();
  }
  // The ordinal of an identifier, compared case-insensitively.
  std::optional<int> Find(std::string_view ident) const;

 private:
  std::string_view typeName_;
  std::span<const std::string_view> idents_;
};

// An enumeration's identifier table, typed. Keep it as a namespace-scope constant
// (MakeEnumTable) so the descriptions that point into it never outlive it.
template <typename E, std::size_t N>
class EnumTable {
 public:
  constexpr EnumTable(std::string_view typeName, const std::string_view (&idents)[N])
      : typeName_(typeName) {
    for (std::size_t i = 0; i < N; ++i)
      idents_[i] = idents[i];
  }

  constexpr std::string_view operator[](E value) const {
    auto i = static_cast<std::size_t>(value);
    return i < N ? idents_[i] : std::string_view();
  }
  std::optional<E> Find(std::string_view ident) const {
    auto i = Info().Find(ident);
    return i ? std::optional<E>(static_cast<E>(*i)) : std::nullopt;
  }
  constexpr EnumInfo Info() const { return EnumInfo(typeName_, idents_); }
  static constexpr std::size_t size() { return N; }

 private:
  std::string_view typeName_;
  std::array<std::string_view, N> idents_{};
};

template <typename E, std::size_t N>
constexpr EnumTable<E, N> MakeEnumTable(std::string_view typeName,
                                        const std::string_view (&idents)[N]) {
  return EnumTable<E, N>(typeName, idents);
}

// A named value of an integer type, as colours have (clBtnFace).
struct IntIdent {
  std::int64_t value;
  std::string_view ident;
};

// An integer property's type: its range and, optionally, identifiers for some values
// (a colour is written as its name when it has one, else as a number). The identifier
// array must outlive the type: keep both as namespace-scope constants.
struct IntegerType {
  constexpr IntegerType(std::int64_t minValue, std::int64_t maxValue,
                        std::span<const IntIdent> identifiers = {})
      : min(minValue), max(maxValue), idents(identifiers) {}

  std::optional<std::int64_t> FindIdent(std::string_view ident) const;
  std::optional<std::string_view> IdentOf(std::int64_t value) const;

  std::int64_t min;
  std::int64_t max;
  std::span<const IntIdent> idents;
};

inline constexpr IntegerType kInt32{std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max()};

// A published method bound to an event: the object whose method it calls, and the
// method. Both are null when the event is empty or holds a handler set in code.
struct TMethodBinding {
  TPersistent* instance = nullptr;
  const TMethodInfo* method = nullptr;
};

// One published property. The accessors suit its kind; using one of another kind
// raises EComponentError.
class TPropInfo {
 public:
  const std::string& Name() const { return name_; }
  TTypeKind Kind() const { return kind_; }
  // tkInteger: range and identifiers.
  const IntegerType& IntType() const { return intType_; }
  // tkEnumeration, and tkSet's elements.
  const EnumInfo& Enum() const { return enum_; }
  // tkClass: the description of the declared sub-object class (the object's own
  // class may be derived from it).
  const TClassInfo* PropClass() const { return propClass_ ? &propClass_() : nullptr; }
  // Integers, enumerations (ordinal), sets (bits) and Booleans (0, 1).
  std::int64_t Default() const { return default_; }
  // Whether a form definition stores the property of this object.
  bool IsStored(const TPersistent& object) const;

  // tkInteger, tkEnumeration, tkSet (bits), tkBoolean (0, 1).
  std::int64_t GetOrd(const TPersistent& object) const;
  void SetOrd(TPersistent& object, std::int64_t value) const;
  // tkString.
  std::string GetStr(const TPersistent& object) const;
  void SetStr(TPersistent& object, const std::string& value) const;
  // tkBinary.
  std::vector<std::uint8_t> GetBytes(const TPersistent& object) const;
  void SetBytes(TPersistent& object, const std::vector<std::uint8_t>& value) const;
  // tkClass: the sub-object itself, and assigning a copy through the setter.
  TPersistent* GetObject(const TPersistent& object) const;
  void SetObject(TPersistent& object, const TPersistent& value) const;
  // tkComponent. SetComponent gives false, and changes nothing, when the component is
  // not of the property's class; nullptr clears the reference.
  TComponent* GetComponent(const TPersistent& object) const;
  bool SetComponent(TPersistent& object, TComponent* value) const;
  // tkMethod. SetMethod gives false, and changes nothing, when the method's parameters
  // differ from the event's; a null method clears the event.
  TMethodBinding GetMethod(const TPersistent& object) const;
  bool SetMethod(TPersistent& object, TPersistent* instance, const TMethodInfo* method) const;
  // tkMethod: whether a handler of any origin is set.
  bool HasHandler(const TPersistent& object) const;

 private:
  template <typename, typename>
  friend class ClassBuilder;
  enum class Stored : std::uint8_t { kDefault, kNever, kAlways, kPredicate };
  void RequireKind(bool ok, const char* what) const;

  std::string name_;
  TTypeKind kind_ = TTypeKind::tkInteger;
  IntegerType intType_ = kInt32;
  EnumInfo enum_{{}, {}};
  const TClassInfo& (*propClass_)() = nullptr;
  std::int64_t default_ = 0;
  Stored stored_ = Stored::kDefault;
  std::function<bool(const TPersistent&)> storedWhen_;

  std::function<std::int64_t(const TPersistent&)> getOrd_;
  std::function<void(TPersistent&, std::int64_t)> setOrd_;
  std::function<std::string(const TPersistent&)> getStr_;
  std::function<void(TPersistent&, const std::string&)> setStr_;
  std::function<std::vector<std::uint8_t>(const TPersistent&)> getBytes_;
  std::function<void(TPersistent&, const std::vector<std::uint8_t>&)> setBytes_;
  std::function<TPersistent*(const TPersistent&)> getObject_;
  std::function<void(TPersistent&, const TPersistent&)> setObject_;
  std::function<TComponent*(const TPersistent&)> getComponent_;
  std::function<bool(TPersistent&, TComponent*)> setComponent_;
  std::function<TMethodBinding(const TPersistent&)> getMethod_;
  std::function<bool(TPersistent&, TPersistent*, const TMethodInfo*)> setMethod_;
  std::function<bool(const TPersistent&)> hasHandler_;
};

// A published field of a form: a pointer to one of its components, set by name once
// the form's definition has been read.
class TFieldInfo {
 public:
  const std::string& Name() const { return name_; }
  // The description of the field's declared class (the reader finds classes through
  // the fields of the form it reads).
  const TClassInfo& FieldClass() const { return fieldClass_(); }
  TComponent* Get(const TPersistent& root) const { return get_(root); }
  // False, and nothing changed, when the component is not of the field's class.
  bool Set(TPersistent& root, TComponent* component) const { return set_(root, component); }

 private:
  template <typename, typename>
  friend class ClassBuilder;
  std::string name_;
  const TClassInfo& (*fieldClass_)() = nullptr;
  std::function<TComponent*(const TPersistent&)> get_;
  std::function<bool(TPersistent&, TComponent*)> set_;
};

// A published method: a target for events, bound by name.
class TMethodInfo {
 public:
  const std::string& Name() const { return name_; }

 private:
  template <typename, typename>
  friend class ClassBuilder;
  friend class TPropInfo;
  std::string name_;
  // std::function<R(TPersistent* instance, A...)> for the method's R(A...).
  std::shared_ptr<const void> invoker_;
  const std::type_info* signature_ = nullptr;
};

// The description of one class.
class TClassInfo {
 public:
  const std::string& ClassName() const { return name_; }
  const TClassInfo* Parent() const { return parent_; }
  bool InheritsFrom(const TClassInfo& other) const;
  const std::type_info& Type() const { return *type_; }

  // The virtual constructor: abstract classes and classes that are not components
  // have none.
  bool CanCreate() const { return static_cast<bool>(factory_); }
  // A new component owned by owner (EComponentError when the class cannot be created).
  TComponent* Create(TComponent* owner) const;

  // What the class publishes, in declaration order (its base's first).
  std::span<const TPropInfo> Properties() const { return published_; }
  std::span<const TFieldInfo> Fields() const { return fields_; }
  std::span<const TMethodInfo> Methods() const { return methods_; }
  // Case-insensitive; nullptr when the class publishes no such member.
  const TPropInfo* FindProperty(std::string_view name) const;
  const TFieldInfo* FindField(std::string_view name) const;
  const TMethodInfo* FindMethod(std::string_view name) const;

 private:
  template <typename, typename>
  friend class ClassBuilder;
  std::string name_;
  const TClassInfo* parent_ = nullptr;
  const std::type_info* type_ = nullptr;
  std::function<TComponent*(TComponent*)> factory_;
  std::vector<TPropInfo> published_;
  std::vector<TPropInfo> unpublished_;  // known, so that a descendant may publish them
  std::vector<TFieldInfo> fields_;
  std::vector<TMethodInfo> methods_;
};

// The class registry, for the form reader. Names compare case-insensitively.
// Registering a second class under a taken name raises EComponentError.
void RegisterClass(const TClassInfo& info);
template <typename T>
bool RegisterClass() {
  RegisterClass(T::StaticClassInfo());
  return true;
}
template <typename... T>
bool RegisterClasses() {
  (RegisterClass(T::StaticClassInfo()), ...);
  return true;
}
const TClassInfo* FindClass(std::string_view className);
// The description built for a C++ type, or nullptr when none has been built.
const TClassInfo* FindClassInfo(const std::type_info& type);

namespace detail {

template <typename S>
struct SetterArg;
template <typename C, typename R, typename A>
struct SetterArg<R (C::*)(A)> {
  using type = std::remove_cvref_t<A>;
};
template <typename C, typename R, typename A>
struct SetterArg<R (C::*)(A) noexcept> {
  using type = std::remove_cvref_t<A>;
};
template <typename S>
using SetterArgT = typename SetterArg<S>::type;

template <typename F>
struct FunctionSignature;
template <typename Sig>
struct FunctionSignature<std::function<Sig>> {
  using type = Sig;
};

template <typename M>
struct MethodTraits;
template <typename C, typename R, typename... A>
struct MethodTraits<R (C::*)(A...)> {
  using Class = C;
  using Signature = R(A...);
  using Invoker = std::function<R(TPersistent*, A...)>;
};
template <typename C, typename R, typename... A>
struct MethodTraits<R (C::*)(A...) noexcept> : MethodTraits<R (C::*)(A...)> {};

// What an event's std::function holds when it is bound to a published method, so that
// the writer can name the method again.
template <typename Sig>
struct MethodClosure;
template <typename R, typename... A>
struct MethodClosure<R(A...)> {
  TPersistent* instance;
  const TMethodInfo* method;
  std::shared_ptr<const std::function<R(TPersistent*, A...)>> invoke;
  R operator()(A... args) const { return (*invoke)(instance, std::forward<A>(args)...); }
};

template <typename T>
concept HasStaticClassInfo = requires {
  { T::StaticClassInfo() } -> std::same_as<const TClassInfo&>;
};

template <typename P>
decltype(auto) Deref(P&& value) {
  if constexpr (std::is_pointer_v<std::remove_cvref_t<P>>) {
    return *value;
  } else {
    return std::forward<P>(value);
  }
}

// Building blocks of ClassBuilder that need not be templates.
TPropInfo& Insert(std::vector<TPropInfo>& published, std::vector<TPropInfo>& unpublished,
                  TPropInfo prop, bool isPublished);
TPropInfo& Publish(const std::string& className, std::vector<TPropInfo>& published,
                   std::vector<TPropInfo>& unpublished, std::string_view name);
const TClassInfo& Keep(std::unique_ptr<TClassInfo> info);
[[noreturn]] void ThrowCannotAssign(const TPersistent& value, const TClassInfo& target);
[[noreturn]] void ThrowNoProperty(const std::string& className);

}  // namespace detail

// Builds the description of class T, derived from Base (void for the root class). Keep
// the result in a function-local static of T::StaticClassInfo(). Property builders
// declare a published property; between Protected() and Published() they declare
// properties a descendant may publish by name. A declaration whose name the class
// already has replaces it in place (a re-declaration, e.g. with another default).
// Default(), NotStored(), AlwaysStored() and StoredWhen() change the property declared
// or published last.
template <typename T, typename Base = void>
class ClassBuilder {
 public:
  explicit ClassBuilder(std::string_view className) {
    info_ = std::make_unique<TClassInfo>();
    info_->name_ = std::string(className);
    info_->type_ = &typeid(T);
    if constexpr (!std::is_void_v<Base>) {
      static_assert(std::is_base_of_v<Base, T>, "Base must be a base class of T");
      const TClassInfo& base = Base::StaticClassInfo();
      info_->parent_ = &base;
      info_->published_ = base.published_;
      info_->unpublished_ = base.unpublished_;
      info_->fields_ = base.fields_;
      info_->methods_ = base.methods_;
    }
    if constexpr (std::is_base_of_v<TComponent, T> && !std::is_abstract_v<T> &&
                  std::is_constructible_v<T, TComponent*>) {
      info_->factory_ = [](TComponent* owner) -> TComponent* { return new T(owner); };
    }
  }

  // The class has no virtual constructor: form definitions cannot create it.
  ClassBuilder& Abstract() {
    info_->factory_ = nullptr;
    return *this;
  }
  ClassBuilder& Protected() {
    published_ = false;
    return *this;
  }
  ClassBuilder& Published() {
    published_ = true;
    return *this;
  }

  template <typename G, typename S>
  ClassBuilder& Integer(std::string_view name, G get, S set, IntegerType type,
                        std::int64_t defaultValue = 0) {
    TPropInfo p = Ordinal(name, TTypeKind::tkInteger, get, set, defaultValue);
    p.intType_ = type;
    return Add(std::move(p));
  }

  template <typename G, typename S, typename E, std::size_t N>
  ClassBuilder& Enum(std::string_view name, G get, S set, const EnumTable<E, N>& table,
                     std::type_identity_t<detail::SetterArgT<S>> defaultValue) {
    TPropInfo p =
        Ordinal(name, TTypeKind::tkEnumeration, get, set, static_cast<std::int64_t>(defaultValue));
    p.enum_ = table.Info();
    return Add(std::move(p));
  }

  template <typename G, typename S, typename E, std::size_t N>
  ClassBuilder& Set(std::string_view name, G get, S set, const EnumTable<E, N>& table,
                    std::type_identity_t<detail::SetterArgT<S>> defaultValue = {}) {
    using V = detail::SetterArgT<S>;
    static_assert(N <= 64, "a set holds at most 64 elements");
    TPropInfo p = NewProp(name, TTypeKind::tkSet);
    p.enum_ = table.Info();
    p.default_ = static_cast<std::int64_t>(defaultValue.Bits());
    p.getOrd_ = [get](const TPersistent& o) {
      return static_cast<std::int64_t>(std::invoke(get, Self(o)).Bits());
    };
    p.setOrd_ = [set](TPersistent& o, std::int64_t v) {
      std::invoke(set, Self(o), V::FromBits(static_cast<std::uint64_t>(v)));
    };
    return Add(std::move(p));
  }

  template <typename G, typename S>
  ClassBuilder& Boolean(std::string_view name, G get, S set, bool defaultValue) {
    return Add(Ordinal(name, TTypeKind::tkBoolean, get, set, defaultValue ? 1 : 0));
  }

  template <typename G, typename S>
  ClassBuilder& Text(std::string_view name, G get, S set) {
    using V = detail::SetterArgT<S>;
    TPropInfo p = NewProp(name, TTypeKind::tkString);
    p.getStr_ = [get](const TPersistent& o) { return std::string(std::invoke(get, Self(o))); };
    p.setStr_ = [set](TPersistent& o, const std::string& v) { std::invoke(set, Self(o), V(v)); };
    return Add(std::move(p));
  }

  template <typename G, typename S>
  ClassBuilder& Binary(std::string_view name, G get, S set) {
    TPropInfo p = NewProp(name, TTypeKind::tkBinary);
    p.getBytes_ = [get](const TPersistent& o) {
      const auto& bytes = std::invoke(get, Self(o));
      return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    };
    p.setBytes_ = [set](TPersistent& o, const std::vector<std::uint8_t>& v) {
      std::invoke(set, Self(o), v);
    };
    return Add(std::move(p));
  }

  template <typename G, typename S>
  ClassBuilder& Class(std::string_view name, G get, S set) {
    using Sub =
        std::remove_cvref_t<decltype(detail::Deref(std::invoke(get, std::declval<const T&>())))>;
    static_assert(std::is_base_of_v<TPersistent, Sub>, "a class-valued property is a TPersistent");
    static_assert(detail::HasStaticClassInfo<Sub>, "the sub-object's class needs StaticClassInfo");
    TPropInfo p = NewProp(name, TTypeKind::tkClass);
    p.propClass_ = &Sub::StaticClassInfo;
    p.stored_ = TPropInfo::Stored::kAlways;
    p.getObject_ = [get](const TPersistent& o) -> TPersistent* {
      // The sub-object belongs to its holder, which is being read or written.
      auto& sub = detail::Deref(std::invoke(get, Self(o)));
      return const_cast<Sub*>(&static_cast<const Sub&>(sub));
    };
    p.setObject_ = [set](TPersistent& o, const TPersistent& v) {
      const Sub* value = dynamic_cast<const Sub*>(&v);
      if (value == nullptr) detail::ThrowCannotAssign(v, Sub::StaticClassInfo());
      using Arg = std::remove_cvref_t<detail::SetterArgT<S>>;
      if constexpr (std::is_pointer_v<Arg>) {
        std::invoke(set, Self(o), const_cast<Arg>(value));
      } else {
        std::invoke(set, Self(o), *value);
      }
    };
    return Add(std::move(p));
  }

  template <typename G, typename S>
  ClassBuilder& Component(std::string_view name, G get, S set) {
    using Ptr = detail::SetterArgT<S>;
    using C = std::remove_cv_t<std::remove_pointer_t<Ptr>>;
    static_assert(std::is_base_of_v<TComponent, C>, "a reference property holds a component");
    TPropInfo p = NewProp(name, TTypeKind::tkComponent);
    p.getComponent_ = [get](const TPersistent& o) -> TComponent* {
      return const_cast<C*>(static_cast<const C*>(std::invoke(get, Self(o))));
    };
    p.setComponent_ = [set](TPersistent& o, TComponent* c) {
      C* value = dynamic_cast<C*>(c);
      if (c != nullptr && value == nullptr) return false;
      std::invoke(set, Self(o), value);
      return true;
    };
    return Add(std::move(p));
  }

  template <typename G, typename S>
  ClassBuilder& Event(std::string_view name, G get, S set) {
    using F = std::remove_cvref_t<std::invoke_result_t<G, const T&>>;
    using Sig = typename detail::FunctionSignature<F>::type;
    using Closure = detail::MethodClosure<Sig>;
    TPropInfo p = NewProp(name, TTypeKind::tkMethod);
    p.getMethod_ = [get](const TPersistent& o) {
      const F& f = std::invoke(get, Self(o));
      const Closure* c = f.template target<Closure>();
      return c != nullptr ? TMethodBinding{c->instance, c->method} : TMethodBinding{};
    };
    p.hasHandler_ = [get](const TPersistent& o) {
      return static_cast<bool>(std::invoke(get, Self(o)));
    };
    p.setMethod_ = [set](TPersistent& o, TPersistent* instance, const TMethodInfo* m) {
      if (m == nullptr) {
        std::invoke(set, Self(o), F());
        return true;
      }
      if (*m->signature_ != typeid(Sig)) return false;
      using Invoker = std::remove_cvref_t<decltype(*std::declval<Closure>().invoke)>;
      auto invoke = std::static_pointer_cast<const Invoker>(m->invoker_);
      std::invoke(set, Self(o), F(Closure{instance, m, std::move(invoke)}));
      return true;
    };
    return Add(std::move(p));
  }

  // Publishes properties a base class declared without publishing them.
  ClassBuilder& Publish(std::string_view name) {
    last_ = &detail::Publish(info_->name_, info_->published_, info_->unpublished_, name);
    return *this;
  }
  ClassBuilder& Publish(std::initializer_list<std::string_view> names) {
    for (std::string_view n : names)
      Publish(n);
    return *this;
  }

  ClassBuilder& Default(std::int64_t value) {
    Last().default_ = value;
    return *this;
  }
  template <typename E>
  ClassBuilder& Default(core::Set<E> value) {
    Last().default_ = static_cast<std::int64_t>(value.Bits());
    return *this;
  }
  ClassBuilder& NotStored() {
    Last().stored_ = TPropInfo::Stored::kNever;
    return *this;
  }
  ClassBuilder& AlwaysStored() {
    Last().stored_ = TPropInfo::Stored::kAlways;
    return *this;
  }
  // Stored only while pred(object) holds: a const member function of T or a callable
  // taking const T&.
  template <typename Pred>
  ClassBuilder& StoredWhen(Pred pred) {
    Last().stored_ = TPropInfo::Stored::kPredicate;
    Last().storedWhen_ = [pred](const TPersistent& o) {
      return static_cast<bool>(std::invoke(pred, Self(o)));
    };
    return *this;
  }

  // A published field: a pointer to a component of the form, bound by name.
  template <typename C, typename Owner>
  ClassBuilder& Field(std::string_view name, C* Owner::*member) {
    static_assert(std::is_base_of_v<TComponent, C>, "a published field points to a component");
    static_assert(detail::HasStaticClassInfo<C>, "the field's class needs StaticClassInfo");
    TFieldInfo f;
    f.name_ = std::string(name);
    f.fieldClass_ = &C::StaticClassInfo;
    f.get_ = [member](const TPersistent& o) -> TComponent* { return Self(o).*member; };
    f.set_ = [member](TPersistent& o, TComponent* c) {
      C* value = dynamic_cast<C*>(c);
      if (c != nullptr && value == nullptr) return false;
      Self(o).*member = value;
      return true;
    };
    info_->fields_.push_back(std::move(f));
    return *this;
  }

  // A published method, a target for events whose std::function has its parameters.
  template <typename M>
  ClassBuilder& Method(std::string_view name, M method) {
    using Traits = detail::MethodTraits<M>;
    using Invoker = typename Traits::Invoker;
    TMethodInfo m;
    m.name_ = std::string(name);
    m.signature_ = &typeid(typename Traits::Signature);
    m.invoker_ = std::make_shared<const Invoker>([method](TPersistent* instance, auto&&... args) {
      return std::invoke(method, static_cast<T&>(*instance), std::forward<decltype(args)>(args)...);
    });
    info_->methods_.push_back(std::move(m));
    return *this;
  }

  // Finishes the description and keeps it for the life of the program.
  const TClassInfo& Build() { return detail::Keep(std::move(info_)); }

 private:
  static const T& Self(const TPersistent& o) { return static_cast<const T&>(o); }
  static T& Self(TPersistent& o) { return static_cast<T&>(o); }

  TPropInfo NewProp(std::string_view name, TTypeKind kind) {
    TPropInfo p;
    p.name_ = std::string(name);
    p.kind_ = kind;
    return p;
  }

  template <typename G, typename S>
  TPropInfo Ordinal(std::string_view name, TTypeKind kind, G get, S set,
                    std::int64_t defaultValue) {
    using V = detail::SetterArgT<S>;
    TPropInfo p = NewProp(name, kind);
    p.default_ = defaultValue;
    p.getOrd_ = [get](const TPersistent& o) {
      return static_cast<std::int64_t>(std::invoke(get, Self(o)));
    };
    p.setOrd_ = [set](TPersistent& o, std::int64_t v) {
      if constexpr (std::is_same_v<V, bool>) {
        std::invoke(set, Self(o), v != 0);
      } else {
        std::invoke(set, Self(o), static_cast<V>(v));
      }
    };
    return p;
  }

  ClassBuilder& Add(TPropInfo p) {
    last_ = &detail::Insert(info_->published_, info_->unpublished_, std::move(p), published_);
    return *this;
  }

  TPropInfo& Last() {
    if (last_ == nullptr) detail::ThrowNoProperty(info_->name_);
    return *last_;
  }

  std::unique_ptr<TClassInfo> info_;
  TPropInfo* last_ = nullptr;
  bool published_ = true;
};

}  // namespace core
