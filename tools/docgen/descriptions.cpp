/*
 * Holds the hand-written half of the component reference as constant tables. Arrays pair member
 * names with texts, each class lists the arrays that apply to it, and a class table sets the order
 * of the sections. Everything is a view over static arrays, so an entry keeps one address, by
 * which ComponentsMarkdown tells whether its text was used. Names are compared exactly, and a
 * published member without an entry, or an entry that no documented class publishes, makes
 * generation fail. Adding, renaming or removing a published member therefore needs the matching
 * change here.
 */
#include "tools/docgen/componentdoc.h"

namespace docgen {

namespace {

// What every component publishes.
constexpr MemberText kComponent[] = {
    {"Name",
     "The component's name, unique in its owner; the form's published field of "
     "that name points to it."},
    {"Tag", "A number for the program's own use; the component never reads it."},
};

// What both labels publish from the class library's controls and label base.
constexpr MemberText kLabelBase[] = {
    {"Left", "Position in its parent's client area, in pixels."},
    {"Top", "Position in its parent's client area, in pixels."},
    {"Width", "Size in pixels."},
    {"Height", "Size in pixels."},
    {"Cursor",
     "The mouse pointer over the label; kept for definitions, the library does not "
     "change the pointer."},
    {"Hint", "A tooltip's text; kept for definitions, the library shows no tooltips."},
    {"Align", "Docks the label to an edge of its parent (alTop, ...) or fills it (alClient)."},
    {"Alignment",
     "Where the caption lies across the label: taLeftJustify, taCenter, "
     "taRightJustify."},
    {"AutoSize", "Fits the label's size to its caption, measured in its font."},
    {"Caption",
     "The text shown. With ShowAccelChar, '&' underlines the next character "
     "and '&&' shows one '&'."},
    {"Color", "The background, painted unless Transparent."},
    {"DragCursor", "Kept for definitions: the library has no drag and drop."},
    {"DragMode", "Kept for definitions: the library has no drag and drop."},
    {"Enabled", "A disabled label draws its caption engraved and takes no mouse input."},
    {"FocusControl", "The control that the caption's accelerator character focuses."},
    {"Font", "The caption's font; a change sets ParentFont to False."},
    {"ParentColor", "Takes Color from the parent, following its changes."},
    {"ParentFont", "Takes Font from the parent, following its changes."},
    {"ParentShowHint", "Takes ShowHint from the parent; kept for definitions."},
    {"ShowAccelChar", "Whether '&' in the caption marks an accelerator character."},
    {"ShowHint", "Whether the label would show its Hint; kept for definitions."},
    {"Transparent", "Paints no background, so that what lies below shows through."},
    {"Visible", "Whether the label is shown."},
    {"WordWrap", "Breaks the caption into lines at word boundaries to fit the width."},
    {"OnClick", "A press and release of the left mouse button on the label."},
    {"OnDblClick", "A double click on the label."},
    {"OnDragDrop", "Never: kept for definitions, the library has no drag and drop."},
    {"OnDragOver", "Never: kept for definitions, the library has no drag and drop."},
    {"OnEndDrag", "Never: kept for definitions, the library has no drag and drop."},
    {"OnMouseDown", "A mouse button goes down on the label (button, shift state, x, y)."},
    {"OnMouseMove", "The mouse moves over the label (shift state, x, y)."},
    {"OnMouseUp", "A mouse button goes up (button, shift state, x, y)."},
};

// Only TTimedmsg lists this group, so its Caption, Font and BorderStyle cannot be confused with
// the labels' members of the same names. The generator checks names, not statements: figures
// written into the texts, such as the 6 and 60 seconds or the 60 % and 80 % limits, must be kept
// in step with the component by hand. Adjacent literals join with nothing between them, so the
// space that ends a piece is needed.
constexpr MemberText kTimedmsg[] = {
    {"About", "A note for form designers; never stored, never shown."},
    {"Comments", "The dialog's comment line, under the title; wrapped to fit."},
    {"Caption", "The dialog's window caption."},
    {"Comments2", "The dialog's bottom line."},
    {"MSGTitle", "The dialog's title line, drawn sunken in Font, unless UseprogamTitle."},
    {"DelaySecs",
     "Whole seconds until the dialog closes, as text. Execute raises "
     "EConvertError when it is not an integer; '0', an empty text, a negative "
     "value and one above 60 are reported in a message box and replaced by 6."},
    {"BevelWidth",
     "The width of the dialog panel's bevels in pixels, as text; Execute raises "
     "EConvertError when it is not an integer (the empty text included)."},
    {"Test", "In a form designer only: whether Execute applies these properties at all."},
    {"BevelInner", "The inner bevel of the dialog's panel: bvNone, bvLowered or bvRaised."},
    {"BevelOuter", "The outer bevel of the dialog's panel."},
    {"BorderStyle", "The border of the dialog's panel: bsNone or bsSingle."},
    {"Font", "The title line's font, copied into the dialog by Execute."},
    {"UseprogamTitle", "The title line shows the application's Title in place of MSGTitle."},
    {"FitToMessage",
     "The dialog grows to show the title, Comments and Comments2 whole: as wide as their "
     "widest line, up to 60 % of the screen's work area, then wrapped, and as tall as the "
     "wrapped comment, up to 80 %; past that the title and the comment's last line that fits "
     "end in an ellipsis. Never smaller than its stored size; off by default."},
};

// Several of these properties change one another, and the texts tell it from both ends: AsButton
// says that it sets esRaised, while EffectStyle says which styles end AsButton. When such a side
// effect changes, look for its counterpart in the other entry as well.
constexpr MemberText kLabelEffect[] = {
    {"DepthHighlight",
     "How far the highlight copy lies from the face, in steps of "
     "DirectionHighlight; a change makes EffectStyle esCustom."},
    {"DepthShadow",
     "How far the shadow copy lies from the face, in steps of "
     "DirectionShadow; a change makes EffectStyle esCustom."},
    {"DirectionHighlight",
     "Which way the highlight copy lies (edNone, edUp, ... edUpLeft); "
     "a change makes EffectStyle esCustom."},
    {"DirectionShadow",
     "Which way the shadow copy lies; a change makes EffectStyle "
     "esCustom."},
    {"ColourHighlight", "The highlight copy's colour; a change makes ColourScheme csCustom."},
    {"ColourShadow", "The shadow copy's colour; a change makes ColourScheme csCustom."},
    {"EffectStyle",
     "Sets the directions and depths at once: esNone, esRaised, esSunken, "
     "esShadow, esFlying (which also takes the highlight colour from the "
     "scheme's shadow); every style but esRaised and esSunken ends AsButton."},
    {"ColourScheme",
     "Sets the highlight, face (Font.Color) and shadow colours at once: "
     "csText, csWindows, csEmbossed, csGold, csSteel; csCustom keeps the "
     "colours set by hand."},
    {"AsButton",
     "The caption sinks while the left mouse button holds it and rises again "
     "on release, as a button does, in place of the mouse events; turning it "
     "on makes the style esRaised."},
    {"Angle",
     "Turns the caption counter-clockwise by whole degrees; a turned caption is "
     "one line, left-justified."},
};

// BorderStyle needs its own text here because its values differ from the bsNone and bsSingle of
// the dialog's panel. The six styles named are also counted in the summary of TLabel3DBorder in
// kClasses, so a new style means editing both.
constexpr MemberText kLabel3DBorder[] = {
    {"BorderStyle",
     "The frame: bsNone, one ring (bsLight, bsMedium) or two (bsHeavy, "
     "bsFrame, bsRaisedFrame); every style leaves the caption the same room."},
    {"VerticalAlign",
     "Where the caption lies in the frame: vaTop, vaCenter or vaBottom (the "
     "last two on one line)."},
};

// A class needs a group for each source of its members: leaving out kComponent would report Name
// and Tag as having no text.
constexpr MemberGroup kTimedmsgGroups[] = {kComponent, kTimedmsg};
// The label's own group stands before the shared one, and the first group naming a member gives
// its text. A Caption entry added to kLabelEffect would thus replace the shared text for
// TLabelEffect alone.
constexpr MemberGroup kLabelEffectGroups[] = {kComponent, kLabelEffect, kLabelBase};
// If both labels came to override the same shared member, its entry in kLabelBase would no longer
// be used by either, and generation would fail until it is removed.
constexpr MemberGroup kLabel3DBorderGroups[] = {kComponent, kLabel3DBorder, kLabelBase};

// The class name must be the registered one, since WriteClass looks the class up by it. Header,
// target and summary are copied into the section unchecked, and the first four fields share one
// type, so swapping two of them still compiles. Summaries stand outside the tables and are not
// escaped.
constexpr ClassText kClasses[] = {
    {"TTimedmsg", "timedmsg/Timedmsg.h", "TimedMsg::timedmsg",
     "A non-visual component: `Execute` shows a modal, stay-on-top, screen-centred dialog "
     "built from these properties and returns once the dialog has closed itself.",
     kTimedmsgGroups},
    {"TLabelEffect", "labels/LblEffct.h", "TimedMsg::labels",
     "A label that draws its caption three times, a shadow copy, a highlight copy and the "
     "face on top, each moved by a direction and a depth, optionally turned, optionally "
     "behaving as a button.",
     kLabelEffectGroups},
    {"TLabel3DBorder", "labels/Label3dB.h", "TimedMsg::labels",
     "A label that draws its caption inside one of six 3D frames; it never sizes itself "
     "to its caption.",
     kLabel3DBorderGroups},
};

}  // namespace

// The span views a static array, so it and the addresses of the texts behind it stay valid for the
// whole run; the caller owns nothing.
std::span<const ClassText> DocumentedClasses() {
  return kClasses;
}

}  // namespace docgen
