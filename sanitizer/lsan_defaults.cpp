// Leaks that GTK, fontconfig, D-Bus and Mesa keep until exit are theirs, not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libdbus\nleak:libglib\nleak:libgobject\nleak:libgio\nleak:libgtk\n"
           "leak:libgdk\nleak:libpango\nleak:libcairo\nleak:libharfbuzz\nleak:libX11\nleak:libxcb\n"
           "leak:libGLX\nleak:libGLdispatch\nleak:libgallium\nleak:swrast_dri\nleak:libLLVM\nleak:libatk\n"
           "leak:libEGL\nleak:libglapi\nleak:libwx_\n";
}

extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
