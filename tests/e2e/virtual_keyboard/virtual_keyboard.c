/* A keyboard on the Wayland compositor's seat whose keys the end-to-end
 * tests send with time stamps of their choosing. It stays on the seat for
 * the whole run: a keyboard that has just joined loses its first key.
 *
 * One command a line on standard input:
 *
 *   key TIME CODE STATE   the key with evdev code CODE pressed (STATE 1) or
 *                         released (0), stamped TIME milliseconds
 *
 * Each command is answered "ok" once the compositor has handled it, so the
 * caller knows the key has gone out at that moment; anything else is
 * answered "error: ...". The modifiers follow the keys through the keymap,
 * as a real keyboard's do, so Ctrl and Shift work as modifiers. "ready" is
 * printed once the keymap is in.
 *
 *   virtual_keyboard [LAYOUT]    an XKB layout, "us" unless given
 */
#define _GNU_SOURCE
#include "virtual-keyboard-unstable-v1-client-protocol.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

struct globals {
    struct wl_seat* seat;
    struct zwp_virtual_keyboard_manager_v1* manager;
};

static void on_global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                      uint32_t version)
{
    struct globals* globals = data;
    (void)version;
    if (!globals->seat && strcmp(interface, wl_seat_interface.name) == 0)
        globals->seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    else if (!globals->manager && strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        globals->manager = wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1);
}

static void on_global_remove(void* data, struct wl_registry* registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {on_global, on_global_remove};

/* The compositor maps the keymap from a file, so it goes through one in memory. */
static int send_keymap(struct zwp_virtual_keyboard_v1* keyboard, struct xkb_keymap* keymap)
{
    char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    if (!text)
        return -1;
    const size_t size = strlen(text) + 1;
    const int fd = memfd_create("tastoro-test-keymap", MFD_CLOEXEC);
    int result = fd < 0 ? -1 : 0;
    for (size_t done = 0; result == 0 && done < size;) {
        const ssize_t written = write(fd, text + done, size - done);
        if (written <= 0)
            result = -1;
        else
            done += (size_t)written;
    }
    if (result == 0)
        zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, (uint32_t)size);
    if (fd >= 0)
        close(fd);
    free(text);
    return result;
}

struct modifiers {
    uint32_t depressed, latched, locked, group;
};

static struct modifiers modifiers_of(struct xkb_state* state)
{
    struct modifiers m = {
        xkb_state_serialize_mods(state, XKB_STATE_MODS_DEPRESSED),
        xkb_state_serialize_mods(state, XKB_STATE_MODS_LATCHED),
        xkb_state_serialize_mods(state, XKB_STATE_MODS_LOCKED),
        xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE),
    };
    return m;
}

int main(int argc, char** argv)
{
    setvbuf(stdout, NULL, _IOLBF, 0);
    const char* layout = argc > 1 ? argv[1] : "us";

    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "virtual_keyboard: cannot connect to the Wayland display\n");
        return 1;
    }
    struct globals globals = {NULL, NULL};
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, &globals);
    wl_display_roundtrip(display);
    if (!globals.seat || !globals.manager) {
        fprintf(stderr, "virtual_keyboard: the compositor offers no %s\n",
                globals.seat ? "virtual keyboards" : "seat");
        return 1;
    }

    struct xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const struct xkb_rule_names names = {"evdev", "pc105", layout, "", ""};
    struct xkb_keymap* keymap = context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : NULL;
    if (!keymap) {
        fprintf(stderr, "virtual_keyboard: no keymap for layout %s\n", layout);
        return 1;
    }
    struct xkb_state* state = xkb_state_new(keymap);
    struct zwp_virtual_keyboard_v1* keyboard =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(globals.manager, globals.seat);
    if (!state || send_keymap(keyboard, keymap) != 0 || wl_display_roundtrip(display) < 0) {
        fprintf(stderr, "virtual_keyboard: the keymap could not be sent\n");
        return 1;
    }
    puts("ready");

    struct modifiers sent = modifiers_of(state);
    char line[256];
    while (fgets(line, sizeof line, stdin)) {
        unsigned long time = 0, code = 0, pressed = 0;
        char rest = 0;
        if (sscanf(line, "key %lu %lu %lu %c", &time, &code, &pressed, &rest) != 3 || time > UINT32_MAX
            || code > UINT32_MAX - 8 || pressed > 1) {
            printf("error: not a command: %s", line);
            continue;
        }
        zwp_virtual_keyboard_v1_key(keyboard, (uint32_t)time, (uint32_t)code,
                                    pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
        /* XKB numbers keys 8 above evdev. */
        xkb_state_update_key(state, (xkb_keycode_t)(code + 8), pressed ? XKB_KEY_DOWN : XKB_KEY_UP);
        const struct modifiers now = modifiers_of(state);
        if (memcmp(&now, &sent, sizeof now) != 0) {
            zwp_virtual_keyboard_v1_modifiers(keyboard, now.depressed, now.latched, now.locked, now.group);
            sent = now;
        }
        if (wl_display_roundtrip(display) < 0) {
            fprintf(stderr, "virtual_keyboard: the compositor closed the connection\n");
            return 1;
        }
        puts("ok");
    }

    zwp_virtual_keyboard_v1_destroy(keyboard);
    wl_display_roundtrip(display);
    xkb_state_unref(state);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    zwp_virtual_keyboard_manager_v1_destroy(globals.manager);
    wl_seat_destroy(globals.seat);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return 0;
}
