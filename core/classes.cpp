#include "core/classes.h"

#include <algorithm>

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
  return FindClassInfo(typeid(*this));
}

TComponent::TComponent(TComponent* owner) {
  if (owner != nullptr) {
    if (owner->Designing()) state_.Include(TComponentStateFlag::csDesigning);
    owner->InsertComponent(this);
  }
}

TComponent::~TComponent() {
  state_.Include(TComponentStateFlag::csDestroying);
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
  for (TComponent* c : components_)
    c->Notification(component, TOperation::opInsert);
  Notification(component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  auto it = std::find(components_.begin(), components_.end(), component);
  if (it == components_.end()) return;
  components_.erase(it);
  component->owner_ = nullptr;
  Notification(component, TOperation::opRemove);
  for (TComponent* c : components_)
    c->Notification(component, TOperation::opRemove);
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : components_) {
    if (SameText(c->name_, name)) return c;
  }
  return nullptr;
}

void TComponent::SetName(const std::string& name) {
  if (name == name_) return;
  if (!name.empty() && !IsValidIdent(name)) {
    throw EComponentError("'" + name + "' is not a valid component name");
  }
  if (owner_ != nullptr && !name.empty()) {
    TComponent* other = owner_->FindComponent(name);
    if (other != nullptr && other != this) {
      throw EComponentError("A component named " + name + " already exists");
    }
  }
  name_ = name;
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
    if (c->GetParentComponent() == nullptr) proc(c);
  }
}

}  // namespace core
