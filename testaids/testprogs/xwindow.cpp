// For the window tests: does to the top-level X window named NAME what
// another client or a window manager would. `close` asks it to close
// (WM_DELETE_WINDOW), `destroy` destroys it under its owner. Exit 1 when
// there is no such window.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>

namespace {

Window Find(Display* display, Window under, const char* name) {
  char* title = nullptr;
  if (XFetchName(display, under, &title) && title) {
    const bool found = std::strcmp(title, name) == 0;
    XFree(title);
    if (found) return under;
  }
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && !found; i++) found = Find(display, children[i], name);
  if (children) XFree(children);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "close") != 0 && std::strcmp(argv[1], "destroy") != 0)) {
    std::fprintf(stderr, "usage: xwindow close|destroy NAME\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 2;
  const Window window = Find(display, DefaultRootWindow(display), argv[2]);
  if (!window) return 1;
  if (std::strcmp(argv[1], "destroy") == 0) {
    XDestroyWindow(display, window);
  } else {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
  }
  XCloseDisplay(display);
  return 0;
}
