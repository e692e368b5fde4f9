/*
 * Turns one parsed property line into a call of a published setter, or into a reference queued for
 * later. Read follows the dotted name from the component through its sub-objects, and ApplyValue
 * then picks the checks and the setter by the property's kind. Type and range checks come before
 * the setter, so a value they refuse leaves the property as it was. Component references only
 * collect in references_, and whoever drives the reader has to apply them from References().
 */
#include "core/propertyreader.h"

#include <cstdint>
#include <utility>

namespace core {

namespace {

// Completes the "not ..." half of WrongType's message, as Expected does the "expects ..." half.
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

}  // namespace

// Callers rely on this never returning: right after a failed lookup's Fail they dereference the
// result without another check.
void DefinitionSource::Fail(SourcePos pos, std::string_view message) const {
  throw EReadError(FormErrorText(name_, pos, message));
}

std::string Quoted(std::string_view text) {
  return "'" + Excerpt(text) + "'";
}

// Each turn resolves one step of the name. For Font.Style the first finds the dot at 4, looks up
// "Font" and moves to that object with "Style" left; the second finds no dot and applies the value
// there.
void PropertyReader::Read(TComponent& component, const TClassInfo& info, const FormProperty& p) {
  TPersistent* object = &component;
  const TClassInfo* objectInfo = &info;
  std::string_view path = p.name;
  for (;;) {
    std::size_t dot = path.find('.');
    std::string_view step = path.substr(0, dot);
    const TPropInfo* prop = objectInfo->FindProperty(step);
    if (prop == nullptr) {
      // The design position is a fallback for an undotted name on the component itself, so a
      // published Left or Top takes precedence, and Font.Left is still an unknown property.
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
    // The sub-object is fetched from the live object, so it must already exist; nothing is created
    // on the way.
    TPersistent* sub = prop->GetObject(*object);
    if (sub == nullptr)
      Fail(p.pos, prop->Name() + " of " + objectInfo->ClassName() + " is not set");
    // The object's own class description comes first, so properties that a descendant adds are
    // found too; the property's declared class serves when the object has none.
    const TClassInfo* subInfo = sub->ClassInfo();
    object = sub;
    objectInfo = subInfo != nullptr ? subInfo : prop->PropClass();
    path = path.substr(dot + 1);
  }
}

bool PropertyReader::ReadDesignPosition(TComponent& component, const FormProperty& p) {
  bool left = SameText(p.name, "Left");
  if (!left && !SameText(p.name, "Top")) return false;
  if (p.value.kind != FormValue::Kind::kInteger) Fail(p.value.pos, p.name + " expects an integer");
  // The range check makes the narrowing casts below lossless: 2147483648 is refused here rather
  // than wrapped to a negative position.
  std::int64_t v = CheckRange(p, kInt32, p.value.integer, p.value.pos);
  if (left) {
    component.SetDesignLeft(static_cast<std::int32_t>(v));
  } else {
    component.SetDesignTop(static_cast<std::int32_t>(v));
  }
  return true;
}

// Both bounds are allowed values. The message gives the full dotted name from the definition, and
// v comes back unchanged so that a call can be used as an expression.
std::int64_t PropertyReader::CheckRange(const FormProperty& p, const IntegerType& type,
                                        std::int64_t v, SourcePos pos) const {
  if (v < type.min || v > type.max) {
    Fail(pos, "value " + IntToStr(v) + " is out of range for " + p.name + " (" +
                  IntToStr(type.min) + ".." + IntToStr(type.max) + ")");
  }
  return v;
}

// For Width = 'a' on an integer property this gives "Width expects an integer, not a string",
// placed at the value.
void PropertyReader::WrongType(const FormProperty& p, const TPropInfo& prop) const {
  Fail(p.value.pos, p.name + " expects " + std::string(Expected(prop.Kind())) + ", not " +
                        std::string(KindName(p.value.kind)));
}

void PropertyReader::ApplyValue(TPersistent& object, const TPropInfo& prop, const FormProperty& p) {
  const FormValue& v = p.value;
  auto need = [&](FormValue::Kind kind) {
    if (v.kind != kind) WrongType(p, prop);
  };
  std::string what = "cannot set " + p.name;
  switch (prop.Kind()) {
    case TTypeKind::tkInteger: {
      std::int64_t n = 0;
      // An identifier is looked up only when the type names some values; otherwise it falls
      // through to need() and is reported as the wrong type.
      if (v.kind == FormValue::Kind::kIdent && !prop.IntType().idents.empty()) {
        auto found = prop.IntType().FindIdent(v.text);
        if (!found) Fail(v.pos, Quoted(v.text) + " is not a value of " + p.name);
        n = *found;
      } else {
        need(FormValue::Kind::kInteger);
        n = v.integer;
      }
      // Named values pass the same range check as plain numbers.
      CheckRange(p, prop.IntType(), n, v.pos);
      // What a setter raises is reported at the property's position, while faults in the value
      // itself are reported at the value's.
      Guarded(p.pos, what, [&] { prop.SetOrd(object, n); });
      return;
    }
    case TTypeKind::tkEnumeration: {
      need(FormValue::Kind::kIdent);
      auto found = prop.Enum().Find(v.text);
      if (!found) {
        Fail(v.pos, Quoted(v.text) + " is not a value of " + std::string(prop.Enum().TypeName()) +
                        " (" + prop.Enum().Identifiers() + ")");
      }
      Guarded(p.pos, what, [&] { prop.SetOrd(object, *found); });
      return;
    }
    case TTypeKind::tkSet: {
      need(FormValue::Kind::kSet);
      // Each identifier sets the bit of its ordinal: ordinals 0 and 2 give 1 | 4 = 5. An empty set
      // gives 0, and a repeated identifier changes nothing. The setter runs once, after every
      // element has been resolved.
      std::uint64_t bits = 0;
      for (const FormValue::Element& e : v.elements) {
        auto found = prop.Enum().Find(e.ident);
        if (!found) {
          Fail(e.pos, Quoted(e.ident) + " is not a value of " +
                          std::string(prop.Enum().TypeName()) + " (" + prop.Enum().Identifiers() +
                          ")");
        }
        bits |= std::uint64_t{1} << *found;
      }
      Guarded(p.pos, what, [&] { prop.SetOrd(object, static_cast<std::int64_t>(bits)); });
      return;
    }
    case TTypeKind::tkBoolean: {
      bool value = v.kind == FormValue::Kind::kIdent && SameText(v.text, "True");
      // Only the two identifiers count as a Boolean; the number 1 or the string 'True' is a type
      // error.
      if (!value && !(v.kind == FormValue::Kind::kIdent && SameText(v.text, "False"))) {
        WrongType(p, prop);
      }
      Guarded(p.pos, what, [&] { prop.SetOrd(object, value ? 1 : 0); });
      return;
    }
    case TTypeKind::tkString:
      need(FormValue::Kind::kString);
      // Casting const away is valid only if the tree was not created const. The parsed tree that
      // streaming.cpp keeps for a class is const and read again by later forms, so it must be read
      // with takeStrings_ false.
      Guarded(p.pos, what, [&] {
        // A caption of many megabytes is moved, not copied, when the tree is given away.
        if (takeStrings_)
          prop.SetStr(object, std::move(const_cast<std::string&>(v.text)));
        else
          prop.SetStr(object, v.text);
      });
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
      // Pointers are stored, not copies: the object and the definition tree holding this value
      // must stay alive and in place until the reference is applied.
      references_.push_back({&object, &prop, &v});
      return;
    case TTypeKind::tkMethod: {
      need(FormValue::Kind::kIdent);
      // Methods are looked up on the root's class, not on that of the component whose event is
      // being set, and the root becomes the instance the event calls.
      const TClassInfo& rootInfo = *root_.ClassInfo();
      const TMethodInfo* method = rootInfo.FindMethod(v.text);
      if (method == nullptr) {
        Fail(v.pos, "event " + p.name + ": " + rootInfo.ClassName() + " has no published method " +
                        Quoted(v.text));
      }
      // The result is carried out of the lambda so that a refused binding is reported at the
      // method's name, apart from an exception, which is reported at the property.
      bool bound = false;
      Guarded(p.pos, what, [&] { bound = prop.SetMethod(object, &root_, method); });
      if (!bound) {
        Fail(v.pos, "event " + p.name + ": method " + method->Name() + " of " +
                        rootInfo.ClassName() + " takes other parameters");
      }
      return;
    }
  }
}

}  // namespace core
