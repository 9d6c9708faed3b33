/*
 * Probes the Wayland compositor once over a connection of its own: it lists the compositor's
 * globals and reports whether the decoration manager is among them.
 */
#include "compositor_frames.h"

#include <wayland-client.h>
#include <cstdint>
#include <cstring>

bool CompositorDrawsWindowFrames() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) return false;
    bool offered = false;
    wl_registry* registry = wl_display_get_registry(display);
    static const wl_registry_listener kListener = {
        [](void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t) {
            if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0) {
                *static_cast<bool*>(data) = true;
            }
        },
        [](void*, wl_registry*, std::uint32_t) {}};
    wl_registry_add_listener(registry, &kListener, &offered);
    // The roundtrip waits until the registry has announced every global; if it fails, the answer
    // is false even when the manager was already seen.
    if (wl_display_roundtrip(display) < 0) offered = false;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return offered;
}
