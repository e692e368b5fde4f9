// Every published property of every registered class, set to values other than its
// default, survives writing and reading back: whatever the writer leaves out must be
// what reading gives anyway, and what it writes must read back to the same values.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "core/events.h"
#include "core/streaming.h"
#include "core/sysutils.h"
#include "core/typinfo.h"
#include "graphics/bitmap.h"
#include "labels/Label3dB.h"
#include "labels/LblEffct.h"
#include "platform/headless/headlessdisplay.h"
#include "timedmsg/Themsg.h"
#include "timedmsg/Timedmsg.h"
#include "ui/forms.h"

namespace {

// A form with a published method of every event shape, so that events bind.
class TRoundTripForm : public ui::TForm {
 public:
  using TForm::TForm;
  void Notify(core::TObject*) {}
  void Mouse(core::TObject*, core::TMouseButton, core::TShiftState, int, int) {}
  void MouseMove(core::TObject*, core::TShiftState, int, int) {}
  void Key(core::TObject*, std::uint16_t&, core::TShiftState) {}
  void KeyPress(core::TObject*, char&) {}
  void Drag(core::TObject*, core::TObject*, int, int) {}
  void DragOver(core::TObject*, core::TObject*, int, int, bool&) {}
  void Close(core::TObject*, ui::TCloseAction&) {}
  void CloseQuery(core::TObject*, bool&) {}

  static const core::TClassInfo& StaticClassInfo() {
    using T = TRoundTripForm;
    static const core::TClassInfo& info = core::ClassBuilder<T, ui::TForm>("TRoundTripForm")
                                              .Method("Notify", &T::Notify)
                                              .Method("Mouse", &T::Mouse)
                                              .Method("MouseMove", &T::MouseMove)
                                              .Method("Key", &T::Key)
                                              .Method("KeyPress", &T::KeyPress)
                                              .Method("Drag", &T::Drag)
                                              .Method("DragOver", &T::DragOver)
                                              .Method("Close", &T::Close)
                                              .Method("CloseQuery", &T::CloseQuery)
                                              .Build();
    return info;
  }
};

const bool kRegistered = core::RegisterClass<TRoundTripForm>();
// Named here so that the linker keeps their units, which register them, from the static
// libraries.
const core::TClassInfo* const kComponents[] = {
    &labels::TLabelEffect::StaticClassInfo(), &labels::TLabel3DBorder::StaticClassInfo(),
    &timedmsg::TTimedmsg::StaticClassInfo(), &timedmsg::Tmsgbox::StaticClassInfo(),
    &app::TForm1::StaticClassInfo()};

const std::string kSubject = "Subject";

bool IsForm(const core::TClassInfo& info) {
  return info.InheritsFrom(ui::TForm::StaticClassInfo());
}

// The sub-object a dotted path leads to from object, and the property at its end.
struct Step {
  core::TPersistent* object;
  const core::TPropInfo* prop;
};

std::optional<Step> Follow(core::TPersistent& object, const std::vector<std::string>& path) {
  core::TPersistent* at = &object;
  for (std::size_t i = 0;; ++i) {
    const core::TClassInfo* info = at->ClassInfo();
    const core::TPropInfo* prop = info != nullptr ? info->FindProperty(path[i]) : nullptr;
    if (prop == nullptr) return std::nullopt;
    if (i + 1 == path.size()) return Step{at, prop};
    at = prop->GetObject(*at);
    if (at == nullptr) return std::nullopt;
  }
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (std::uint8_t b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 0xF];
  }
  return out;
}

// Every published value of an object and its sub-objects that a definition keeps, by
// dotted path; one never stored is carried by others (a font's Size by its Height) or by
// nothing (About).
using Snapshot = std::map<std::string, std::string>;

