/*
 * Lends out path pieces by marking them in use and moving them under a borrower, and takes them
 * back by undoing both. The in-use mark on each piece is the only record of a loan;
 * nextAvailableDrawer is just where the next search begins, so a stale value costs time but not
 * correctness.
 */
#include "puzzle/path/PuzzleDrawerPathPool.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "puzzle/path/PathDrawer.h"

ZE_REGISTER(PuzzleDrawerPathPool)

using Zephyn::PathDrawer;

namespace {
Engine::Ref<PuzzleDrawerPathPool> s_pool;
}  // namespace

PuzzleDrawerPathPool* PuzzleDrawerPathPool::Instance() { return s_pool.get(); }

void PuzzleDrawerPathPool::Awake() {
    s_pool = this;
    for (const auto& ref : pathDrawers)
        if (PathDrawer* piece = ref.get()) piece->Init();
}

void PuzzleDrawerPathPool::OnDestroy() {
    // A pool destroyed after another has registered leaves the newer registration alone.
    if (s_pool.raw() == this) s_pool.Reset();
}

int PuzzleDrawerPathPool::FindFree(int from) const {
    const int count = int(pathDrawers.size());
    auto free = [this](int i) {
        const PathDrawer* piece = pathDrawers[size_t(i)].get();
        return piece && !piece->IsInUse();
    };
    // With four pieces and from = 3, this tries 3 and the second loop 0, 1, 2. Null entries are
    // skipped, so a returned index always has a piece behind it.
    for (int i = from < 0 ? 0 : from; i < count; ++i)
        if (free(i)) return i;
    for (int i = 0; i < count && i < from; ++i)
        if (free(i)) return i;
    return -1;
}

PathDrawer* PuzzleDrawerPathPool::GetPathDrawer(Engine::Transform* parent) {
    // Only a free piece is handed out: lending one still in use would tear it from another path.
    const int index = FindFree(nextAvailableDrawer);
    if (index < 0) {
        Engine::Debug::LogError("No available path drawer in pool", this);
        return nullptr;
    }
    PathDrawer* piece = pathDrawers[size_t(index)].get();
    // Marked before the next search, which wraps around and could otherwise find this same piece.
    piece->SetIsInUse(true);
    const int next = FindFree(index + 1);
    nextAvailableDrawer = next < 0 ? (index + 1) % int(pathDrawers.size()) : next;
    piece->SetIsActive(true);
    piece->transform()->SetParent(parent, false);
    return piece;
}

void PuzzleDrawerPathPool::ReleasePathDrawer(PathDrawer* pathDrawer) {
    if (!pathDrawer) return;
    // Its parts go dark first, so that hiding the piece and showing it again later walk no lit part.
    pathDrawer->Clear();
    pathDrawer->transform()->SetParent(transform(), false);
    // Clear leaves this mark alone, so it has to be dropped separately or the piece would never be
    // lent again.
    pathDrawer->SetIsInUse(false);
    pathDrawer->SetIsActive(false);
}

int PuzzleDrawerPathPool::AvailableCount() const {
    int n = 0;
    for (const auto& ref : pathDrawers)
        if (const PathDrawer* piece = ref.get(); piece && !piece->IsInUse()) ++n;
    return n;
}

