#pragma once
// Small documents built in code, a tree that records what the document asks
// of it, and the engine's reset state for every test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/editor_copies.h"
#include "document/model.h"
#include "document/ports.h"
#include "support/memory_tree.h"
#include "support/engine_fixture.h"

// Records the document's calls, one text each: "select 7", "expand 7", "rebuild Fire 7".
class FakeTree final : public MemoryTree {
public:
    std::vector<std::string> calls;
    void SelectItem(TreeItemId item, bool select) override {
        calls.push_back((select ? "select " : "deselect ") + Id(item));
    }
    void Expand(TreeItemId item) override { calls.push_back("expand " + Id(item)); }
    void RebuildEffectTreeNode(tEffect& effect) override {
        calls.push_back("rebuild " + effect.GetName() + " " + Id(effect.node));
    }
    static std::string Id(TreeItemId item) { return std::to_string(reinterpret_cast<uintptr_t>(item.GetID())); }
};

// A tree item handle from a number, as the tree control would give out.
inline TreeItemId Item(uintptr_t n) { return TreeItemId(reinterpret_cast<void*>(n)); }

class DocumentTest : public EngineTest {
protected:
    // Tree items are numbered as the objects are made, from 1.
    tEffectPtr Effect(const std::string& name) {
        tEffectPtr e = CreateEditorEffect(nullptr);
        e->setname(name);
        e->node = Item(++items_);
        return e;
    }
    tEmitterPtr Emitter(tEffect& parent, const std::string& name) {
        tEmitterPtr em = CreateEditorEmitter(&parent);
        em->SetName(name);
        em->node = Item(++items_);
        parent.AddChild(em.get());
        return em;
    }
    tEffectPtr SubEffect(tEmitter& parent, const std::string& name) {
        tEffectPtr e = CreateEditorEffect(&parent);
        e->setname(name);
        e->node = Item(++items_);
        parent.addeffect(e);
        return e;
    }
    tEffectPtr Super(const std::string& name, const std::vector<tEffectPtr>& members) {
        tEffectPtr s = Effect(name);
        s->MakeSuper();
        for (const tEffectPtr& m : members) s->AddGroupedEffect(m);
        return s;
    }
    tFolderPtr Folder(const std::string& name, const std::vector<tEffectPtr>& effects) {
        auto f = std::make_shared<tFolder>();
        f->Create(name);
        f->node = Item(++items_);
        for (const tEffectPtr& e : effects) f->addeffect(e);
        return f;
    }
    static TAnimImagePtr Shape(const std::string& name) {
        auto s = std::make_shared<TAnimImage>();
        s->name = name;
        s->width = s->height = 16;
        s->frames = 1;
        return s;
    }

private:
    uintptr_t items_ = 0;
};
