/*
 * Carries out the Preview menu's commands and the timer and window events that act on the preview.
 * A command that picks from a group turns the menu id into its position in the id array, reads the
 * value at that position in a parallel array, and ignores an id outside the group. The result goes
 * into the preview's fields, the settings or the particle manager, while check marks and timers
 * are reached through the window port. Both picture commands share one load routine and differ in
 * how they treat a cancelled or failed load.
 */
#include "app/preview_commands.h"

#include <algorithm>
#include <filesystem>
#include <span>
#include <system_error>

#include "app/file_commands.h"
#include "document/library_files.h"
#include "engine/engine_state.h"
#include "engine/particle_manager.h"
#include "gui/wx_prompts.h"

namespace {

// The index of id in its group; -1 when it is not one of them.
template <size_t N>
int IndexOf(const std::array<int, N>& group, int id) {
    const auto it = std::find(group.begin(), group.end(), id);
    return it == group.end() ? -1 : int(it - group.begin());
}

// Clears the whole group before checking id. Since id is itself in the group, the opposite order
// would leave nothing checked.
void CheckAlone(PreviewMenuPort& window, std::span<const int> group, int id) {
    for (int item : group) window.CheckMenuItem(item, false);
    window.CheckMenuItem(id, true);
}

// The picture and the checker exclude each other, so both flags change together. The clear colour
// keeps its last value.
void ShowPicture(const PreviewMenu& m) {
    m.preview.UsePicture = 1;
    m.preview.usechecker = 0;
    CheckAlone(m.window, kBackgroundIds, CmdId::BgUsePicture);
}

// Cancel and failure are kept apart because the callers react differently: onUsePicture acts on
// NotChosen, onLoadPicture on Failed.
enum class PictureOutcome { NotChosen, Failed, Loaded };

// Asks for a background picture and loads it into the preview.
PictureOutcome AskAndLoadPicture(const PreviewMenu& m) {
    FileRequest request;
    request.title = kLoadPictureTitle;
    request.folder = m.settings.backgroundpicturefolder;
    request.filter = kLoadPictureFilter;
    request.mustExist = true;
    request.parent = Over(m.parent);
    const FileAnswer answer = GetPrompts().AskFile(request);
    if (!answer.ok || answer.path.empty()) return PictureOutcome::NotChosen;
    // The result is stored before it is tested, so a failed load also drops the picture held until
    // now. That is why onLoadPicture clears UsePicture after Failed.
    m.preview.BackgroundPicture = RendererImage::Load(answer.path, kDefaultImageFlags);
    if (!m.preview.BackgroundPicture) {
        GetPrompts().Message(kErrorLoadingPicture, kCaptionError, Over(m.parent));
        m.window.CheckMenuItem(CmdId::BgUsePicture, false);
        return PictureOutcome::Failed;
    }
    // The path and folder are remembered only after a successful load, so a failed file never
    // becomes the next start folder.
    m.settings.BackgroundPicture = answer.path;
    m.settings.backgroundpicturefolder = PathFolder(answer.path);
    ShowPicture(m);
    return PictureOutcome::Loaded;
}

}  // namespace

void onBackground(const PreviewMenu& m, int id) {
    const int index = IndexOf(kBackgroundIds, id);
    if (index < 0 || id == CmdId::BgUsePicture) return;
    PreviewState& p = m.preview;
    if (id == CmdId::BgCheckered) {
        p.usechecker = 1;
    } else {
        // Checkered and the picture item are handled above, so only indexes 0 to 4 get here.
        // Bg50Grey, for example, is index 2, and all three channels take kBackgroundShades[2].
        p.clsred = p.clsgreen = p.clsblue = kBackgroundShades[size_t(index)];
        p.usechecker = 0;
    }
    // Only the flag is cleared. BackgroundPicture stays loaded, so onUsePicture can show it again
    // without asking.
    p.UsePicture = 0;
    CheckAlone(m.window, kBackgroundIds, id);
}

void onUsePicture(const PreviewMenu& m) {
    AutoSavePause pause(m.window);
    if (m.preview.BackgroundPicture) {
        ShowPicture(m);
        return;
    }
    // The mark must not stay on when no picture was chosen. After Failed, AskAndLoadPicture has
    // already removed it.
    if (AskAndLoadPicture(m) == PictureOutcome::NotChosen) m.window.CheckMenuItem(CmdId::BgUsePicture, false);
}

void onLoadPicture(const PreviewMenu& m) {
    AutoSavePause pause(m.window);
    if (AskAndLoadPicture(m) == PictureOutcome::Failed) m.preview.UsePicture = 0;
}

void onPause(const PreviewMenu& m) {
    m.preview.paused = !m.preview.paused;
    m.window.CheckMenuItem(CmdId::Pause, m.preview.paused != 0);
    // Togglepause takes no argument, so the manager is not handed the new value of paused.
    if (veParticleManager* pm = m.session.previewManager()) pm->Togglepause();
}

void onTween(const PreviewMenu& m) {
    m.preview.use_tween = !m.preview.use_tween;
    m.window.CheckMenuItem(CmdId::Tween, m.preview.use_tween != 0);
    // Turning tweening off moves the redraw interval from 1 ms to 30 ms; turning it on moves it
    // back.
    m.window.SetRedrawInterval(m.preview.use_tween ? kPreviewTweenInterval : kPreviewPlainInterval);
}

void onHideStatus(const PreviewMenu& m) {
    m.settings.hidestatus = !m.settings.hidestatus;
    m.window.CheckMenuItem(CmdId::HideStats, m.settings.hidestatus != 0);
    if (m.settings.hidestatus == 0) {
        m.window.RunStatusTimer(true);
    } else {
        m.window.RunStatusTimer(false);
        // The stopped timer no longer refreshes the text, so the last figures would stay on show
        // without this.
        m.session.frameview.ShowPreviewStatus("");
    }
}