void Snap(const core::TPersistent& object, const std::string& prefix,
          std::vector<const core::TPersistent*>& holders, Snapshot& out) {
  const core::TClassInfo* info = object.ClassInfo();
  if (info == nullptr) return;
  for (const core::TPropInfo& prop : info->Properties()) {
    if (prop.NeverStored()) continue;
    const std::string path = prefix + prop.Name();
    switch (prop.Kind()) {
      case core::TTypeKind::tkInteger:
      case core::TTypeKind::tkEnumeration:
      case core::TTypeKind::tkSet:
      case core::TTypeKind::tkBoolean:
        out[path] = core::IntToStr(prop.GetOrd(object));
        break;
      case core::TTypeKind::tkString:
        out[path] = "'" + prop.GetStr(object) + "'";
        break;
      case core::TTypeKind::tkBinary:
        out[path] = "{" + Hex(prop.GetBytes(object)) + "}";
        break;
      case core::TTypeKind::tkComponent: {
        const core::TComponent* c = prop.GetComponent(object);
        out[path] = c != nullptr ? c->Name() : "nil";
        break;
      }
      case core::TTypeKind::tkMethod: {
        core::TMethodBinding b = prop.GetMethod(object);
        out[path] = b.method != nullptr ? b.method->Name() : prop.HasHandler(object) ? "?" : "nil";
        break;
      }
      case core::TTypeKind::tkClass: {
        const core::TPersistent* sub = prop.GetObject(object);
        if (sub == nullptr || std::find(holders.begin(), holders.end(), sub) != holders.end()) {
          break;
        }
        holders.push_back(sub);
        Snap(*sub, path + ".", holders, out);
        holders.pop_back();
        break;
      }
    }
  }
}

Snapshot Snap(const core::TPersistent& object) {
  Snapshot out;
  std::vector<const core::TPersistent*> holders{&object};
  Snap(object, "", holders, out);
  return out;
}

// The paths of the properties a test sets, leaves only (Font.Name, not Font).
void LeafPaths(const core::TPersistent& object, std::vector<std::string>& prefix,
               std::vector<const core::TPersistent*>& holders,
               std::vector<std::vector<std::string>>& out) {
  const core::TClassInfo* info = object.ClassInfo();
  if (info == nullptr) return;
  for (const core::TPropInfo& prop : info->Properties()) {
    prefix.push_back(prop.Name());
    if (prop.Kind() != core::TTypeKind::tkClass) {
      // The name is how the test finds the component again.
      if (!(prefix.size() == 1 && prop.Name() == "Name")) out.push_back(prefix);
    } else if (const core::TPersistent* sub = prop.GetObject(object);
               sub != nullptr && std::find(holders.begin(), holders.end(), sub) == holders.end()) {
      holders.push_back(sub);
      LeafPaths(*sub, prefix, holders, out);
      holders.pop_back();
    }
    prefix.pop_back();
  }
}

std::string Joined(const std::vector<std::string>& path) {
  std::string out;
  for (const std::string& step : path)
    out += (out.empty() ? "" : ".") + step;
  return out;
}

// A value to give a property: the setter call, and how it reads in a failure message.
struct Candidate {
  std::string text;
  std::function<bool(core::TPersistent&, const core::TPropInfo&, core::TComponent& root)> apply;
};

std::vector<std::uint8_t> SmallPng() {
  ui::TBitmap bitmap(3, 2);
  bitmap.Canvas().SetPixel(1, 1, ui::clRed);
  return bitmap.SaveToPNGBytes();
}

