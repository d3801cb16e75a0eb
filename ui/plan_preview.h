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
  kRun,
  kCancel,
};

// The preview's keymap: every key it acts on, with its help text. The help
// pages, the README and the manual page are checked against it.
[[nodiscard]] std::span<const KeyRow<PreviewAction>> PlanPreviewKeymap();

// The key line at the foot of the preview.
inline constexpr std::string_view kPreviewKeyLine =
    "SPACE IN/OUT  A REPLACE ALL  O REPLACE OLDER  S SKIP ALL  ENTER RUN  ESC CANCEL";

// What Enter says when no step is in; the preview stays open.
inline constexpr std::string_view kNothingInText =
    "NOTHING IS IN: SPACE TAKES A STEP IN, ESC CANCELS";

// Shows the plan over the whole terminal until Enter (true: run the steps that
// are in) or Esc or Ctrl+C (false: nothing is to be written), then gives the
// screen back (a screen resized meanwhile is left for the caller's render). It
// changes only the steps' `included`. The caller leaves out the newer targets
// first (LeaveOutNewerTargets).
[[nodiscard]] bool PreviewPlan(const Canvas& canvas, EventSource& events, Plan& plan);

}  // namespace sidewise
