#pragma once
// The component model's base classes: persistent objects that can copy one another,
// and components that own other components.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/set.h"

namespace core {

class TComponent;
class TClassInfo;

// An object whose published state can be copied from another object (Assign) and
// written to a form definition.
class TPersistent {
 public:
  TPersistent() = default;
  TPersistent(const TPersistent&) = delete;
  TPersistent& operator=(const TPersistent&) = delete;
  virtual ~TPersistent() = default;

  // Copies source's state into this object. The default asks source to copy itself
  // into this one (AssignTo) and raises EConvertError when neither side knows how.
  virtual void Assign(const TPersistent& source);

  // The name of the object's class description (core/typinfo), or of the nearest
  // class the library knows when its own class has none.
  virtual std::string_view ClassName() const;
  // The description of the object's own class, or nullptr when none has been built.
  virtual const TClassInfo* ClassInfo() const;
  static const TClassInfo& StaticClassInfo();

 protected:
  virtual void AssignTo(TPersistent& dest) const;
};

// The root of the class hierarchy as event handlers see their sender.
using TObject = TPersistent;

enum class TComponentStateFlag : std::uint8_t { csLoading, csReading, csDesigning, csDestroying };
using TComponentState = Set<TComponentStateFlag>;

enum class TOperation : std::uint8_t { opInsert, opRemove };

// A component has an owner that destroys it, owns the components created with it as
// their owner (destroyed newest first), and has a Name unique among its owner's
// components. Deleting a component removes it from its owner.
class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const { return components_.at(index); }
  // The owned component with this name (case-insensitive), or nullptr.
  TComponent* FindComponent(std::string_view name) const;

  const std::string& Name() const { return name_; }
  // Raises EComponentError when the name is not an identifier or another component
  // of the same owner already has it.
  virtual void SetName(const std::string& name);

  TComponentState ComponentState() const { return state_; }
  bool Designing() const { return state_.Contains(TComponentStateFlag::csDesigning); }
  bool IsLoading() const { return state_.Contains(TComponentStateFlag::csLoading); }
  // Puts this component and the ones it owns into, or out of, design state (held by
  // a form designer).
  void SetDesigning(bool designing);

  // Called by the form reader: before reading this component's values, and after
  // the whole definition has been read (Loaded).
  void BeginLoading() { state_.Include(TComponentStateFlag::csLoading); }
  virtual void Loaded();

  std::intptr_t Tag() const { return tag_; }
  void SetTag(std::intptr_t tag) { tag_ = tag; }

  std::string_view ClassName() const override;
  static const TClassInfo& StaticClassInfo();

  // Where a form definition nests this component: the form reader hands a component
  // read inside another object's block that object (a control takes it as its
  // parent), and the writer nests what GetChildren lists inside this component's
  // block. By default a component has no parent, and the root being written lists
  // the components it owns that have none.
  virtual void SetParentComponent(TComponent* parent);
  virtual TComponent* GetParentComponent() const;
  virtual void GetChildren(const std::function<void(TComponent*)>& proc,
                           const TComponent* root) const;

  // The position a form designer gave a component that has no position of its own (a
  // timer): kept from a form definition and written back, with no effect at run time.
  std::int32_t DesignLeft() const { return designLeft_; }
  std::int32_t DesignTop() const { return designTop_; }
  void SetDesignLeft(std::int32_t left) { designLeft_ = left; }
  void SetDesignTop(std::int32_t top) { designTop_ = top; }

  // Leaves the loading state without calling Loaded: the reader's way out when a
  // definition turns out to be malformed.
  void CancelLoading() { state_.Exclude(TComponentStateFlag::csLoading); }

 protected:
  // Told when a component is inserted into or removed from the owner tree of this
  // component; a component that refers to another clears its reference on opRemove.
  virtual void Notification(TComponent* component, TOperation operation);

  // Destroys the owned components now. A class whose owned components refer back to
  // it (a form, a control that holds children) calls this first in its destructor,
  // while the whole object still exists.
  void DestroyComponents();

 private:
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);

  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;  // owned: the owner rule deletes them
  std::string name_;
  TComponentState state_;
  std::intptr_t tag_ = 0;
  std::int32_t designLeft_ = 0;
  std::int32_t designTop_ = 0;
};

// Whether text is a valid component or property name: a letter or '_', then
// letters, digits or '_'.
bool IsValidIdent(std::string_view text);

// ASCII case-insensitive comparison, as form definitions compare names.
bool SameText(std::string_view a, std::string_view b);

}  // namespace core
