// A clipboard history for the end-to-end tests: the moment a program takes the CLIPBOARD, it
// reads the text, as history programs do, whatever marks the text carries. Each text read is
// appended to the file named by the first argument, one per line; the file is created once the
// client watches the clipboard.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>

namespace {

void Append(const char* path, const unsigned char* text, unsigned long length) {
    std::FILE* file = std::fopen(path, "ab");
    if (file == nullptr) return;
    if (length > 0) std::fwrite(text, 1, length, file);
    std::fputc('\n', file);
    std::fclose(file);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) return 2;
    const char* log = argv[1];
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 1;
    int fixesEvent = 0;
    int fixesError = 0;
    if (!XFixesQueryExtension(display, &fixesEvent, &fixesError)) return 1;

    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom property = XInternAtom(display, "RINKABO_HISTORY", False);
    XFixesSelectSelectionInput(display, window, clipboard, XFixesSetSelectionOwnerNotifyMask);
    XSync(display, False);
    Append(log, nullptr, 0);

    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == fixesEvent + XFixesSelectionNotify) {
            const auto& notify = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
            if (notify.owner == None) continue;
            XConvertSelection(display, clipboard, utf8, property, window,
                              notify.selection_timestamp);
            XFlush(display);
        } else if (event.type == SelectionNotify) {
            if (event.xselection.property == None) continue;
            Atom type = None;
            int format = 0;
            unsigned long items = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display, window, property, 0, 1 << 20, True, AnyPropertyType,
                                   &type, &format, &items, &after, &data) == Success &&
                data != nullptr) {
                Append(log, data, items);
                XFree(data);
            }
        }
    }
}
