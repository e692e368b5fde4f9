#pragma once
// Internal: a form's site in its application. A form made while the application object exists
// joins it and leaves it when destroyed; the site keeps the forms that exist (oldest first),
// the main form, the active one, the ones shown modally (the innermost last) and those
// released, freed before the loop next waits. What a form tells its application, and asks
// of it beyond its public members, goes through here. Should the application go first, the
// forms still there forget their windows and their site.

#include <cstdint>
#include <vector>

#include "platform/display.h"

namespace ui {

class IdleQueue;
class TApplication;
class TForm;

class FormSite {
 public:
  // idle: the application's work for the next wait, where an activation waits.
  FormSite(TApplication& app, IdleQueue& idle) : app_(app), idle_(idle) {}
  FormSite(const FormSite&) = delete;
  FormSite& operator=(const FormSite&) = delete;

  // The site of the program's application object, which a form made now joins; nullptr
  // when there is none.
  static FormSite* Current();

  TApplication& App() const { return app_; }
  platform::Display& Display() const;

  // What a form tells its application: it was made, or is being destroyed.
  void Join(TForm& form);
  void Leave(TForm& form);
  // Its window became the active one (nullptr: none is); a form of another application
  // is ignored.
  void SetActive(TForm* form);
  // Frees the form before the loop next waits.
  void ReleaseLater(TForm& form);
  // While a form runs modally the others take no input.
  void BeginModal(TForm& form);
  void EndModal(TForm& form);
  // Activates the form's window as the loop next waits, if the form is still the active
  // one then: the work for the next wait, in place of one asked for before.
  void ActivateWindowWhenIdle(TForm& form);

  // What the application reads.
  const std::vector<TForm*>& Forms() const { return forms_; }
  TForm* MainForm() const { return mainForm_; }
  // The first form CreateForm makes becomes the main form.
  void OfferMainForm(TForm* form);
  TForm* Active() const { return active_; }
  TForm* Modal() const { return modal_.empty() ? nullptr : modal_.back(); }
  bool Has(const TForm* form) const;
  // The form whose window this is, or nullptr.
  TForm* Find(platform::WindowId window) const;

  // Before the loop waits: the released forms freed.
  void FreeReleased();
  // The application goes: the forms left (other owners hold them) forget their windows,
  // which go with the display, and their site.
  void Close();

 private:
  TApplication& app_;
  IdleQueue& idle_;
  TForm* mainForm_ = nullptr;
  TForm* active_ = nullptr;
  std::uint64_t activation_ = 0;  // the activation waiting in idle_, if any
  std::vector<TForm*> forms_;
  std::vector<TForm*> modal_;
  std::vector<TForm*> released_;
};

}  // namespace ui