// Values other than the default, the declared default itself (a class whose object
// starts elsewhere would lose it) and the ends of small ranges.
std::vector<Candidate> CandidatesFor(const core::TPropInfo& prop) {
  std::vector<Candidate> out;
  auto ordinal = [&](std::int64_t v) {
    out.push_back(
        {core::IntToStr(v), [v](core::TPersistent& o, const core::TPropInfo& p, core::TComponent&) {
           p.SetOrd(o, v);
           return true;
         }});
  };
  switch (prop.Kind()) {
    case core::TTypeKind::tkInteger: {
      const core::IntegerType& type = prop.IntType();
      std::vector<std::int64_t> values{prop.Default(), prop.Default() + 1, prop.Default() - 1,
                                       prop.Default() + 7};
      if (type.min >= type.max - 1000) values.insert(values.end(), {type.min, type.max});
      for (const core::IntIdent& ident : type.idents)
        values.push_back(ident.value);
      std::sort(values.begin(), values.end());
      values.erase(std::unique(values.begin(), values.end()), values.end());
      for (std::int64_t v : values) {
        if (v >= type.min && v <= type.max) ordinal(v);
      }
      break;
    }
    case core::TTypeKind::tkEnumeration:
      for (int i = 0; i < prop.Enum().Count(); ++i)
        ordinal(i);
      break;
    case core::TTypeKind::tkSet: {
      const int n = prop.Enum().Count();
      ordinal(0);
      ordinal(prop.Default());
      ordinal(static_cast<std::int64_t>((std::uint64_t{1} << n) - 1));
      for (int i = 0; i < n; ++i)
        ordinal(std::int64_t{1} << i);
      break;
    }
    case core::TTypeKind::tkBoolean:
      ordinal(0);
      ordinal(1);
      break;
    case core::TTypeKind::tkString:
      for (std::string text : {"", "x", "It's\r\ntwo lines, caf\xC3\xA9"}) {
        out.push_back({"'" + text + "'",
                       [text](core::TPersistent& o, const core::TPropInfo& p, core::TComponent&) {
                         p.SetStr(o, text);
                         return true;
                       }});
      }
      break;
    case core::TTypeKind::tkBinary:
      for (const auto& [text, bytes] :
           {std::pair<std::string, std::vector<std::uint8_t>>{"{}", {}}, {"a PNG", SmallPng()}}) {
        out.push_back(
            {text, [bytes](core::TPersistent& o, const core::TPropInfo& p, core::TComponent&) {
               p.SetBytes(o, bytes);
               return true;
             }});
      }
      break;
    case core::TTypeKind::tkComponent:
      // The root, or a peer of each registered class: whichever the property takes.
      out.push_back({"the root", [](core::TPersistent& o, const core::TPropInfo& p,
                                    core::TComponent& root) { return p.SetComponent(o, &root); }});
      for (const core::TClassInfo* info : core::RegisteredClasses()) {
        if (!info->CanCreate() || IsForm(*info)) continue;
        out.push_back(
            {"a " + info->ClassName(),
             [info](core::TPersistent& o, const core::TPropInfo& p, core::TComponent& root) {
               core::TComponent* peer = info->Create(&root);
               peer->SetName("Peer");
               peer->SetParentComponent(&root);
               return p.SetComponent(o, peer);
             }});
      }
      break;
    case core::TTypeKind::tkMethod:
      for (const char* method : {"Notify", "Mouse", "MouseMove", "Key", "KeyPress", "Drag",
                                 "DragOver", "Close", "CloseQuery"}) {
        out.push_back({method, [method](core::TPersistent& o, const core::TPropInfo& p,
                                        core::TComponent& root) {
                         const core::TMethodInfo* m = root.ClassInfo()->FindMethod(method);
                         return m != nullptr && p.SetMethod(o, &root, m);
                       }});
      }
      break;
    case core::TTypeKind::tkClass:
      break;
  }
  return out;
}

// Puts a form definition in place of the embedded one while it lives, so that a form
// class that reads its own definition in its constructor reads this one.
class DefinitionSwap {
 public:
  DefinitionSwap(const std::string& className, const std::string& text) : className_(className) {
    if (const core::FormDefinition* d = core::FindFormDefinition(className)) saved_ = *d;
    if (saved_) core::RegisterFormDefinition(className, text, "RoundTrip.dfm");
  }
  ~DefinitionSwap() {
    if (saved_) core::RegisterFormDefinition(className_, saved_->text, saved_->sourceName);
  }
  DefinitionSwap(const DefinitionSwap&) = delete;
  DefinitionSwap& operator=(const DefinitionSwap&) = delete;
  bool Swapped() const { return saved_.has_value(); }

 private:
  std::string className_;
  std::optional<core::FormDefinition> saved_;
};

class RoundTrip : public ::testing::Test {
 protected:
  RoundTrip() {
    auto display = std::make_unique<platform::HeadlessDisplay>(1024, 768);
    app_ = std::make_unique<ui::TApplication>(std::move(display));
  }

  // A root with the subject in it (the root itself for a form class).
  std::unique_ptr<core::TComponent> MakeRoot(const core::TClassInfo& info) {
    if (IsForm(info)) {
      std::unique_ptr<core::TComponent> form(info.Create(app_.get()));
      if (form->Name().empty()) form->SetName("Root");  // so that references can name it
      return form;
    }
    auto root = std::make_unique<TRoundTripForm>(app_.get());
    root->SetName("Root");
    core::TComponent* subject = info.Create(root.get());
    subject->SetName(kSubject);
    subject->SetParentComponent(root.get());
    return root;
  }

