#pragma once

// Whether the compositor named by WAYLAND_DISPLAY draws the frames of client windows itself
// (it offers zxdg_decoration_manager_v1, the server-side decoration protocol). A short-lived
// connection of its own, made before Qt starts; false where no compositor answers.
bool CompositorDrawsWindowFrames();
