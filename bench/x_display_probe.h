#pragma once
// The input latency benchmark's hands and eyes on the X display: it moves the pointer and
// presses its button as a real mouse would (XTest), finds a child's window by its process
// id, and reads back what the screen shows in a rectangle (the pixels a present put there).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <sys/types.h>

#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

namespace bench {

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
};

class XDisplayProbe {
public:
    XDisplayProbe() : display_(XOpenDisplay(nullptr)) {
        if (!display_) throw std::runtime_error("cannot open the X display");
        int event = 0, error = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
            XCloseDisplay(display_);
            throw std::runtime_error("the X server has no XTest extension");
        }
        root_ = DefaultRootWindow(display_);
    }
    ~XDisplayProbe() { XCloseDisplay(display_); }
    XDisplayProbe(const XDisplayProbe&) = delete;
    XDisplayProbe& operator=(const XDisplayProbe&) = delete;

    // Both reach the server before they return: the caller's clock starts after them.
    void movePointer(int x, int y) {
        XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
        XFlush(display_);
    }
    void pressButton(bool down) {
        XTestFakeButtonEvent(display_, 1, down ? True : False, CurrentTime);
        XSync(display_, False);
    }

    // The rectangle, on the screen, of the viewable top-level window of process `pid`.
    std::optional<ScreenRect> windowOf(pid_t pid) {
        const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", True);
        if (pidAtom == None) return std::nullopt;
        Window rootReturn = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display_, root_, &rootReturn, &parent, &children, &count)) return std::nullopt;
        std::optional<ScreenRect> found;
        for (unsigned i = 0; i < count && !found; ++i) {
            if (pidOf(children[i], pidAtom) != pid) continue;
            XWindowAttributes attributes{};
            if (!XGetWindowAttributes(display_, children[i], &attributes) || attributes.map_state != IsViewable) continue;
            int x = 0, y = 0;
            Window child = 0;
            XTranslateCoordinates(display_, children[i], root_, 0, 0, &x, &y, &child);
            found = ScreenRect{x, y, attributes.width, attributes.height};
        }
        if (children) XFree(children);
        return found;
    }

    // The screen's pixels in `rect`, row after row.
    std::vector<unsigned char> pixels(const ScreenRect& rect) {
        XImage* image = XGetImage(display_, root_, rect.x, rect.y, static_cast<unsigned>(rect.width),
                                  static_cast<unsigned>(rect.height), AllPlanes, ZPixmap);
        if (!image) throw std::runtime_error("cannot read the screen back");
        std::vector<unsigned char> bytes(static_cast<std::size_t>(image->bytes_per_line) * image->height);
        std::memcpy(bytes.data(), image->data, bytes.size());
        XDestroyImage(image);
        return bytes;
    }

private:
    long pidOf(Window window, Atom pidAtom) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        long pid = -1;
        if (XGetWindowProperty(display_, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                               &data) == Success &&
            data && items == 1 && format == 32) {
            pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
        }
        if (data) XFree(data);
        return pid;
    }

    Display* display_;
    Window root_ = 0;
};

}  // namespace bench