// Here the menu's mark is the source and the setting follows it, the reverse of onPause and
// onTween, which flip their field and then set the mark.
void OnSyncRefreshRate(const PreviewMenu& m) {
    m.settings.syncrefreshrate = m.window.MenuItemChecked(CmdId::SyncRefreshRate) ? 1 : 0;
}

void onCreateIcon(const PreviewMenu& m) {
    const tEffectPtr ef = m.session.ef;
    // Both early returns come before the effect is touched, so without an effect or a frame the
    // old icon and thumbnail remain.
    if (!ef) return;
    const Pixmap frame = m.window.GrabPreviewFrame();
    if (frame.IsNull()) return;
    const Pixmap icon = frame.Resize(kIconSide, kIconSide).Convert(PixelFormat::RGB8);
    ef->ThumbNail = frame.Resize(kThumbnailSide, kThumbnailSide).Convert(PixelFormat::RGB8);
    ef->iconpixmap = icon;
    // The new index must be stored before the tree is updated below. Without an image list
    // ef->icon keeps its earlier value, and the tree item gets that one.
    if (m.session.effectslib && m.session.effectslib->imagelist) ef->icon = m.session.effectslib->imagelist->addIcon(icon);
    if (ef->node.IsOk()) m.session.tree.SetItemImage(ef->node, ef->icon);
    // The icon and thumbnail are saved with the library: without the mark a
    // close would drop them without asking.
    MarkLibraryChanged(m.session);
}

void onZoom(const PreviewMenu& m, int id) {
    const int index = IndexOf(kZoomIds, id);
    if (index < 0) return;
    // Zoom100 is index 3 and so takes kPreviewZooms[3]; the header's static_assert on the sizes
    // keeps every index valid. The mark moves even when there is no manager.
    if (veParticleManager* pm = m.session.previewManager()) pm->SetOrigin_Z(kPreviewZooms[size_t(index)]);
    CheckAlone(m.window, kZoomIds, id);
}

void onUpdatesPerSecond(const PreviewMenu& m, int id) {
    const int index = IndexOf(kUpsIds, id);
    if (index < 0) return;
    const int frequency = kUpdateFrequencies[size_t(index)];
    // The preview's timer and the engine each hold the rate, so both get the same number. Ups60 is
    // index 1 and takes kUpdateFrequencies[1].
    m.preview.Stage.SetUpdateFrequency(frequency);
    SetUpdateFrequency(float(frequency));
    m.settings.updatefrequency = frequency;
    CheckAlone(m.window, kUpsIds, id);
}

void onAutoplayChoice(const PreviewMenu& m, int id) {
    const int index = IndexOf(kAutoplayIds, id);
    if (index < 0) return;
    const int interval = kAutoplayIntervals[size_t(index)];
    m.window.SetAutoplayTimer(interval);
    m.settings.autoplay = interval;
    CheckAlone(m.window, kAutoplayIds, id);
    // Plays at once, so that the first replay need not wait a full interval. An interval of 0 has
    // just stopped the timer.
    if (interval != 0) RestartPreview(m.session, 0, 0);
}

void onCompiledMode(const PreviewMenu& m) {
    m.settings.UpdateMode = int(UpdateMode::Compiled);  // the setting is "config.ini"'s number
    m.window.CheckMenuItem(CmdId::Fast, true);
    m.window.CheckMenuItem(CmdId::Precise, false);
    if (veParticleManager* pm = m.session.previewManager()) pm->SetUpdateMode(UpdateMode::Compiled);
    tEffect* ef = m.session.ef.get();
    if (!ef) return;
    // Edits made in the other mode left the tables stale.
    if (ef->needsrecompile) {
        ef->compile_all();
        ef->needsrecompile = 0;
    }
    RestartPreviewInPlace(m.session);
}

void onInterpolatedMode(const PreviewMenu& m) {
    m.settings.UpdateMode = int(UpdateMode::Interpolated);
    m.window.CheckMenuItem(CmdId::Precise, true);
    m.window.CheckMenuItem(CmdId::Fast, false);
    if (veParticleManager* pm = m.session.previewManager()) pm->SetUpdateMode(UpdateMode::Interpolated);
    tEffect* ef = m.session.ef.get();
    if (!ef) return;
    // Edits in this mode skip the tables.
    ef->needsrecompile = 1;
    RestartPreviewInPlace(m.session);
}

void onAutoPlay(EditorSession& s) {
    if (!s.ef) return;
    // Uses the effect's own position, where onAutoplayChoice and onIconize restart at 0, 0.
    RestartPreview(s, s.ef->GetX(), s.ef->GetY());
}

void onIconize(const PreviewMenu& m) {
    // What was on screen is gone; the paint that follows draws it again.
    m.window.RedrawPreview();
    if (m.session.ef) RestartPreview(m.session, 0, 0);
}

bool onAutoSave(EditorSession& s, int autosave) {
    if (!autosave || !s.effectslib) return false;
    const LibraryItemList& items = s.effectslib->effects;
    // Also true for an empty list, so a library without top-level effects never overwrites an
    // earlier auto-save.
    if (std::none_of(items.begin(), items.end(), [](const LibraryItem& i) { return i.effect != nullptr; }))
        return false;
    std::error_code ec;
    // This overload reports failure in ec instead of throwing, and an existing folder is no error.
    // The function's answer comes from the save alone.
    std::filesystem::create_directories(kAutoSaveFolder, ec);
    return SaveEffectsLibrary(*s.effectslib, kAutoSaveFile, "eff");
}
