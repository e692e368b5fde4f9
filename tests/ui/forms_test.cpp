/*
 * Drives an application and its forms on an offscreen display, then checks the state, the window
 * log and the timing that result. Input is queued on the display and takes effect when the program
 * runs its loop, through ProcessMessages, Run or ShowModal. Because Run and ShowModal block until
 * something ends them, the tests plant their actions beforehand in display callbacks, timers or
 * event handlers that fire inside the loop. Time is virtual, so a six-second dialog costs no real
 * waiting and durations can be compared exactly. The test dialog's OnShow starts Timer1, which
 * ends the loop after 6000 ms; tests that need it to stay open replace OnShow with an empty
 * handler.
 */
#include "ui/forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/componenttracker.h"
#include "core/streaming.h"
#include "core/sysutils.h"
#include "test_forms.h"
#include "tests/support/protocol.h"
#include "tests/support/ui_fixture.h"
#include "ui/dialogs.h"
#include "ui/timerqueue.h"

namespace {

using std::chrono::milliseconds;
using uitest::TTestDialog;
using uitest::TTestMain;
using uitest::UiTest;
using Action = platform::WindowLogEntry::Action;

// The message box the application shows, found among its forms.
ui::TMessageForm* MessageBox() {
  // A box that exists but is not showing is passed over, so the result is null when none is on
  // screen and callers have to check it.
  for (ui::TForm* form : ui::Application->Forms()) {
    if (auto* box = dynamic_cast<ui::TMessageForm*>(form); box != nullptr && box->Showing()) {
      return box;
    }
  }
  return nullptr;
}

// Adds a scripted user to the shared fixture. The callback that answers boxes runs inside a nested
// loop, so what it sees is kept in members that can be read once that loop has returned.
class Forms : public UiTest {
 protected:
  // Answers every message box with a key as soon as it is shown, noting its text.
  void AnswerMessageBoxes(std::uint16_t key) {
    // This has to be installed before the call that opens the box, since ShowMessage does not
    // return until the box is answered.
    Display().OnShown([this, key](platform::WindowId window) {
      // A message box is recognised by its title, which is the application's. Windows with another
      // title, such as the test dialog, are left alone and get no key.
      if (Display().Hints(window).title != App().Title()) return;
      if (ui::TMessageForm* box = MessageBox()) messages.push_back(box->Message()->Caption());
      boxesModalFor.push_back(Display().Hints(window).modalFor);
      Display().PressKey(window, key);
    });
  }