  static core::TComponent& SubjectOf(core::TComponent& root) {
    core::TComponent* subject = root.FindComponent(kSubject);
    return subject != nullptr ? *subject : root;
  }

  std::unique_ptr<core::TComponent> ReadBack(const core::TClassInfo& info,
                                             const std::string& text) {
    DefinitionSwap swap(info.ClassName(), text);
    if (swap.Swapped()) return std::unique_ptr<core::TComponent>(info.Create(app_.get()));
    return core::ReadNewComponent(text, "RoundTrip.dfm", app_.get());
  }

  std::unique_ptr<ui::TApplication> app_;
};

std::string Differences(const Snapshot& expected, const Snapshot& actual) {
  std::string out;
  for (const auto& [path, value] : expected) {
    auto it = actual.find(path);
    std::string got = it != actual.end() ? it->second : "(missing)";
    if (got != value) out += "  " + path + ": " + value + " became " + got + "\n";
  }
  return out;
}

TEST_F(RoundTrip, EveryPublishedPropertyOfEveryRegisteredClassReadsBackAsWritten) {
  std::vector<std::string> tested;
  int cases = 0;
  for (const core::TClassInfo* info : core::RegisteredClasses()) {
    if (!info->CanCreate()) continue;
    tested.push_back(info->ClassName());
    std::vector<std::vector<std::string>> paths;
    {
      std::unique_ptr<core::TComponent> root = MakeRoot(*info);
      std::vector<std::string> prefix;
      std::vector<const core::TPersistent*> holders{&SubjectOf(*root)};
      LeafPaths(SubjectOf(*root), prefix, holders, paths);
    }
    for (const std::vector<std::string>& path : paths) {
      std::optional<Step> first;
      {
        std::unique_ptr<core::TComponent> root = MakeRoot(*info);
        first = Follow(SubjectOf(*root), path);
      }
      ASSERT_TRUE(first) << info->ClassName() << "." << Joined(path);
      // A form shows itself from its definition in ReadDefinition, its own class's way of
      // reading; a plain form read by ReadNewComponent is left for its reader to show.
      if (IsForm(*info) && core::FindFormDefinition(info->ClassName()) == nullptr &&
          Joined(path) == "Visible") {
        continue;
      }
      // ~TForm calls OnDestroy when the form's own class is already gone: a method of the
      // form itself cannot be called there.
      if (IsForm(*info) && Joined(path) == "OnDestroy") continue;
      for (const Candidate& value : CandidatesFor(*first->prop)) {
        const std::string what = info->ClassName() + "." + Joined(path) + " = " + value.text;
        std::unique_ptr<core::TComponent> root = MakeRoot(*info);
        Step step = *Follow(SubjectOf(*root), path);
        try {
          if (!value.apply(*step.object, *step.prop, *root)) continue;
        } catch (const core::Exception&) {
          continue;  // a value the setter refuses is no value to keep
        }
        ++cases;
        const Snapshot expected = Snap(SubjectOf(*root));
        std::string written;
        ASSERT_NO_THROW(written = core::WriteComponent(*root)) << what;
        root.reset();
        std::unique_ptr<core::TComponent> back;
        try {
          back = ReadBack(*info, written);
        } catch (const core::Exception& e) {
          ADD_FAILURE() << what << ": the written definition does not read: " << e.what() << "\n"
                        << written;
          continue;
        }
        const std::string lost = Differences(expected, Snap(SubjectOf(*back)));
        EXPECT_EQ(lost, "") << what << "\n" << written;
        EXPECT_EQ(core::WriteComponent(*back), written) << what;
      }
    }
  }
  // The whole class library and the components are here.
  for (const char* name : {"TForm", "TLabel", "TButton", "TBitBtn", "TPanel", "TTimer",
                           "TLabelEffect", "TLabel3DBorder", "TTimedmsg", "Tmsgbox", "TForm1"}) {
    EXPECT_NE(std::find(tested.begin(), tested.end(), name), tested.end()) << name;
  }
  EXPECT_GT(cases, 0);
  EXPECT_EQ(std::size(kComponents), 5u);
}

}  // namespace
