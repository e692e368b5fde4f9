#pragma once
// The forms formview previews: built from a definition embedded in the program, or from
// a definition's text. Each form is owned by owner; on failure nothing is left behind.

#include <string>
#include <string_view>

#include "core/classes.h"
#include "core/sysutils.h"
#include "ui/forms.h"

namespace formview {

// A definition formview cannot preview: a form with nothing to draw.
// Errors in the definition's text are core::EReadError.
class EBadDefinition : public core::Exception {
 public:
  using Exception::Exception;
};

// A new form of the class named, which reads its embedded definition (EReadError when
// the program embeds none for it).
ui::TForm& CreateEmbeddedForm(std::string_view className, core::TComponent* owner);

// A new form from a definition. A form class the program knows reads the text as its
// own definition; a class it does not know becomes a plain TForm, with the definition's
// event bindings dropped since there are no handlers to bind them to. Errors are
// EReadError "<sourceName>:<line>:<column>: <what was wrong>".
ui::TForm& CreateFormFromText(std::string_view text, const std::string& sourceName,
                              core::TComponent* owner);

}  // namespace formview