  // Captions in the order the boxes appeared, with "\r" kept as the message had it.
  std::vector<std::string> messages;
  // The window each answered box was modal for, in the order shown.
  std::vector<platform::WindowId> boxesModalFor;
};

// The main form's frame takes 435 - 427 = 8 pixels across and 300 - 273 = 27 down. The dialog's
// thinner frame takes 275 - 269 = 6 and 128 - 103 = 25.
TEST_F(Forms, OuterSizeAndClientSizeDifferByTheClassicFrame) {
  TTestMain* main = nullptr;
  App().CreateForm(main);
  EXPECT_EQ(main->Width(), 435);
  EXPECT_EQ(main->Height(), 300);
  EXPECT_EQ(main->ClientWidth(), 427);
  EXPECT_EQ(main->ClientHeight(), 273);

  auto* dialog = new TTestDialog(&App());
  EXPECT_EQ(dialog->ClientWidth(), 269);
  EXPECT_EQ(dialog->ClientHeight(), 103);
  EXPECT_EQ(dialog->Width(), 275);
  EXPECT_EQ(dialog->Height(), 128);
  // The sizeable frame is 8 pixels wide instead of 6, so with the outer width held at 275 the
  // client width drops from 269 to 275 - 8 = 267.
  dialog->SetBorderStyle(ui::bsSizeable);
  EXPECT_EQ(dialog->ClientWidth(), 267);  // the outer size stays
}

// CreateForm stores the new form through its reference argument and makes the application its
// owner, without showing it. Creation order decides the main form, so swapping the two calls would
// change the result.
TEST_F(Forms, TheFirstFormCreatedIsTheMainForm) {
  TTestMain* main = nullptr;
  TTestDialog* dialog = nullptr;
  App().CreateForm(main);
  App().CreateForm(dialog);
  EXPECT_EQ(App().MainForm(), main);
  EXPECT_EQ(main->Owner(), &App());
  EXPECT_EQ(dialog->Owner(), &App());
  EXPECT_FALSE(main->Visible());
  EXPECT_FALSE(dialog->Visible());
}

TEST_F(Forms, ADefinitionGivesAFullyReadFormWithItsFieldsBound) {
  auto* dialog = new TTestDialog(&App());
  // These stop the test at once on a null field, because the checks below dereference the
  // pointers.
  ASSERT_NE(dialog->Panel1, nullptr);
  ASSERT_NE(dialog->Label1, nullptr);
  ASSERT_NE(dialog->CloseButton, nullptr);
  ASSERT_NE(dialog->Timer1, nullptr);
  EXPECT_EQ(dialog->Caption(), "Test dialog");
  EXPECT_EQ(dialog->Label1->Parent(), dialog->Panel1);
  EXPECT_EQ(dialog->Label1->Font().Name(), "Arial");
  EXPECT_FALSE(dialog->Label1->ParentFont());
  // Rect takes edges while Bounds takes a position and a size. The panel fills the 269 by 103
  // client area, and the label ends at 4 + 261 = 265, leaving the same 4 pixels on the right as on
  // the left.
  EXPECT_EQ(dialog->Panel1->BoundsRect(), ui::Rect(0, 0, 269, 103));
  EXPECT_EQ(dialog->Label1->BoundsRect(), ui::Bounds(4, 4, 261, 32));
  EXPECT_FALSE(dialog->CloseButton->Visible());
  EXPECT_EQ(dialog->CloseButton->ModalResult(), 6);
  EXPECT_EQ(dialog->CloseButton->TabOrder(), 1);
  // The bitmap holds NumGlyphs = 2 pictures side by side, so 36 by 18 means two of 18 by 18. Row
  // 17 is the last one, which makes pixel (0, 17) the bottom left corner.
  EXPECT_EQ(dialog->CloseButton->Glyph().Width(), 36);
  EXPECT_EQ(dialog->CloseButton->Glyph().Height(), 18);
  EXPECT_EQ(dialog->CloseButton->Glyph().Pixel(0, 17), ui::clOlive);
  EXPECT_EQ(dialog->CloseButton->NumGlyphs(), 2);
  // The timer is stored disabled, so merely creating the dialog starts no countdown. Its 6000 ms
  // interval is the duration the modal tests below measure.
  EXPECT_FALSE(dialog->Timer1->Enabled());
  EXPECT_EQ(dialog->Timer1->Interval(), 6000u);
  EXPECT_EQ(dialog->Timer1->DesignLeft(), 80);
  EXPECT_TRUE(dialog->KeyPreview());

  // The hints can be read before the form is shown. They carry the client size, 269 by 103, and
  // not the outer 275 by 128.
  platform::WindowHints hints = dialog->Hints();
  EXPECT_EQ(hints.width, 269);
  EXPECT_EQ(hints.height, 103);
  EXPECT_TRUE(hints.dialog);
  EXPECT_TRUE(hints.fixedSize);
  EXPECT_TRUE(hints.noCaptionButtons);
  EXPECT_TRUE(hints.stayOnTop);
  EXPECT_TRUE(hints.centered);
}

TEST_F(Forms, AFormWithoutADefinitionCannotBeRead) {
  class TUndefined : public ui::TForm {
   public:
    explicit TUndefined(core::TComponent* owner) : TForm(owner) { ReadDefinition(); }
  };
  // The exception leaves the derived constructor after TForm has been built, so the language runs
  // the TForm destructor. The empty list shows that this also takes the half-made form off the
  // application's list.
  EXPECT_THROW(TUndefined{&App()}, core::EReadError);
  EXPECT_TRUE(App().Forms().empty());
}

TEST_F(Forms, ClosingTheMainFormEndsRun) {
  TTestMain* main = nullptr;
  App().CreateForm(main);
  // Run does not return while the main form is open, so the close request has to come from inside
  // it, here as soon as the window appears.
  Display().OnShown([&](platform::WindowId window) { Display().RequestClose(window); });
  App().Run();
  EXPECT_TRUE(App().Terminated());
  EXPECT_EQ(App().MainForm(), main);
  EXPECT_EQ(Display().Log().size(), 1u);  // shown, and left as it was until destroyed
}

TEST_F(Forms, ACloseFromAButtonHandlerEndsRunAfterTheHandler) {
  TTestMain* main = nullptr;
  App().CreateForm(main);
  bool handlerFinished = false;
  // Close is called in the middle of the handler, and the flag is set after it. The flag can only
  // be true if Close returned to the handler instead of ending the loop on the spot.
  main->onButton = [&] {
    main->Close();
    handlerFinished = true;
  };
  // The point (240, 70) lies on the main form's button; other tests here click the same spot.
  Display().OnShown([&](platform::WindowId window) { Display().Click(window, {240, 70}); });
  App().Run();
  EXPECT_TRUE(handlerFinished);
}

TEST_F(Forms, NestedModalLoopsRunInVirtualTime) {
  TTestMain* main = nullptr;
  App().CreateForm(main);
  main->Show();
  AnswerMessageBoxes(platform::kKeyReturn);
  auto* dialog = new TTestDialog(&App());
  // One second in, the dialog shows a message box of its own.
  auto* early = new ui::TTimer(dialog);
  early->SetInterval(1000);
  early->SetOnTimer([&](core::TObject*) {
    // A timer repeats until disabled. Left running, it would fire again every second until the
    // dialog closes at 6000 ms, and more than one message would be recorded.
    early->SetEnabled(false);
    ui::ShowMessage("One second\rhas passed");
  });

  platform::Time start = Display().Now();
  EXPECT_EQ(dialog->ShowModal(), ui::mrCancel);
  // The box is answered at the moment it appears, so it adds no virtual time and the dialog still
  // closes exactly 6000 ms after it was shown.
  EXPECT_EQ(Display().Now() - start, milliseconds(6000));
  EXPECT_EQ(messages, (std::vector<std::string>{"One second\rhas passed"}));
  // The box is modal for the dialog whose loop it interrupted.
  EXPECT_EQ(boxesModalFor, (std::vector<platform::WindowId>{dialog->WindowHandle()}));

  // The five entries are main shown, dialog shown, box shown, box hidden, dialog hidden. Entry 0
  // is the main form's Show from before the clock was read, so the checks start at 1.
  const auto& log = Display().Log();
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[1].action, Action::Shown);
  EXPECT_EQ(log[1].title, "Test dialog");
  EXPECT_EQ(log[2].action, Action::Shown);
  EXPECT_EQ(log[2].title, App().Title());
  EXPECT_EQ(log[2].time - start, milliseconds(1000));
  EXPECT_EQ(log[3].action, Action::Hidden);
  EXPECT_EQ(log[3].time - start, milliseconds(1000));
  EXPECT_EQ(log[4].action, Action::Hidden);
  EXPECT_EQ(log[4].title, "Test dialog");
  EXPECT_FALSE(dialog->Visible());
  EXPECT_FALSE(dialog->Modal());
  EXPECT_EQ(Display().Hints(dialog->WindowHandle()).modalFor, main->WindowHandle());
  delete dialog;
}

