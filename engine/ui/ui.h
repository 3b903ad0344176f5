// The UI toolkit in one include. How the pieces fit:
//   UiScreen         the screen layer: root control sized to the window / content scale, input
//                    routing (mouse, each finger, keys, text), focus, popups, tweens, frees.
//   Control          the tree node: anchors + offsets, minimum size, size flags, visibility,
//                    modulate, z-index, clipping, mouse filter, tooltip, custom_draw; WeakRef.
//   containers.h     HBox, VBox, Grid, HFlow, Margin, Center, PanelContainer, ScrollContainer.
//   widgets.h        Panel, ColorRect, TextureRect, Button, HSlider, ProgressBar.
//   Options          label, button, texture rect, panel, line edit and the containers take an
//                    options struct: parent.add<Label>({.text = "0", .size = 13, .color = GOLD});
//                    the setters change them afterwards.
//   label.h          Label; rich_text.h RichText (+ rich_escape); line_edit.h LineEdit;
//   option_button.h  OptionButton (drop-down).
//   style_box.h      StyleBoxFlat (per-corner radius, per-side border, shadow), StyleBoxTexture.
//   theme.h          Theme: fonts and default styles; per-control setters override it.
//   tween.h          TweenEngine / Tween: setter closures, easing, sequences, parallel, callbacks.
//   draw_list.h      what a frame draws (tests read it): boxes, images, text and vector paths
//                    (lines, polylines, arcs, circles, discs, convex polygons); vector_mesh.h
//                    turns paths into antialiased meshes; gl_ui_renderer.h renders it with GL ES.
//   Cursor           UiScreen::cursor_handler reports the hovered control's CursorShape; the kit
//                    passes it to platform::Window::set_cursor.
//   gfx_textures.h   engine textures (gfx::TextureId) as UI textures.
//   frame_renderer.h a whole frame (3D world, then UI) into the window or read back as a picture;
//                    OffscreenTarget for pictures drawn piecewise.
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
