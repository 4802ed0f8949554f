#!/usr/bin/env bash
# Keeps the layers straight. Fails, naming file and line, when
#   - an engine module includes a module of its own layer or a higher one (core includes none);
#   - a file in engine/ includes a game folder;
#   - game code or a game test includes an engine module's internal/ header or a back end.
# app/ chooses the back ends; the engine's own tests (tests/engine, tests/sdl) and the benchmarks
# look inside the modules they test.
#   scripts/check-includes.sh [ROOT]       ROOT defaults to the repository
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"

# The engine's layers, lowest first: a module includes only modules of a lower layer. engine/*.cpp
# (the start-up that binds every module) sits above the modules, the back ends above it.
layers='core=0 persist=1 platform=1 content=1 input=2 audio=2 render=2 loc=2 anim=3 ui=3 video=3 startup=4
        backend=5 testing=6'
game='foundation audio puzzle world flow jam ui publisher'
# Includes let through while a move is under way, as "FILE INCLUDED"; one that no longer occurs
# fails the check, so the list empties as the moves land.
allowed=${INCLUDE_CHECK_ALLOWED-}

dirs=()
for d in engine app bench tools tests $game; do [ -d "$d" ] && dirs+=("$d"); done
[ ${#dirs[@]} -gt 0 ] || exit 0

grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' \
    "${dirs[@]}" 2>/dev/null |
awk -v layers="$layers" -v game="$game" -v allowed="$allowed" '
    BEGIN {
        n = split(layers, pairs, /[[:space:]]+/)
        for (i = 1; i <= n; ++i) if (split(pairs[i], kv, "=") == 2) rank[kv[1]] = kv[2]
        split(game, g, " ")
        for (i in g) isGame[g[i]] = 1
        n = split(allowed, a, /[[:space:]]+/)
        for (i = 1; i + 1 <= n; i += 2) if (a[i] != "") exempt[a[i] " " a[i + 1]] = 0
        bad = 0
    }
    # The engine module a path belongs to, or "" outside engine/.
    function module(path,   parts, k) {
        k = split(path, parts, "/")
        if (parts[1] != "engine") return ""
        if (k == 2) return "startup"
        return parts[2]
    }
    function report(where, text) {
        print where ": " text
        bad = 1
    }
    {
        colon1 = index($0, ":")
        file = substr($0, 1, colon1 - 1)
        rest = substr($0, colon1 + 1)
        line = substr(rest, 1, index(rest, ":") - 1)
        match(rest, /"[^"]+"/)
        target = substr(rest, RSTART + 1, RLENGTH - 2)
        where = file ":" line
        if ((file " " target) in exempt) { exempt[file " " target] = 1; next }
        split(file, fp, "/")
        split(target, tp, "/")
        from = module(file)
        to = module(target)

        if (from != "") {
            if (!(from in rank)) { report(where, "engine/" from " has no layer in scripts/check-includes.sh"); next }
            if (tp[1] in isGame || tp[1] == "app") { report(where, "the engine includes the game: " target); next }
            if (to != "" && to != from) {
                if (!(to in rank)) { report(where, "engine/" to " has no layer in scripts/check-includes.sh"); next }
                if (rank[to] >= rank[from])
                    report(where, "engine/" from " includes " target ", which is not below it")
            }
            next
        }
        # Outside the engine: app/ and the engine'"'"'s own tests and benchmarks may look inside.
        if (fp[1] == "app" || fp[1] == "bench") next
        if (fp[1] == "tests" && (fp[2] == "engine" || fp[2] == "sdl")) next
        if (to == "backend") report(where, "only app/ and the back-end tests include a back end: " target)
        else if (to != "" && target ~ /\/internal\//) report(where, "an engine module'"'"'s internals: " target)
    }
    END {
        for (e in exempt)
            if (!exempt[e]) { split(e, parts, " "); report(parts[1], "no longer includes " parts[2] "; drop it from the allowed list") }
        exit bad
    }
'
