#include <GL/glx.h>

// Sets the swap interval of the current drawable through whichever GLX
// extension the driver offers; false when none does.
bool SetSwapInterval(int interval) {
    Display* dpy = glXGetCurrentDisplay();
    GLXDrawable drawable = glXGetCurrentDrawable();
    if (!dpy || !drawable) return false;
    using SwapEXT = void (*)(Display*, GLXDrawable, int);
    using SwapMESA = int (*)(unsigned);
    using SwapSGI = int (*)(int);
    static auto ext = reinterpret_cast<SwapEXT>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalEXT")));
    static auto mesa = reinterpret_cast<SwapMESA>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalMESA")));
    static auto sgi = reinterpret_cast<SwapSGI>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalSGI")));
    if (ext) {
        ext(dpy, drawable, interval);
        return true;
    }
    if (mesa) return mesa(unsigned(interval)) == 0;
    if (sgi && interval > 0) return sgi(interval) == 0;  // SGI cannot turn syncing off
    return false;
}

