#pragma once
// Internal: one property line of a form definition set on a component. Its dotted path is
// walked to the object it names, its value checked against the property's type and range
// and set through the published setter, an event bound to the root's published method;
// references to components wait until every component exists. The form reader gives it
// the lines of each component.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/classes.h"
#include "core/formparser.h"
#include "core/sysutils.h"
#include "core/typinfo.h"

namespace core {

// The definition being read, as its errors name it.
class DefinitionSource {
 public:
  explicit DefinitionSource(std::string_view name) : name_(name) {}

  // Raises EReadError "<name>:<line>:<column>: <message>".
  [[noreturn]] void Fail(SourcePos pos, std::string_view message) const;

  // Runs a setter (or Loaded); whatever it raises becomes a read error at pos.
  template <typename F>
  void Guarded(SourcePos pos, std::string_view what, F&& f) const {
    try {
      std::forward<F>(f)();
    } catch (const EReadError&) {
      throw;
    } catch (const std::exception& e) {
      Fail(pos, std::string(what) + ": " + e.what());
    }
  }

 private:
  std::string_view name_;
};

// 'text', as the reader's messages quote a name or a value (cut as Excerpt cuts it).
std::string Quoted(std::string_view text);

class PropertyReader {
 public:
  // A component reference, set once every component exists.
  struct Reference {
    TPersistent* object;
    const TPropInfo* prop;
    const FormValue* value;
  };

  // `takeStrings`: the tree is the reader's to empty, and string values are handed over.
  PropertyReader(TComponent& root, const DefinitionSource& source, bool takeStrings = false)
      : root_(root), source_(source), takeStrings_(takeStrings) {}

  // Sets p on component, of class info; raises EReadError at the fault.
  void Read(TComponent& component, const TClassInfo& info, const FormProperty& p);

  // The references read so far, in the order of the definition.
  const std::vector<Reference>& References() const { return references_; }

 private:
  [[noreturn]] void Fail(SourcePos pos, std::string_view message) const {
    source_.Fail(pos, message);
  }
  template <typename F>
  void Guarded(SourcePos pos, std::string_view what, F&& f) const {
    source_.Guarded(pos, what, std::forward<F>(f));
  }

  // Left and Top of a component whose class has no position: kept for the designer.
  bool ReadDesignPosition(TComponent& component, const FormProperty& p);
  std::int64_t CheckRange(const FormProperty& p, const IntegerType& type, std::int64_t v,
                          SourcePos pos) const;
  [[noreturn]] void WrongType(const FormProperty& p, const TPropInfo& prop) const;
  void ApplyValue(TPersistent& object, const TPropInfo& prop, const FormProperty& p);

  TComponent& root_;
  const DefinitionSource& source_;
  bool takeStrings_;
  std::vector<Reference> references_;
};

}  // namespace core
