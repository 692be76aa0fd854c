/*
 * Routes GLib's log through one writer that notes warnings, criticals and errors as text, then
 * hands every message on to the default writer. The first capture installs that writer; a count of
 * living captures decides whether it stores anything. Captures alive at the same time share one
 * list, guarded by a mutex, so a Take by one empties it for the others.
 */
#include "support/glib_log.h"

#include <dlfcn.h>
#include <sys/types.h>

#include <cstddef>
#include <cstring>
#include <mutex>

namespace {

// GLib's own types, as its headers declare them.
struct LogField {
    const char* key;
    const void* value;
    ssize_t length;  // -1: a string ended by a zero byte
};
using Writer = int (*)(int level, const LogField* fields, size_t count, void* data);
using SetWriter = void (*)(Writer writer, void* data, void (*release)(void*));

constexpr int kLevelError = 1 << 2, kLevelCritical = 1 << 3, kLevelWarning = 1 << 4;

struct State {
    std::mutex lock;
    Writer standard = nullptr;  // g_log_writer_default
    bool installed = false;
    int captures = 0;
    std::vector<std::string> messages;
};

State& Log() {
    static State state;
    return state;
}

std::string FieldText(const LogField& f) {
    if (!f.value) return {};
    const char* text = static_cast<const char*>(f.value);
    return f.length < 0 ? std::string(text) : std::string(text, size_t(f.length));
}

int Capture(int level, const LogField* fields, size_t count, void* data) {
    State& s = Log();
    if (level & (kLevelError | kLevelCritical | kLevelWarning)) {
        std::string domain = "GLib", message;
        for (size_t i = 0; i < count; ++i) {
            if (std::strcmp(fields[i].key, "GLIB_DOMAIN") == 0) domain = FieldText(fields[i]);
            if (std::strcmp(fields[i].key, "MESSAGE") == 0) message = FieldText(fields[i]);
        }
        // Held for the list only: the standard writer below runs unlocked, so a message logged
        // from inside it can't deadlock here.
        const std::lock_guard<std::mutex> guard(s.lock);
        if (s.captures > 0) s.messages.push_back(domain + ": " + message);
    }
    return s.standard ? s.standard(level, fields, count, data) : 0;
}

}  // namespace

GLibLogCapture::GLibLogCapture() {
    State& s = Log();
    const std::lock_guard<std::mutex> guard(s.lock);
    if (!s.installed) {
        auto set = reinterpret_cast<SetWriter>(dlsym(RTLD_DEFAULT, "g_log_set_writer_func"));
        s.standard = reinterpret_cast<Writer>(dlsym(RTLD_DEFAULT, "g_log_writer_default"));
        // Leaves ok_ false and the count untouched, so the destructor skips its decrement; the
        // next capture tries the lookup again.
        if (!set || !s.standard) return;
        set(Capture, nullptr, nullptr);
        s.installed = true;
    }
    ++s.captures;
    ok_ = true;
}

GLibLogCapture::~GLibLogCapture() {
    if (!ok_) return;
    State& s = Log();
    const std::lock_guard<std::mutex> guard(s.lock);
    // The last capture to go drops what was not taken, so the next one starts empty.
    if (--s.captures == 0) s.messages.clear();
}

std::vector<std::string> GLibLogCapture::Take() {
    State& s = Log();
    const std::lock_guard<std::mutex> guard(s.lock);
    std::vector<std::string> out;
    out.swap(s.messages);
    return out;
}
