/*
 * Turns pointers to typed getters, setters, fields and methods into a run-time description through
 * which an object can be read and written by name. Each property builder wraps its accessors in
 * lambdas that take a plain TPersistent and cast it back to T, then hands the result to Add, which
 * files it in the published or unpublished list. A descendant starts from copies of its base's
 * lists. Modifiers act through a pointer to the latest property, so they must directly follow the
 * declaration they refine, and Build comes last because it gives the description away.
 */
#pragma once
// ClassBuilder: how a class describes its published members, next to its code (see
// core/typinfo.h for an example). Included by core/typinfo.h.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/classes.h"
#include "core/identtables.h"
#include "core/methodbinding.h"
#include "core/set.h"
#include "core/typinfo.h"

namespace core {

namespace detail {

// Left undefined on purpose of the specializations below: a setter whose type matters must be a
// non-const member function with one parameter, and anything else fails to compile.
template <typename S>
struct SetterArg;
// Drops const and the reference, so a setter taking const X& yields X.
template <typename C, typename R, typename A>
struct SetterArg<R (C::*)(A)> {
  using type = std::remove_cvref_t<A>;
};
// noexcept is part of a function's type, so such setters need a specialization of their own.
template <typename C, typename R, typename A>
struct SetterArg<R (C::*)(A) noexcept> {
  using type = std::remove_cvref_t<A>;
};
template <typename S>
using SetterArgT = typename SetterArg<S>::type;

template <typename T>
concept HasStaticClassInfo = requires {
  { T::StaticClassInfo() } -> std::same_as<const TClassInfo&>;
};

// Lets Class() find the sub-object's type whether its getter returns a pointer or a reference; it
// is used there only inside decltype and never runs.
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
// Returns the property's place in the list, so that modifiers after Publish() change that entry.
TPropInfo& Publish(const std::string& className, std::vector<TPropInfo>& published,
                   std::vector<TPropInfo>& unpublished, std::string_view name);
const TClassInfo& Keep(std::unique_ptr<TClassInfo> info);
// Class() relies on this not returning: its setter dereferences the cast pointer right after the
// null test.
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
  // Asking Base for its description builds that one first if needed. The lists are copied, so
  // re-declaring or publishing an inherited property here leaves the base's description as it was,
  // while the accessors behind the copied properties stay shared.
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
    // Only a concrete component that can be constructed from an owner pointer gets a factory; for
    // other classes the test drops the code at compile time, where "new T(owner)" would not build.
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
  // Affects the declarations that follow, up to Published(); properties already added stay in
  // their list.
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

  // The default takes its type from the setter's parameter and is kept as an ordinal, while the
  // table supplies the names.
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
    // The elements travel as the bits of one 64-bit integer. With the highest bit set the signed
    // value is negative, but the cast back to unsigned in setOrd restores the same bits.
    static_assert(N <= 64, "a set holds at most 64 elements");
    TPropInfo::Access a;
    a.getOrd = [get](const TPersistent& o) {
      return static_cast<std::int64_t>(std::invoke(get, Self(o)).Bits());
    };
    a.setOrd = [set](TPersistent& o, std::int64_t v) {
      std::invoke(set, Self(o), V::FromBits(static_cast<std::uint64_t>(v)));
    };
    TPropInfo p = NewProp(name, TTypeKind::tkSet, std::move(a));
    p.enum_ = table.Info();
    p.default_ = static_cast<std::int64_t>(defaultValue.Bits());
    return Add(std::move(p));
  }

  template <typename G, typename S>
  ClassBuilder& Boolean(std::string_view name, G get, S set, bool defaultValue) {
    return Add(Ordinal(name, TTypeKind::tkBoolean, get, set, defaultValue ? 1 : 0));
  }

  template <typename G, typename S>
  ClassBuilder& Text(std::string_view name, G get, S set) {
    TPropInfo::Access a;
    // Copying into a std::string lets the getter return a reference, a std::string_view or a C
    // string alike.
    a.getStr = [get](const TPersistent& o) { return std::string(std::invoke(get, Self(o))); };
    // The value is moved on, so a setter that takes its string by value need not copy it.
    a.setStr = [set](TPersistent& o, std::string&& v) { std::invoke(set, Self(o), std::move(v)); };
    return Add(NewProp(name, TTypeKind::tkString, std::move(a)));
  }

  template <typename G, typename S>
  ClassBuilder& Binary(std::string_view name, G get, S set) {
    TPropInfo::Access a;
    a.getBytes = [get](const TPersistent& o) {
      // The const reference keeps a container returned by value alive until its bytes are copied.
      const auto& bytes = std::invoke(get, Self(o));
      return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    };
    a.setBytes = [set](TPersistent& o, const std::vector<std::uint8_t>& v) {
      std::invoke(set, Self(o), v);
    };
    return Add(NewProp(name, TTypeKind::tkBinary, std::move(a)));
  }