// A script's dialog over another program's window: without a form of the program's
// own below, modal forms are modal for the application's modal owner; a message box
// the dialog opens is modal for the dialog.
TEST_F(Forms, WithoutAFormBelowModalFormsAreModalForTheModalOwner) {
  // A number that belongs to no window is refused, and the refused call must leave the modal owner
  // unset.
  EXPECT_THROW(App().SetModalOwner(4242), ui::EInvalidOperation);
  EXPECT_EQ(App().ModalOwner(), platform::kNoWindow);
  const platform::WindowId terminal = Display().AddForeignWindow();
  App().SetModalOwner(terminal);
  AnswerMessageBoxes(platform::kKeyReturn);
  auto* dialog = new TTestDialog(&App());
  platform::WindowId dialogModalFor = platform::kNoWindow;
  // This callback joins the one AnswerMessageBoxes installed and does not replace it; both are
  // needed, as the boxes below still have to be answered.
  Display().OnShown([&](platform::WindowId window) {
    if (window == dialog->WindowHandle()) dialogModalFor = Display().Hints(window).modalFor;
  });
  auto* early = new ui::TTimer(dialog);
  early->SetInterval(1000);
  early->SetOnTimer([&](core::TObject*) {
    early->SetEnabled(false);
    ui::ShowMessage("During");
  });

  ui::ShowMessage("Before");
  EXPECT_EQ(dialog->ShowModal(), ui::mrCancel);
  EXPECT_EQ(dialogModalFor, terminal);
  // "Before" opens with no form on screen and falls back to the terminal window. "During" opens
  // from the dialog's timer, so the dialog is the form below it.
  EXPECT_EQ(boxesModalFor, (std::vector<platform::WindowId>{terminal, dialog->WindowHandle()}));
  delete dialog;
}

