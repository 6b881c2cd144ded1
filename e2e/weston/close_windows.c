/* A weston module for the tests: on SIGUSR1 the compositor asks every window to close, as a
 * user's close box does, since a headless compositor has no user to click one. */

#include <libweston-desktop/libweston-desktop.h>
#include <libweston/libweston.h>

#include <signal.h>
#include <wayland-server-core.h>

static int
close_windows(int signal_number, void *data)
{
	struct weston_compositor *compositor = data;
	struct weston_view *view;

	(void)signal_number;
	wl_list_for_each(view, &compositor->view_list, link) {
		if (weston_surface_is_desktop_surface(view->surface))
			weston_desktop_surface_close(weston_surface_get_desktop_surface(view->surface));
	}
	return 0;
}

WL_EXPORT int
wet_module_init(struct weston_compositor *compositor, int *argc, char *argv[])
{
	struct wl_event_loop *loop = wl_display_get_event_loop(compositor->wl_display);

	(void)argc;
	(void)argv;
	return wl_event_loop_add_signal(loop, SIGUSR1, close_windows, compositor) ? 0 : -1;
}