  // The getter must return a pointer or a reference to a sub-object that outlives the call,
  // because its address is handed out.
  template <typename G, typename S>
  ClassBuilder& Class(std::string_view name, G get, S set) {
    using Sub =
        std::remove_cvref_t<decltype(detail::Deref(std::invoke(get, std::declval<const T&>())))>;
    static_assert(std::is_base_of_v<TPersistent, Sub>, "a class-valued property is a TPersistent");
    static_assert(detail::HasStaticClassInfo<Sub>, "the sub-object's class needs StaticClassInfo");
    TPropInfo::Access a;
    a.getObject = [get](const TPersistent& o) -> TPersistent* {
      // The sub-object belongs to its holder, which is being read or written.
      decltype(auto) sub = std::invoke(get, Self(o));
      // decltype(auto) above keeps a returned reference a reference; with plain auto the address
      // taken below would be that of a local copy.
      if constexpr (std::is_pointer_v<std::remove_cvref_t<decltype(sub)>>) {
        return const_cast<Sub*>(static_cast<const Sub*>(sub));
      } else {
        return const_cast<Sub*>(&static_cast<const Sub&>(sub));
      }
    };
    a.setObject = [set](TPersistent& o, const TPersistent& v) {
      // The check looks at the object's actual class, so a descendant of Sub is accepted and an
      // unrelated class raises an error before the setter runs.
      const Sub* value = dynamic_cast<const Sub*>(&v);
      if (value == nullptr) detail::ThrowCannotAssign(v, Sub::StaticClassInfo());
      using Arg = std::remove_cvref_t<detail::SetterArgT<S>>;
      if constexpr (std::is_pointer_v<Arg>) {
        std::invoke(set, Self(o), const_cast<Arg>(value));
      } else {
        std::invoke(set, Self(o), *value);
      }
    };
    TPropInfo p = NewProp(name, TTypeKind::tkClass, std::move(a));
    // The function's address is stored and not called, so describing T does not build the
    // description of Sub. Two classes that hold each other would otherwise re-enter a static still
    // being initialized.
    p.propClass_ = &Sub::StaticClassInfo;
    // Set before Add, so NotStored() or StoredWhen() after the declaration can still replace it.
    p.stored_ = TPropInfo::Stored::kAlways;
    return Add(std::move(p));
  }

  template <typename G, typename S>
  ClassBuilder& Component(std::string_view name, G get, S set) {
    using Ptr = detail::SetterArgT<S>;
    using C = std::remove_cv_t<std::remove_pointer_t<Ptr>>;
    static_assert(std::is_base_of_v<TComponent, C>, "a reference property holds a component");
    TPropInfo::Access a;
    a.getComponent = [get](const TPersistent& o) -> TComponent* {
      return const_cast<C*>(static_cast<const C*>(std::invoke(get, Self(o))));
    };
    a.setComponent = [set](TPersistent& o, TComponent* c) {
      // A null reference is valid and passes through to the setter. The cast also gives null for a
      // component of the wrong class, so both pointers are tested; that case returns false and
      // leaves the property unchanged.
      C* value = dynamic_cast<C*>(c);
      if (c != nullptr && value == nullptr) return false;
      std::invoke(set, Self(o), value);
      return true;
    };
    return Add(NewProp(name, TTypeKind::tkComponent, std::move(a)));
  }

  template <typename G, typename S>
  ClassBuilder& Event(std::string_view name, G get, S set) {
    using F = std::remove_cvref_t<std::invoke_result_t<G, const T&>>;
    using Sig = typename detail::FunctionSignature<F>::type;
    using Closure = detail::MethodClosure<Sig>;
    TPropInfo::Access a;
    a.getMethod = [get](const TPersistent& o) {
      const F& f = std::invoke(get, Self(o));
      // target() finds the closure only when the handler was bound through setMethod or built as
      // the same closure type. For another callable, such as a lambda, the binding comes back
      // empty, which is why hasHandler asks separately whether something is assigned.
      const Closure* c = f.template target<Closure>();
      return c != nullptr ? TMethodBinding{c->instance, c->method} : TMethodBinding{};
    };
    a.hasHandler = [get](const TPersistent& o) {
      return static_cast<bool>(std::invoke(get, Self(o)));
    };
    a.setMethod = [set](TPersistent& o, TPersistent* instance, const TMethodInfo* m) {
      // A null method clears the event by assigning an empty function.
      if (m == nullptr) {
        std::invoke(set, Self(o), F());
        return true;
      }
      // The signatures must be identical; parameters that would merely convert are refused, and
      // the old handler stays.
      if (*m->signature_ != typeid(Sig)) return false;
      using Invoker = std::remove_cvref_t<decltype(*std::declval<Closure>().invoke)>;
      // The cast checks nothing itself. It is valid because Method() stores the invoker together
      // with its signature, which was compared just above; keep that order.
      auto invoke = std::static_pointer_cast<const Invoker>(m->invoker_);
      std::invoke(set, Self(o), F(Closure{instance, m, std::move(invoke)}));
      return true;
    };
    return Add(NewProp(name, TTypeKind::tkMethod, std::move(a)));
  }