TEST_F(Forms, WhileAModalFormIsShownTheOthersTakeNoInput) {
  TTestMain* main = nullptr;
  App().CreateForm(main);
  main->Show();
  int presses = 0;
  main->onButton = [&] { ++presses; };
  auto* dialog = new TTestDialog(&App());
  platform::WindowId activeAfterClick = platform::kNoWindow;
  bool clicked = false;
  // The idle callback can run many times, including while the dialog is not up. The guard waits
  // for the dialog to be visible and then sends the input once, aimed straight at the main form's
  // window.
  Display().OnIdle([&] {
    if (!dialog->Visible() || clicked) return;
    clicked = true;
    Display().Click(main->WindowHandle(), {240, 70});
    Display().PressKey(main->WindowHandle(), platform::kKeySpace, " ");
  });
  auto* probe = new ui::TTimer(dialog);
  // By 100 ms the click and the key have been handled, so the active window read here shows
  // whether they pulled the activation away from the dialog.
  probe->SetInterval(100);
  probe->SetOnTimer([&](core::TObject*) {
    probe->SetEnabled(false);
    activeAfterClick = Display().ActiveWindow();
  });
  dialog->ShowModal();
  EXPECT_EQ(presses, 0);
  EXPECT_EQ(activeAfterClick, dialog->WindowHandle());
  // Afterwards the main form takes input again.
  Display().Click(main->WindowHandle(), {240, 70});
  App().ProcessMessages();
  EXPECT_EQ(presses, 1);
}

TEST_F(Forms, AFormWithoutASystemMenuIgnoresACloseRequest) {
  auto* dialog = new TTestDialog(&App());
  Display().OnShown([&](platform::WindowId window) {
    // The dialog's definition stores BorderIcons as an empty set, so it has no system menu. If the
    // request were honoured, the loop would end at 0 ms instead of 6000.
    if (window == dialog->WindowHandle()) Display().RequestClose(window);
  });
  platform::Time start = Display().Now();
  dialog->ShowModal();
  EXPECT_EQ(Display().Now() - start, milliseconds(6000));  // closed by its timer only
}

// CloseButton is hidden by the definition, so Escape finds nothing to press and the timer ends the
// loop. The next test shows the button, and the same key then closes the dialog.
TEST_F(Forms, AHiddenCancelButtonIgnoresEscape) {
  auto* dialog = new TTestDialog(&App());
  int escapes = 0;
  dialog->SetOnKeyDown([&](core::TObject*, std::uint16_t& key, ui::TShiftState) {
    if (key == platform::kKeyEscape) ++escapes;
  });
  Display().OnShown([&](platform::WindowId window) {
    if (window == dialog->WindowHandle()) Display().PressKey(window, platform::kKeyEscape);
  });
  platform::Time start = Display().Now();
  EXPECT_EQ(dialog->ShowModal(), ui::mrCancel);
  EXPECT_EQ(Display().Now() - start, milliseconds(6000));
  EXPECT_EQ(escapes, 1);  // KeyPreview: the form saw it first
}

TEST_F(Forms, AButtonClickCopiesItsModalResultThenRunsOnClick) {
  auto* dialog = new TTestDialog(&App());
  dialog->CloseButton->Show();
  ui::TModalResult seenInHandler = ui::mrNone;
  dialog->CloseButton->SetOnClick([&](core::TObject*) {
    // By the time OnClick runs, the form already holds the button's own result, 6. The handler
    // overwrites it with mrOk, and ShowModal returns the later value.
    seenInHandler = dialog->ModalResult();
    dialog->SetModalResult(ui::mrOk);
  });
  Display().OnShown([&](platform::WindowId window) {
    if (window == dialog->WindowHandle()) Display().PressKey(window, platform::kKeyEscape);
  });
  EXPECT_EQ(dialog->ShowModal(), ui::mrOk);
  EXPECT_EQ(seenInHandler, 6);
}

TEST_F(Forms, EnterPressesTheDefaultButtonAndTabMovesTheFocus) {
  ui::TForm* form = ShownForm(300, 100);
  auto* first = new ui::TButton(form);
  first->SetParent(form);
  first->SetBounds(10, 10, 75, 25);
  auto* second = new ui::TButton(form);
  second->SetParent(form);
  second->SetBounds(100, 10, 75, 25);
  second->SetDefault(true);
  std::vector<std::string> log;
  first->SetOnClick([&](core::TObject*) { log.push_back("first"); });
  second->SetOnClick([&](core::TObject*) { log.push_back("second"); });

  // With no button focused, Enter belongs to the default button, which is why the second one is
  // active although it was created last.
  form->SetActiveControl(nullptr);
  EXPECT_TRUE(second->Active());
  Display().PressKey(form->WindowHandle(), platform::kKeyReturn);
  App().ProcessMessages();
  Display().PressKey(form->WindowHandle(), platform::kKeyTab);
  App().ProcessMessages();
  EXPECT_EQ(form->ActiveControl(), first);
  EXPECT_FALSE(second->Active());  // a focused button takes Enter from the default one
  // The focus is on the first button now, so both Enter and Space press it. Together with the
  // earlier Enter this gives second, first, first.
  Display().PressKey(form->WindowHandle(), platform::kKeyReturn);
  Display().PressKey(form->WindowHandle(), platform::kKeySpace, " ");
  App().ProcessMessages();
  EXPECT_EQ(log, (std::vector<std::string>{"second", "first", "first"}));
}

