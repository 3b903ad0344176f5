// progression/bug_report_modal.h: the bug report's dialog kind.
#pragma once

#include "core/modal_window.h"

namespace zv {

inline constexpr ModalKind BUG_REPORT_MODAL{"bug_report", ModalSize::large_window};

}  // namespace zv
