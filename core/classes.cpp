/*
 * Keeps a tree of owned components, a case-insensitive index of their names, and two-way links
 * that tell one component of another's destruction. InsertComponent and RemoveComponent change
 * components_ and owner_ together, while SetName keeps the owner's names_ in step. The index keys
 * are views into the components' own name_ strings, so an entry has to go before its string
 * changes or dies. A destructor informs linked components, deletes what it owns, and leaves its
 * owner last.
 */
#include "core/classes.h"

#include <algorithm>
#include <iterator>

#include "core/sysutils.h"
#include "core/typinfo.h"

namespace core {

namespace {

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsIdentStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

}  // namespace

namespace detail {

std::size_t NameHash::operator()(std::string_view name) const noexcept {
  // FNV-1a over the lower-cased bytes.
  std::size_t h = 14695981039346656037ULL;
  for (char c : name) {
    // Lowering must match NameEqual: if 'Ok' and 'OK' hashed apart, equal names would miss each
    // other in the index. The cast stops a signed char above 127 from being sign-extended.
    h ^= static_cast<unsigned char>(Lower(c));
    h *= 1099511628211ULL;
  }
  return h;
}

bool NameEqual::operator()(std::string_view a, std::string_view b) const noexcept {
  return SameText(a, b);
}

}  // namespace detail

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

bool IsValidIdent(std::string_view text) {
  if (text.empty() || !IsIdentStart(text[0])) return false;
  return std::all_of(text.begin() + 1, text.end(),
                     [](char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); });
}

void TPersistent::Assign(const TPersistent& source) {
  source.AssignTo(*this);
}

void TPersistent::AssignTo(TPersistent& dest) const {
  throw EConvertError("Cannot assign a " + std::string(ClassName()) + " to a " +
                      std::string(dest.ClassName()));
}

std::string_view TPersistent::ClassName() const {
  const TClassInfo* info = ClassInfo();
  return info != nullptr ? std::string_view(info->ClassName()) : "TPersistent";
}

const TClassInfo* TPersistent::ClassInfo() const {
  // typeid of the dereferenced object yields its dynamic type, so this one body serves derived
  // classes; during construction or destruction it yields the class whose constructor or
  // destructor is running.
  return FindClassInfo(typeid(*this));
}

namespace {
// Set by a LoadingConstruction, taken by the first component constructed under it.
bool startLoading = false;
}  // namespace

TComponent::LoadingConstruction::LoadingConstruction() {
  startLoading = true;
}

TComponent::LoadingConstruction::~LoadingConstruction() {
  // Clears the flag in case no component took it, for example when a constructor argument threw;
  // otherwise a later, unrelated component would start loading.
  startLoading = false;
}

TComponent::TComponent(TComponent* owner) {
  if (startLoading) {
    startLoading = false;
    state_.Include(TComponentStateFlag::csLoading);
  }
  if (owner != nullptr) {
    // Settled before InsertComponent, whose Notification shows the owner the new component; at
    // that moment it is still a plain TComponent without a name.
    if (owner->Designing()) state_.Include(TComponentStateFlag::csDesigning);
    owner->InsertComponent(this);
  }
}

TComponent::~TComponent() {
  state_.Include(TComponentStateFlag::csDestroying);
  // Swapped out first: a linked component may cut links of its own while it is told.
  std::vector<TComponent*> linked;
  linked.swap(freeNotifies_);
  for (TComponent* c : linked) {
    // The link is cut on c's side before c is told, so if c is deleted during its Notification,
    // its destructor does not call back into this one.
    c->Unlink(this);
    c->Notification(this, TOperation::opRemove);
  }
  DestroyComponents();
  if (owner_ != nullptr) owner_->RemoveComponent(this);
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    // Deleting the component removes it from components_ through RemoveComponent.
    delete components_.back();
  }
}

void TComponent::InsertComponent(TComponent* component) {
  components_.push_back(component);
  component->owner_ = this;
  if (!component->name_.empty()) names_.emplace(component->name_, component);
  Notification(component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  // Searched from the end: components go newest first, so this is usually one step.
  auto it = std::find(components_.rbegin(), components_.rend(), component);
  if (it == components_.rend()) return;
  // base() of a reverse iterator points one element past the one found, hence the step: for the
  // last of three, it.base() is end() and std::next(it).base() is index 2.
  components_.erase(std::next(it).base());
  if (!component->name_.empty()) names_.erase(component->name_);
  component->owner_ = nullptr;
  Notification(component, TOperation::opRemove);
}

void TComponent::FreeNotification(TComponent* component) {
  if (component == nullptr || component == this) return;
  // Links are made on both sides together, so searching one list is enough. A single entry lets
  // Unlink stop at one match and gives one notice per destruction.
  if (std::find(freeNotifies_.begin(), freeNotifies_.end(), component) != freeNotifies_.end()) {
    return;
  }
  freeNotifies_.push_back(component);
  component->freeNotifies_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  if (component == nullptr) return;
  Unlink(component);
  component->Unlink(this);
}

void TComponent::Unlink(TComponent* component) {
  auto it = std::find(freeNotifies_.begin(), freeNotifies_.end(), component);
  if (it != freeNotifies_.end()) freeNotifies_.erase(it);
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  auto it = names_.find(name);
  return it != names_.end() ? it->second : nullptr;
}

// A definition names a root and everything it owns in one scope, so a name is taken
// by the owner, by the owner's other components and by this one's own components.
void TComponent::CheckNameFree(std::string_view name) const {
  bool taken = false;
  if (owner_ != nullptr) {
    TComponent* other = owner_->FindComponent(name);
    // Finding this component itself is no clash, which lets 'Button1' be renamed to 'button1'.
    taken = (other != nullptr && other != this) || SameText(owner_->name_, name);
  }
  if (!taken) taken = FindComponent(name) != nullptr;
  if (taken) throw EComponentError("A component named " + std::string(name) + " already exists");
}

void TComponent::SetName(const std::string& name) {
  if (name == name_) return;
  if (!name.empty() && !IsValidIdent(name)) {
    throw EComponentError("'" + Excerpt(name) + "' is not a valid component name");
  }
  if (!name.empty()) CheckNameFree(name);
  // The old entry goes while name_ still holds its text; assigning first would leave the key
  // viewing changed or freed characters. The checks are already past, so a refused name leaves the
  // index as it was.
  if (owner_ != nullptr && !name_.empty()) owner_->names_.erase(name_);
  name_ = name;
  if (owner_ != nullptr && !name_.empty()) owner_->names_.emplace(name_, this);
}

void TComponent::SetDesigning(bool designing) {
  if (designing) {
    state_.Include(TComponentStateFlag::csDesigning);
  } else {
    state_.Exclude(TComponentStateFlag::csDesigning);
  }
  for (TComponent* c : components_)
    c->SetDesigning(designing);
}

void TComponent::Loaded() {
  state_.Exclude(TComponentStateFlag::csLoading);
}

void TComponent::Notification(TComponent*, TOperation) {}

std::string_view TComponent::ClassName() const {
  const TClassInfo* info = ClassInfo();
  return info != nullptr ? std::string_view(info->ClassName()) : "TComponent";
}

void TComponent::SetParentComponent(TComponent*) {}

TComponent* TComponent::GetParentComponent() const {
  return nullptr;
}

void TComponent::GetChildren(const std::function<void(TComponent*)>& proc,
                             const TComponent* root) const {
  if (root != this) return;
  for (TComponent* c : components_) {
    // Components with a parent are skipped here because they belong inside that parent's block.
    if (c->GetParentComponent() == nullptr) proc(c);
  }
}

}  // namespace core