TEST_F(Forms, AnErrorFromAClickHandlerIsShownAndTheLoopGoesOn) {
  TTestMain* main = nullptr;
  App().CreateForm(main);
  main->Show();
  int presses = 0;
  main->onButton = [&] {
    ++presses;
    // The text is not a number, so this throws out of the click handler. The count goes up
    // beforehand, so a press is counted although the handler fails.
    core::StrToInt("abc");
  };
  AnswerMessageBoxes(platform::kKeyEscape);
  // The first click is handled, its error box opened and dismissed by the scripted Escape, before
  // the second is sent. A second press and a second message show that the loop survived the first
  // error.
  Display().Click(main->WindowHandle(), {240, 70});
  App().ProcessMessages();
  Display().Click(main->WindowHandle(), {240, 70});
  App().ProcessMessages();
  EXPECT_EQ(presses, 2);
  EXPECT_EQ(messages, (std::vector<std::string>{"'abc' is not a valid integer value",
                                                "'abc' is not a valid integer value"}));
  EXPECT_TRUE(main->Visible());
  EXPECT_FALSE(App().Terminated());
}

TEST_F(Forms, OnExceptionReplacesTheMessageBox) {
  ui::TForm* form = ShownForm();
  form->SetOnClick([](core::TObject*) { throw core::EConvertError("bad"); });
  std::string seen;
  // The installed handler takes the place of the error box. Nothing in this test would answer a
  // box if one opened.
  App().SetOnException([&](core::TObject*, const std::exception& e) { seen = e.what(); });
  Display().Click(form->WindowHandle(), {5, 5});
  App().ProcessMessages();
  EXPECT_EQ(seen, "bad");
}

// Idle work runs once, the next time the loop is about to wait, with the forms painted
// first; what a task queues waits for the time after, and a task's error is shown like a
// handler's.
TEST_F(Forms, IdleTasksRunOnceWhenTheLoopIsAboutToWait) {
  ui::TForm* form = ShownForm();
  // This settles the first paint, so that the colour change below is the one thing left to draw
  // when the idle task looks at the window.
  App().ProcessMessages();
  form->SetColor(ui::clRed);
  std::vector<std::string> ran;
  std::string error;
  App().SetOnException([&](core::TObject*, const std::exception& e) { error = e.what(); });
  App().WhenIdle([&] {
    const platform::ImageView image = Display().Image(form->WindowHandle());
    // The mask drops the top byte, leaving red in bits 16 to 23, so a pixel painted clRed reads
    // 0xFF0000.
    ran.push_back((image.pixels[0] & 0xFFFFFF) == 0xFF0000 ? "painted" : "not painted");
    App().WhenIdle([&] { ran.push_back("queued by a task"); });
    // Thrown after the inner task has been queued, so the test also shows that a failing task does
    // not lose the work it queued.
    throw core::EConvertError("bad");
  });
  EXPECT_TRUE(ran.empty()) << "queued, not run";
  App().ProcessMessages();
  EXPECT_EQ(ran, std::vector<std::string>{"painted"});
  EXPECT_EQ(error, "bad");
  // The first call runs the inner task. The second shows that neither task runs again.
  App().ProcessMessages();
  App().ProcessMessages();
  EXPECT_EQ(ran, (std::vector<std::string>{"painted", "queued by a task"}));
}

// Work for the next wait runs once the input already queued is handled, not ahead of it.
TEST_F(Forms, IdleWorkWaitsForTheInputAlreadyQueued) {
  ui::TForm* form = ShownForm();
  App().ProcessMessages();
  std::vector<std::string> ran;
  form->SetOnMouseMove([&](core::TObject*, ui::TShiftState, int, int) { ran.push_back("move"); });
  for (int x : {5, 6, 7})
    Display().MouseMove(form->WindowHandle(), {x, 5});
  App().WhenIdle(form, [&] { ran.push_back("work"); });
  App().ProcessMessages();
  EXPECT_EQ(ran, (std::vector<std::string>{"move", "move", "move", "work"}));
}

// An offscreen display on which handling input takes time.
class SlowInput : public platform::HeadlessDisplay {
 public:
  using HeadlessDisplay::HeadlessDisplay;
  // The offscreen clock does not advance by itself while a handler runs, so the handler adds the
  // time it pretends to use to `spent`.
  platform::Time Now() const override { return HeadlessDisplay::Now() + spent; }
  platform::Time spent{};
};

