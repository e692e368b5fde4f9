#pragma once
// The component model's base classes: persistent objects that can copy one another,
// and components that own other components.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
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

namespace detail {
// Hash and equality of component names, ASCII case-insensitive, for the owner's index.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const noexcept;
};
struct NameEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept;
};
}  // namespace detail

// A component has an owner that destroys it, owns the components created with it as
// their owner (destroyed newest first), and has a Name unique among everything its
// owner owns, the owner included: a form and its components never share a name.
// Deleting a component removes it from its owner.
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
  // Raises EComponentError when the name is not an identifier, or when the owner,
  // another component of the owner or a component this one owns already has it.
  virtual void SetName(const std::string& name);

  // Links this component and another so that each is told (Notification with
  // opRemove) when the other is destroyed, whatever their owners; a component that
  // keeps a pointer to another calls target->FreeNotification(this). The link goes
  // when either side does, or by RemoveFreeNotification once neither refers to the
  // other.
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);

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

  // While one exists, the next component constructed starts in the loading state. The form
  // reader creates each component under one, so what a constructor sets waits for Loaded
  // as the values read do (a label fits its caption once, in the font it ends with). Only
  // that component: the ones its constructor creates in turn get no Loaded of their own and
  // start as usual.
  class LoadingConstruction {
   public:
    LoadingConstruction();
    ~LoadingConstruction();
    LoadingConstruction(const LoadingConstruction&) = delete;
    LoadingConstruction& operator=(const LoadingConstruction&) = delete;
  };

 protected:
  // Told when a component is inserted into or removed from this one's components
  // (opInsert, opRemove), and when a component linked by FreeNotification is
  // destroyed (opRemove); a component that refers to another clears its reference on
  // opRemove. Siblings are not told of each other: that would make building a form
  // of n components cost n * n.
  virtual void Notification(TComponent* component, TOperation operation);

  // Destroys the owned components now. A class whose owned components refer back to
  // it (a form, a control that holds children) calls this first in its destructor,
  // while the whole object still exists.
  void DestroyComponents();

 private:
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);
  void CheckNameFree(std::string_view name) const;
  void Unlink(TComponent* component);

  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;  // owned: the owner rule deletes them
  // The named ones of components_, by name.
  std::unordered_map<std::string_view, TComponent*, detail::NameHash, detail::NameEqual> names_;
  std::vector<TComponent*> freeNotifies_;  // linked both ways; not owned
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
