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

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "core/classes.h"
#include "core/identtables.h"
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
  // Declared never to be stored: a value that others carry (a font's Size) or that
  // nothing reads.
  bool NeverStored() const { return stored_ == Stored::kNever; }

  // tkInteger, tkEnumeration, tkSet (bits), tkBoolean (0, 1).
  std::int64_t GetOrd(const TPersistent& object) const;
  void SetOrd(TPersistent& object, std::int64_t value) const;
  // tkString.
  std::string GetStr(const TPersistent& object) const;
  void SetStr(TPersistent& object, const std::string& value) const;
  // Hands the value over: a setter that takes its string by value keeps it without a copy.
  void SetStr(TPersistent& object, std::string&& value) const;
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
  // The descriptions and their builder (classbuilder.h) are one thing, split for size:
  // the builder fills in what the description only reads.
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

  // The accessors, built once where the property is declared: a descendant's copy of
  // the property shares them, so each class's list costs little more than its names.
  struct Access {
    std::function<std::int64_t(const TPersistent&)> getOrd;
    std::function<void(TPersistent&, std::int64_t)> setOrd;
    std::function<std::string(const TPersistent&)> getStr;
    std::function<void(TPersistent&, std::string&&)> setStr;
    std::function<std::vector<std::uint8_t>(const TPersistent&)> getBytes;
    std::function<void(TPersistent&, const std::vector<std::uint8_t>&)> setBytes;
    std::function<TPersistent*(const TPersistent&)> getObject;
    std::function<void(TPersistent&, const TPersistent&)> setObject;
    std::function<TComponent*(const TPersistent&)> getComponent;
    std::function<bool(TPersistent&, TComponent*)> setComponent;
    std::function<TMethodBinding(const TPersistent&)> getMethod;
    std::function<bool(TPersistent&, TPersistent*, const TMethodInfo*)> setMethod;
    std::function<bool(const TPersistent&)> hasHandler;
  };
  const Access& Accessors() const;
  std::shared_ptr<const Access> access_;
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
  // The descriptions and their builder (classbuilder.h) are one thing, split for size:
  // the builder fills in what the description only reads.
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
  // The descriptions and their builder (classbuilder.h) are one thing, split for size:
  // the builder fills in what the description only reads.
  template <typename, typename>
  friend class ClassBuilder;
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
  // The descriptions and their builder (classbuilder.h) are one thing, split for size:
  // the builder fills in what the description only reads.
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
// Every registered class, in the order of registration.
std::vector<const TClassInfo*> RegisteredClasses();
// The description built for a C++ type, or nullptr when none has been built.
const TClassInfo* FindClassInfo(const std::type_info& type);

}  // namespace core

// The builder comes with the descriptions: a class that has one has a builder too.
#include "core/classbuilder.h"  // IWYU pragma: export