// However busy the input keeps the loop, work waits no longer than 50 ms behind it.
TEST(IdleWork, WaitsNoLongerThan50MillisecondsBehindInput) {
  auto owned = std::make_unique<SlowInput>();
  // The application takes over the display in the next line, so this reference is obtained first.
  // It stays valid as long as `app` exists.
  SlowInput& display = *owned;
  ui::TApplication app(std::move(owned));
  auto* form = new ui::TForm(&app);
  form->Show();
  app.ProcessMessages();
  std::vector<std::string> ran;
  form->SetOnMouseMove([&](core::TObject*, ui::TShiftState, int, int) {
    ran.push_back("move");
    display.spent += milliseconds(20);
  });
  for (int x = 0; x < 5; ++x)
    display.MouseMove(form->WindowHandle(), {x, 5});
  app.WhenIdle(form, [&] { ran.push_back("work"); });
  app.ProcessMessages();
  // Queued at 0 ms, it waits behind the moves until the first look after 50 ms, at 60.
  EXPECT_EQ(ran, (std::vector<std::string>{"move", "move", "move", "work", "move", "move"}));
}

TEST_F(Forms, AnErrorFromOnShowEndsShowModalAndHidesTheForm) {
  auto* dialog = new TTestDialog(&App());
  // With the limit set to the number of timers already running, the next one cannot start. OnShow
  // tries to start Timer1 and throws in the middle of ShowModal.
  App().SetTimerLimit(uitest::TimersOf(App()).Count());
  try {
    dialog->ShowModal();
    FAIL() << "ShowModal returned";
  } catch (const core::EOutOfResources& e) {
    EXPECT_EQ(e.Message(), "Not enough timers available");
  }
  // An exception has to undo the same state as a normal end. Otherwise the application would go on
  // treating a dead dialog as its modal form.
  EXPECT_FALSE(dialog->Visible());
  EXPECT_FALSE(dialog->Modal());
  EXPECT_EQ(App().ModalForm(), nullptr);
  delete dialog;
}

TEST_F(Forms, TerminateEndsAModalLoopWithCancel) {
  auto* dialog = new TTestDialog(&App());
  // Without the empty handler Timer1 would also be running; replaced, it leaves Terminate as what
  // ends the loop.
  dialog->SetOnShow([&](core::TObject*) {});
  auto* stop = new ui::TTimer(dialog);
  stop->SetInterval(10);
  stop->SetOnTimer([&](core::TObject*) { App().Terminate(); });
  EXPECT_EQ(dialog->ShowModal(), ui::mrCancel);
}

TEST_F(Forms, AVisibleFormCannotBeMadeModal) {
  ui::TForm* form = ShownForm();
  EXPECT_THROW(form->ShowModal(), ui::EInvalidOperation);
}

TEST_F(Forms, AFormMayReleaseItselfFromItsOwnHandler) {
  ui::TForm* form = ShownForm();
  // The form pointer must not be used once the form is gone, so the tracker is what tells the test
  // about its death.
  core::ComponentTracker alive(form);
  // Release puts the deletion off until the handler has returned. Deleting the form here would
  // destroy the very function that is running.
  form->SetOnClick([form](core::TObject*) { form->Release(); });
  Display().Click(form->WindowHandle(), {5, 5});
  App().ProcessMessages();
  App().ProcessMessages();
  EXPECT_TRUE(alive.Gone());
  EXPECT_TRUE(App().Forms().empty());
}

TEST_F(Forms, AFormMayBeDeletedInsideItsOwnModalLoop) {
  auto* dialog = new TTestDialog(&App());
  dialog->SetOnShow([](core::TObject*) {});
  // The application owns this timer, not the dialog. Owned by the dialog, it would be destroyed
  // along with it while its own handler was still running.
  ui::TTimer* killer = new ui::TTimer(&App());
  killer->SetInterval(10);
  killer->SetOnTimer([&](core::TObject*) {
    // Disabled first, so that it cannot fire again and delete the dialog a second time. For the
    // same reason nothing after ShowModal touches the `dialog` pointer.
    killer->SetEnabled(false);
    delete dialog;
  });
  EXPECT_EQ(dialog->ShowModal(), ui::mrCancel);
  EXPECT_EQ(App().ModalForm(), nullptr);
}

TEST_F(Forms, TheDefaultTitleIsTheProgramName) {
  // The title is what follows the last slash, cut at the first dot. A name in capitals keeps just
  // its first one, so "TIMEDMSG" becomes "Timedmsg", while "Project1" and "demo" stay as they are.
  // A path ending in a slash has no name left and gives an empty title.
  EXPECT_EQ(ui::DefaultTitle("/usr/local/bin/Project1.exe"), "Project1");
  EXPECT_EQ(ui::DefaultTitle("/opt/TIMEDMSG.demo.bin"), "Timedmsg");
  EXPECT_EQ(ui::DefaultTitle("demo"), "demo");
  EXPECT_EQ(ui::DefaultTitle("/a.b/"), "");
  EXPECT_EQ(App().Title(), "ui_controls_tests");
}

