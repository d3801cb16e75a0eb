#pragma once
// The preview of a plan: before a run, the whole terminal shows every step it
// will take, grouped by what will happen, with a head line of what will run
// and a key line at the foot; the user leaves steps out and takes them in
// again, then runs what is in (Enter) or cancels (Esc, Ctrl+C).

#include <span>

#include "dirmodel/plan.h"
#include "platform/input_event.h"
#include "platform/keymap.h"
#include "screen/canvas.h"
#include "ui/plan_preview_choices.h"

namespace sidewise {

// What a key of the preview does.
enum class PreviewAction : std::uint8_t {
  kUp,
  kDown,
  kPageUp,
  kPageDown,
  kFirst,
  kLast,
  kSwitch,
  kReplaceAll,
  kReplaceOlder,
  kSkipAll,
  kCompareFirst,
  kSwitchMirror,
  kPickRight,  // the conflict's left half over its right
  kPickLeft,
  kRun,
  kCancel,
};

// The preview's keymap: every key it acts on, with its help text. The help
// pages, the README and the manual page are checked against it.
[[nodiscard]] std::span<const KeyRow<PreviewAction>> PlanPreviewKeymap();

// The key line at the foot of the preview.
inline constexpr std::string_view kPreviewKeyLine =
    "SPACE IN/OUT  A REPLACE ALL  O REPLACE OLDER  S SKIP ALL  ENTER RUN  ESC CANCEL";

// The key line of a plan that brings the sides in step.
inline constexpr std::string_view kSyncKeyLine =
    "SPACE IN/OUT  A ALL  = COMPARE  U MIRROR/UPDATE  < > CONFLICT  ENTER RUN  ESC";

// What Enter says when no step is in; the preview stays open.
inline constexpr std::string_view kNothingInText =
    "NOTHING IS IN: SPACE TAKES A STEP IN, ESC CANCELS";

// What "=", "U" and the keys of a conflict say where they do nothing.
inline constexpr std::string_view kNothingToCompareText = "NO PAIR IS LEFT TO COMPARE";
inline constexpr std::string_view kNoMirrorText = "U SWITCHES ONLY A MIRROR AND AN UPDATE";
inline constexpr std::string_view kNoConflictText = "LEFT AND RIGHT PICK THE WAY OF A CONFLICT";

// Shows the plan over the whole terminal until Enter (true: run the steps that
// are in) or Esc or Ctrl+C (false: nothing is to be written), then gives the
// screen back (a screen resized meanwhile is left for the caller's render). It
// changes only the steps' `included`. The caller leaves out the newer targets
// first (LeaveOutNewerTargets).
[[nodiscard]] bool PreviewPlan(const Canvas& canvas, EventSource& events, Plan& plan);

// How the preview of a plan that brings the sides in step ended.
enum class PreviewAnswer : std::uint8_t {
  kRun,
  kCancel,
  kCompareFirst,  // "=": the pairs of equal date and size are to be compared, then planned anew
};

// The preview of a plan that brings the sides in step: as PreviewPlan, and
// "=" ends it for the comparison first, "U" switches a mirror to an update
// and back, and Left, Right, "<" and ">" pick a conflict's way on its row.
[[nodiscard]] PreviewAnswer PreviewSyncPlan(const Canvas& canvas, EventSource& events, Plan& plan);

}  // namespace sidewise
