#pragma once
// Text form definitions: reading them into components and writing components back.
//
//   object Form1: TForm1
//     Caption = 'Form1'
//     Font.Style = [fsBold]
//     OnShow = FormShow
//     object Button1: TButton
//       Caption = 'Button1'
//     end
//   end
//
// The reader creates each component through the class registry, owned by the root
// and parented to the object it is nested in, applies each value through its setter
// in the order written, binds events and published fields on the root by name, and
// then calls Loaded on every component it read, the root first. A malformed
// definition raises EReadError "<source>:<line>:<column>: <what was wrong>" and
// leaves nothing behind that the reader created.

#include <memory>
#include <string>
#include <string_view>

#include "core/classes.h"

namespace core {

// Reads a definition into an existing root (a form reading its own definition in its
// constructor). The definition's class must be the root's. On failure every component
// the reader created is destroyed again.
void ReadComponent(TComponent& root, std::string_view text, std::string_view sourceName);

// Reads a definition into a new root of the class it names, created through the
// registry with the given owner. The caller holds the result; with an owner, release()
// leaves the component to its owner.
std::unique_ptr<TComponent> ReadNewComponent(std::string_view text, std::string_view sourceName,
                                             TComponent* owner = nullptr);

// The text of a definition file. Raises EReadError naming the file when it is not a
// regular file (a directory, a FIFO that would block, a device), cannot be opened or
// read, or is far larger than any definition.
std::string ReadDefinitionFile(const std::string& path);

// The definition of root and of every component it lists through GetChildren, with
// each property that its stored rule says to write, in declaration order.
std::string WriteComponent(const TComponent& root);

// Form definitions embedded into the program, by the class name of their root. Like the rest
// of the class library, registered and read from the program's one thread.
struct FormDefinition {
  std::string className;
  std::string text;
  std::string sourceName;
};
// Replaces what any definition registered for the same class name holds.
void RegisterFormDefinition(std::string_view className, std::string_view text,
                            std::string_view sourceName);
// Case-insensitive; nullptr when none is registered. The definition stays where it is for
// the life of the program: registering its class again changes what it holds.
const FormDefinition* FindFormDefinition(std::string_view className);
// Reads the embedded definition of root's class into root (EReadError when there is none).
void ReadFormDefinition(TComponent& root);

// Raises EReadError when one of the published fields of root's class is unset: a form
// checks it once its definition is read, so that a definition without a component its
// code uses (an edited one in formview) is refused, not dereferenced.
void RequireFields(const TComponent& root);

}  // namespace core
