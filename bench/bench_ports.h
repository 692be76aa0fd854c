#pragma once
// Ports of the editor session that the benchmarks run without a window: the
// preview keeps the copy it is handed, the view shows nothing.
#include <memory>
#include <string>

#include "document/ports.h"
#include "engine/copies.h"
#include "engine/particle_manager.h"

class BenchPreview final : public PreviewPort {
public:
    BenchPreview() { pm.Create(100, 1); }
    veParticleManager* PreviewManager() override { return &pm; }
    void Play(const std::shared_ptr<veEffect>& copy, float, float) override { playing = copy; }
    void PlayInPlace(const std::shared_ptr<veEffect>& copy) override { playing = copy; }
    void UpdateCopyFrom(const veEffect& edited) override { UpdateEffectFrom(playing.get(), &edited); }
    veParticleManager pm;
    std::shared_ptr<veEffect> playing;
};

class BenchView final : public EditorView {
public:
    void SetTitleName() override {}
    void ShowHistory(const HistoryTab&) override {}
    void ShowStatus(const std::string&) override {}
    void TreeItemSelected() override {}
    void RestartAutoplay() override {}
    void ShowEffectSelected(int) override {}
    void ShowEmitterSelected(int) override {}
    void BuildShapeList() override {}
    // The image lists keep the base class's index-only lists: commands look
    // shapes up in them, only showing them is left out.
    void AddShapeToList(const TAnimImagePtr&, int) override {}
    void RemoveShapeFromList(const TAnimImage*) override {}
    void ShowEmitterShape() override {}
    void ShowEmitterHandle() override {}
};