  // Publishes properties a base class declared without publishing them.
  ClassBuilder& Publish(std::string_view name) {
    // Makes the published entry the current one, so Default() after Publish() gives the inherited
    // property another default in this class.
    last_ = &detail::Publish(info_->name_, info_->published_, info_->unpublished_, name);
    return *this;
  }
  // The last name in the list becomes the current property, so a modifier after the call changes
  // that one and not the others.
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
    // The same encoding as in Set(), so both ways of giving a default compare alike.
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
    // The predicate is copied into the lambda, so it may be a temporary, but whatever it refers to
    // must live as long as the description.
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
      // The same rule as for Component(): null unbinds the field, and a component of another class
      // is refused without touching it.
      C* value = dynamic_cast<C*>(c);
      if (c != nullptr && value == nullptr) return false;
      Self(o).*member = value;
      return true;
    };
    // Appended after the inherited fields without looking for an equal name. last_ is untouched
    // here and in Method(), so a modifier after them still changes the property before.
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
    // Event() compares this with its own signature before it trusts the type of the invoker.
    m.signature_ = &typeid(typename Traits::Signature);
    m.invoker_ = std::make_shared<const Invoker>([method](TPersistent* instance, auto&&... args) {
      // The cast to T is unchecked: a binding must pair the method with an instance of T or of a
      // descendant.
      return std::invoke(method, static_cast<T&>(*instance), std::forward<decltype(args)>(args)...);
    });
    info_->methods_.push_back(std::move(m));
    return *this;
  }

  // Finishes the description and keeps it for the life of the program.
  const TClassInfo& Build() {
    // The lists grew by doubling while the class described itself; they never change again.
    info_->published_.shrink_to_fit();
    info_->unpublished_.shrink_to_fit();
    info_->fields_.shrink_to_fit();
    info_->methods_.shrink_to_fit();
    // Moving info_ out leaves it null, and shrinking may have moved the properties last_ points
    // to, so the builder must not be used after this.
    return detail::Keep(std::move(info_));
  }

 private:
  // An unchecked cast, so an accessor may only be given an object of class T or a descendant. It
  // also does not compile if T inherits TPersistent virtually.
  static const T& Self(const TPersistent& o) { return static_cast<const T&>(o); }
  static T& Self(TPersistent& o) { return static_cast<T&>(o); }

  TPropInfo NewProp(std::string_view name, TTypeKind kind, TPropInfo::Access access) {
    TPropInfo p;
    p.name_ = std::string(name);
    p.kind_ = kind;
    // Shared and const, so copying a property into a descendant's list copies a pointer and not
    // the accessors.
    p.access_ = std::make_shared<const TPropInfo::Access>(std::move(access));
    return p;
  }

  // Integer, Enum and Boolean all go through here, with std::int64_t as the common form of their
  // values.
  template <typename G, typename S>
  TPropInfo Ordinal(std::string_view name, TTypeKind kind, G get, S set,
                    std::int64_t defaultValue) {
    using V = detail::SetterArgT<S>;
    TPropInfo::Access a;
    a.getOrd = [get](const TPersistent& o) {
      return static_cast<std::int64_t>(std::invoke(get, Self(o)));
    };
    a.setOrd = [set](TPersistent& o, std::int64_t v) {
      // Any value other than 0 counts as true. The cast in the other branch checks no range, so
      // the value must already fit the setter's type.
      if constexpr (std::is_same_v<V, bool>) {
        std::invoke(set, Self(o), v != 0);
      } else {
        std::invoke(set, Self(o), static_cast<V>(v));
      }
    };
    TPropInfo p = NewProp(name, kind, std::move(a));
    p.default_ = defaultValue;
    return p;
  }

  ClassBuilder& Add(TPropInfo p) {
    // The pointer leads into one of the two vectors, where a later insertion may move the
    // elements; taking it anew at each declaration keeps it valid for the modifiers that follow.
    last_ = &detail::Insert(info_->published_, info_->unpublished_, std::move(p), published_);
    return *this;
  }

  TPropInfo& Last() {
    // Inherited properties do not count: a modifier needs a property declared or published through
    // this builder first.
    if (last_ == nullptr) detail::ThrowNoProperty(info_->name_);
    return *last_;
  }

  // Owned here until Build() passes it on.
  std::unique_ptr<TClassInfo> info_;
  TPropInfo* last_ = nullptr;
  bool published_ = true;
};

}  // namespace core
