// The UI toolkit in one include. How the pieces fit:
//   UiScreen         the screen layer: root control sized to the window / content scale, input
//                    routing (mouse, each finger, keys, text), focus, popups, tweens, frees.
//   Control          the tree node: anchors + offsets, minimum size, size flags, visibility,
//                    modulate, z-index, clipping, mouse filter, tooltip, custom_draw; WeakRef.
//   containers.h     HBox, VBox, Grid, HFlow, Margin, Center, PanelContainer, ScrollContainer.
//   widgets.h        Panel, ColorRect, TextureRect, Button, HSlider, ProgressBar.
//   label.h          Label; rich_text.h RichText (+ rich_escape); line_edit.h LineEdit;
//   option_button.h  OptionButton (drop-down).
//   style_box.h      StyleBoxFlat (per-corner radius, per-side border, shadow), StyleBoxTexture.
//   theme.h          Theme: fonts and default styles; per-control setters override it.
//   tween.h          TweenEngine / Tween: setter closures, easing, sequences, parallel, callbacks.
//   draw_list.h      what a frame draws (tests read it); gl_ui_renderer.h renders it with GL ES.
//   gfx_textures.h   engine textures (gfx::TextureId) as UI textures.
#pragma once

#include "engine/ui/containers.h"
#include "engine/ui/gfx_textures.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/option_button.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/screen.h"
#include "engine/ui/theme.h"
#include "engine/ui/tween.h"
#include "engine/ui/widgets.h"