TEST_F(Forms, AScreenCentredFormIsPlacedInTheMiddle) {
  auto* dialog = new TTestDialog(&App());
  dialog->SetOnShow([](core::TObject*) {});
  dialog->Show();
  // Centring uses the outer size on the 1024 by 768 screen: (1024 - 275) / 2 is 374 in whole
  // pixels, and (768 - 128) / 2 is 320.
  EXPECT_EQ(dialog->Left(), (1024 - 275) / 2);
  EXPECT_EQ(dialog->Top(), (768 - 128) / 2);
  EXPECT_TRUE(Display().IsShown(dialog->WindowHandle()));
}

TEST_F(Forms, AResizeFromTheDisplayRealignsTheForm) {
  auto* dialog = new TTestDialog(&App());
  dialog->SetOnShow([](core::TObject*) {});
  dialog->SetBorderStyle(ui::bsSizeable);
  // The wider frame had cut the client width to 267. Setting it back to 269 makes the outer width
  // grow to 277.
  dialog->SetClientWidth(269);
  dialog->Show();
  // The display reports client sizes, so 300 becomes an outer width of 300 + 8 = 308, and the
  // panel is stretched to the new client area once the message is handled.
  Display().Resize(dialog->WindowHandle(), 300, 150);
  App().ProcessMessages();
  EXPECT_EQ(dialog->ClientWidth(), 300);
  EXPECT_EQ(dialog->Width(), 308);
  EXPECT_EQ(dialog->Panel1->BoundsRect(), ui::Rect(0, 0, 300, 150));
  EXPECT_EQ(dialog->Image().Width(), 300);
}

}  // namespace

namespace {

TEST_F(Forms, InitializeRunsTheInstalledHook) {
  App().Initialize();  // nothing installed: nothing happens
  int runs = 0;
  App().SetInitProc([&] { ++runs; });
  App().Initialize();
  EXPECT_EQ(runs, 1);
}

TEST_F(Forms, MessageBoxesTakeTheApplicationsTitle) {
  App().SetTitle("My program");
  std::string caption;
  Display().OnShown([&](platform::WindowId window) {
    caption = Display().Hints(window).title;
    Display().PressKey(window, platform::kKeyReturn);
  });
  ui::ShowMessage("Hello");
  EXPECT_EQ(caption, "My program");
}

TEST_F(Forms, HidingAModalFormEndsItsLoop) {
  auto* dialog = new TTestDialog(&App());
  // The form is hidden while ShowModal is still showing it. This handler also replaces the one
  // that starts Timer1, so ShowModal has to notice the hiding by itself to return.
  dialog->SetOnShow([dialog](core::TObject*) { dialog->Hide(); });
  EXPECT_EQ(dialog->ShowModal(), ui::mrCancel);
}

TEST_F(Forms, TheWriterNestsControlsInTheirParentsAndListsTheTimer) {
  auto* dialog = new TTestDialog(&App());
  std::string text = core::WriteComponent(*dialog);
  auto at = [&text](const std::string& line) { return text.find(line); };
  EXPECT_NE(at("object TestDialog: TTestDialog"), std::string::npos);
  EXPECT_NE(at("ClientWidth = 269"), std::string::npos);
  // The leading spaces keep the search from matching the tail of "ClientWidth".
  EXPECT_EQ(at("  Width = 275"), std::string::npos);  // a dialog stores its client size
  EXPECT_NE(at("BorderIcons = []"), std::string::npos);
  EXPECT_NE(at("Glyph.Data = {"), std::string::npos);
  EXPECT_NE(at("OnShow = FormShow"), std::string::npos);
  EXPECT_NE(at("OnTimer = Timer1Timer"), std::string::npos);
  // The label sits inside the panel's block, the timer after the controls.
  EXPECT_LT(at("object Panel1: TPanel"), at("object Label1: TLabel"));
  // A name missing on the left yields npos, the largest value, and fails the comparison.
  EXPECT_LT(at("object Label1: TLabel"), at("object CloseButton: TBitBtn"));
  EXPECT_LT(at("object CloseButton: TBitBtn"), at("object Timer1: TTimer"));
}

}  // namespace

