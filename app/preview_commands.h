#pragma once
// The Preview menu's commands and the frame's timers and window events that
// act on the preview: background, picture, pause, tweening, stats, sync,
// Create Icon, zoom, updates per second, autoplay and the two update modes.
// Each is a function over the session, the settings, the preview's fields
// and a small port for what only the window has (its check marks, timers and
// the canvas); the wx handlers only call these.
#include <array>
#include <string>

#include "app/menu_tables.h"
#include "app/preview_state.h"
#include "app/settings.h"
#include "document/editor_session.h"
#include "platform/pixmap.h"

class wxWindow;

class PreviewMenuPort {
public:
    virtual ~PreviewMenuPort() = default;
    // A check item of the menu bar.
    virtual void CheckMenuItem(int id, bool checked) = 0;
    virtual bool MenuItemChecked(int id) const = 0;
    // The preview's redraw timer runs every ms.
    virtual void SetRedrawInterval(int ms) = 0;
    // The preview's status timer starts again with the interval it had, or stops.
    virtual void RunStatusTimer(bool run) = 0;
    // The autoplay timer runs every ms, repeating; 0 stops it.
    virtual void SetAutoplayTimer(int ms) = 0;
    // The auto-save timer stops while a file dialog is open and starts again
    // with the interval it had.
    virtual void StopAutoSaveTimer() = 0;
    virtual void RestartAutoSaveTimer() = 0;
    // The preview drawn once as it stands and read back, the whole canvas as
    // RGB, top row first; null while the canvas has no size.
    virtual Pixmap GrabPreviewFrame() = 0;
    // The preview's next pass draws even if nothing it shows has changed.
    virtual void RedrawPreview() = 0;
};

struct PreviewMenu {
    EditorSession& session;
    tAppSettings& settings;
    PreviewState& preview;
    PreviewMenuPort& window;
    wxWindow* parent = nullptr;  // of the dialogs and messages
};

// The check groups, in menu order (the values are the settings' k... arrays).
inline constexpr std::array<int, 7> kBackgroundIds = {CmdId::BgBlack,   CmdId::Bg25Grey,    CmdId::Bg50Grey,
                                                      CmdId::Bg75Grey,  CmdId::BgWhite,     CmdId::BgCheckered,
                                                      CmdId::BgUsePicture};
inline constexpr std::array<int, 8> kZoomIds = {CmdId::Zoom25,  CmdId::Zoom50,  CmdId::Zoom75,  CmdId::Zoom100,
                                                CmdId::Zoom150, CmdId::Zoom200, CmdId::Zoom300, CmdId::Zoom500};
inline constexpr std::array<int, 4> kUpsIds = {CmdId::Ups30, CmdId::Ups60, CmdId::Ups120, CmdId::Ups200};
inline constexpr std::array<int, 5> kAutoplayIds = {CmdId::Autoplay1s, CmdId::Autoplay2s, CmdId::Autoplay5s,
                                                    CmdId::Autoplay10s, CmdId::AutoplayDisabled};
// The settings index these by the item they keep checked.
static_assert(kBackgroundIds.size() == size_t(BackgroundItem::UsePicture) + 1);
static_assert(kZoomIds.size() == kPreviewZooms.size());
static_assert(kUpsIds.size() == kUpdateFrequencies.size());
static_assert(kAutoplayIds.size() == kAutoplayIntervals.size());

inline constexpr char kLoadPictureTitle[] = "Load Background Picture";
inline constexpr char kLoadPictureFilter[] =
    "Pictures (*.*)|*.png;*.jpg;*.tga;*.bmp|PNG File (*.png)|*.png|JPG File (*.jpg)|*.jpg|TGA File "
    "(*.tga)|*.tga|BMP File (*.bmp)|*.bmp";
inline constexpr char kErrorLoadingPicture[] = "Error loading Picture";
inline constexpr int kIconSide = 16;
inline constexpr int kThumbnailSide = 64;
inline constexpr char kAutoSaveFolder[] = "tmp";
inline constexpr char kAutoSaveFile[] = "tmp/auotsave.eff";

// "Black" to "Checkered" (ids 6040 to 6045): the clear colour (the checker
// keeps it), the checker flag, no picture, the item checked alone.
void onBackground(const PreviewMenu& m, int id);
// Shows the loaded picture, or asks for one when none is loaded.
void onUsePicture(const PreviewMenu& m);
// Always asks for a picture; a cancelled dialog changes nothing.
void onLoadPicture(const PreviewMenu& m);
void onPause(const PreviewMenu& m);
void onTween(const PreviewMenu& m);
void onHideStatus(const PreviewMenu& m);
void OnSyncRefreshRate(const PreviewMenu& m);
// The preview's frame becomes the selected effect's thumbnail and tree icon.
void onCreateIcon(const PreviewMenu& m);
// A zoom item (6051 to 6058): the preview manager's origin zoom.
void onZoom(const PreviewMenu& m, int id);
// An updates-per-second item (6116 to 6119): the tweener, the engine and the setting.
void onUpdatesPerSecond(const PreviewMenu& m, int id);
// An autoplay item (6131 to 6135): the timer and the setting; a replay from
// the centre unless autoplay is off.
void onAutoplayChoice(const PreviewMenu& m, int id);
// "Fast" and "Precise".
void onCompiledMode(const PreviewMenu& m);
void onInterpolatedMode(const PreviewMenu& m);

// The autoplay timer: the selected effect plays again at its own position.
void onAutoPlay(EditorSession& s);
// The frame was minimised or restored: the preview draws again and the
// selected effect restarts at the centre.
void onIconize(const PreviewMenu& m);
// The auto-save timer: with autosave set and at least one top-level effect,
// the library is written to "tmp/auotsave.eff"; true when written.
bool onAutoSave(EditorSession& s, int autosave);
