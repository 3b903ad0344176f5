// presentation/coach_captions.h: what the coach banner and the pointer bubble say at each of the
// tutorial's five steps, in English and Vietnamese. Data only; the coach writes it onto the HUD.
#pragma once

namespace zv {

struct TutorialCaption {
  const char* title_en;  // banner title
  const char* title_vi;  // begins with "♦"
  const char* desc_en;   // the instruction under the title
  const char* desc_vi;
  const char* pointer_en;  // the bubble over the step's pad; null: the step shows no bubble
  const char* pointer_vi;
};

inline constexpr int TUTORIAL_STEPS = 5;
// The captions of step 1..5; null for any other step.
const TutorialCaption* tutorial_caption(int step);

}  // namespace zv