namespace {

TEST_F(Forms, AcceleratorCharactersPressButtonsAndFocusLabelTargets) {
  ui::TForm* form = ShownForm(300, 100);
  auto* ok = new ui::TButton(form);
  ok->SetParent(form);
  ok->SetCaption("OK");
  auto* cancel = new ui::TButton(form);
  cancel->SetParent(form);
  cancel->SetBounds(100, 10, 75, 25);
  cancel->SetCaption("&Cancel");
  auto* label = new ui::TLabel(form);
  label->SetParent(form);
  label->SetTop(50);
  label->SetCaption("&Name && more");
  // A label cannot take the focus, so its accelerator N passes it on to the OK button.
  label->SetFocusControl(ok);
  int cancels = 0;
  cancel->SetOnClick([&](core::TObject*) { ++cancels; });
  platform::WindowId window = form->WindowHandle();

  Display().PressKey(window, 'C', "c");
  App().ProcessMessages();
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(form->ActiveControl(), cancel);
  Display().PressKey(window, 'N', "n");
  App().ProcessMessages();
  EXPECT_EQ(form->ActiveControl(), ok);
  Display().KeyDown(window, platform::kKeyMenu);
  // With Alt held the key carries no text, so the accelerator has to be found from the key code
  // alone. It is the second press of Cancel.
  Display().PressKey(window, 'C');
  Display().KeyUp(window, platform::kKeyMenu);
  Display().PressKey(window, 'M', "m");  // "&&" marks nothing
  App().ProcessMessages();
  EXPECT_EQ(cancels, 2);
  EXPECT_EQ(form->ActiveControl(), cancel);
}

// The label's target may belong to another owner: freeing it leaves no dangling target.
TEST_F(Forms, ALabelForgetsAFocusControlFreedByAnotherOwner) {
  ui::TForm* form = ShownForm(300, 100);
  auto* other = new ui::TForm(&App());
  // Owner and parent differ on purpose: `form` displays the button, while `other` decides when it
  // is freed.
  auto* target = new ui::TButton(other);
  target->SetParent(form);
  auto* label = new ui::TLabel(form);
  label->SetParent(form);
  label->SetCaption("&Name");
  label->SetFocusControl(target);
  delete other;
  EXPECT_EQ(label->FocusControl(), nullptr);
  Display().PressKey(form->WindowHandle(), 'N', "n");
  App().ProcessMessages();
  EXPECT_EQ(form->ActiveControl(), nullptr);
}

// An offscreen display that notes each window it was asked to activate.
class NotingActivations : public platform::HeadlessDisplay {
 public:
  using HeadlessDisplay::HeadlessDisplay;
  void Activate(platform::WindowId window) override {
    activated.push_back(window);
    // The call is passed on so that the display still tracks its active window, which the test
    // checks at the end.
    HeadlessDisplay::Activate(window);
  }
  std::vector<platform::WindowId> activated;
};

// A modal form that ends gives the activation back to the form below it: to the form at
// once, to its window before the program next waits, and not at all when the handler
// goes on to show another dialog first (a window manager would activate the owner's
// window only to deactivate it again for the next dialog).
TEST(ModalEnd, TheFormBelowGetsItsWindowActivatedOnlyWhenNoDialogFollows) {
  auto owned = std::make_unique<NotingActivations>(1024, 768, 1.0);
  NotingActivations& display = *owned;
  ui::TApplication app(std::move(owned));
  TTestMain* main = nullptr;
  app.CreateForm(main);
  main->Show();
  const platform::WindowId mainWindow = main->WindowHandle();
  const auto activatedMain = [&] {
    return std::count(display.activated.begin(), display.activated.end(), mainWindow);
  };

  // Showing the main form may have activated its window already; clearing the list makes the
  // counts below start from zero.
  display.activated.clear();
  auto* first = new TTestDialog(&app);
  auto* second = new TTestDialog(&app);
  first->ShowModal();
  EXPECT_EQ(app.ActiveForm(), main);
  EXPECT_EQ(activatedMain(), 0) << "before the program waits";
  second->ShowModal();
  EXPECT_EQ(activatedMain(), 0) << "between two dialogs";
  // The second dialog's own activation is in the list, so the zero for the main window is not just
  // a recorder that notes nothing.
  EXPECT_NE(std::find(display.activated.begin(), display.activated.end(), second->WindowHandle()),
            display.activated.end());
  // No dialog follows this time, so the postponed activation is carried out, and once only
  // although two dialogs have ended.
  app.ProcessMessages();
  EXPECT_EQ(activatedMain(), 1);
  EXPECT_EQ(display.ActiveWindow(), mainWindow);

  // Freed or hidden before the program waits, the form's window is left alone.
  display.activated.clear();
  first->ShowModal();
  // Hidden while its activation is still pending, the main form must not be brought back by the
  // loop.
  main->Hide();
  app.ProcessMessages();
  EXPECT_EQ(activatedMain(), 0);
  delete first;
  delete second;
}

}  // namespace
