// gtest main for tests that need wx and a display: wx is started inside a
// gtest environment, so listing the tests never touches the display.
#include <gtest/gtest.h>
#include <wx/wx.h>

#include <cstdio>
#include <cstdlib>

#include "support/wx_test.h"

namespace {

class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
    std::fprintf(stderr, "wx assert %s:%d %s: %s %s\n", (const char*)file.utf8_str(), line,
                 (const char*)func.utf8_str(), (const char*)cond.utf8_str(), (const char*)msg.utf8_str());
    ++WxTestAssertCount();
}

class WxEnvironment : public ::testing::Environment {
public:
    WxEnvironment(int argc, char** argv) : argc_(argc), argv_(argv) {}
    void SetUp() override {
        wxSetAssertHandler(FailOnAssert);
        if (!std::getenv("DISPLAY")) {
            std::fprintf(stderr, "These tests need a display: run them under xvfb-run -a.\n");
            std::_Exit(2);
        }
        wxApp::SetInstance(new TestApp);
        if (!wxEntryStart(argc_, argv_) || !wxTheApp->CallOnInit()) {
            std::fprintf(stderr, "wx could not start.\n");
            std::_Exit(2);
        }
    }
    void TearDown() override {
        wxTheApp->ProcessIdle();
        wxEntryCleanup();
    }

private:
    int argc_;
    char** argv_;
};

}  // namespace

int& WxTestAssertCount() {
    static int count = 0;
    return count;
}

bool WaitShown(wxWindow* win, int min_w, int min_h) {
    for (int i = 0; i < 2000; ++i) {
        wxTheApp->Yield(true);
        wxSize sz = win->GetClientSize();
        if (win->IsShownOnScreen() && sz.x >= min_w && sz.y >= min_h) return true;
        wxMilliSleep(1);
    }
    return false;
}

void PumpEvents(int rounds) {
    for (int i = 0; i < rounds; ++i) {
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
    }
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // ctest already runs one display test per core, so Mesa's own render
    // threads only crowd them (and LeakSanitizer's exit scan can trip over
    // them). Set before any GL library is loaded; a caller's choice wins.
    setenv("LP_NUM_THREADS", "0", 0);
    ::testing::AddGlobalTestEnvironment(new WxEnvironment(argc, argv));
    return RUN_ALL_TESTS();
}
