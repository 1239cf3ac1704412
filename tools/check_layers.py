#!/usr/bin/env python3
"""Checks that every include of the game and the engine points down the layers, never up or
sideways, so the folders stay libraries linked one way. Names each include that breaks the
order, and each place a backend reaches for the running engine instead of using what it was
handed. With --link BUILD_DIR it checks what the engine's libraries link instead: a function one
library calls must be defined in that library or one below it, which an include check cannot see
(a declaration written out by hand, a definition in the wrong folder). Both are part of make test."""
import os
import re
import subprocess
import sys

# A folder and the folders it may include from, besides itself.
ENGINE_BASE = ["engine/core", "engine/services"]
ENGINE = ENGINE_BASE + ["engine/ui", "engine/scene", "engine/present", "engine/character"]
ALLOWED = {
    "engine/services": [],
    "engine/core": ["engine/services"],
    "engine/ui": ENGINE_BASE,
    "engine/present": ENGINE_BASE,
    "engine/scene": ENGINE_BASE + ["engine/ui"],
    "engine/character": ENGINE_BASE + ["engine/ui", "engine/scene"],
    "engine/headless": ENGINE_BASE + ["engine/ui", "engine/present"],
    "engine/sdl": ENGINE_BASE + ["engine/ui", "engine/present"],
    "engine/web": ENGINE_BASE + ["engine/ui", "engine/present"],
    "data": ENGINE,
    "sound": ENGINE + ["data"],
    "outreach": ENGINE + ["data", "sound"],
    "play": ENGINE + ["data", "sound", "outreach"],
    "screens": ENGINE + ["data", "sound", "outreach"],
    "daily": ENGINE + ["data", "sound", "outreach", "play"],
}
# Each engine library (built in BUILD_DIR/engine/) and the libraries it may call into.
LINKS = {
    "engine_services": [],
    "engine_core": ["engine_services"],
    "engine_ui": ["engine_core", "engine_services"],
    "engine_present": ["engine_core", "engine_services"],
    "engine_scene": ["engine_ui", "engine_core", "engine_services"],
    "engine_character": [],
    "engine_character_view": ["engine_character", "engine_scene", "engine_ui", "engine_core",
                              "engine_services"],
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
# A backend is handed what it paints and plays with (engine/core/backend.h, BackendServices): it
# never reaches for the running engine.
BACKENDS = ["engine/headless", "engine/sdl", "engine/web"]
RUNNING_ENGINE = re.compile(r"\bEngine::Current(OrNull)?\b")


def folder_of(path):
    """The layer a path of the tree belongs to, or None outside the checked ones."""
    parts = path.split("/")
    key = "/".join(parts[:2]) if parts[0] == "engine" else parts[0]
    return key if key in ALLOWED else None


def symbols(archive, undefined):
    """The external symbols an archive defines (strongly) or leaves undefined."""
    flags = ["-u"] if undefined else ["-g", "--defined-only"]
    out = subprocess.run(["nm", "-P"] + flags + [archive], check=True, capture_output=True,
                         text=True).stdout
    names = set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) < 2 or line.endswith(":"):
            continue
        # Weak and inline definitions (W, V, u) are copies any library may hold.
        if undefined or parts[1] in ("T", "D", "B", "R"):
            names.add(parts[0])
    return names


def check_links(build):
    archives = {}
    for dirpath, _, files in os.walk(os.path.join(build, "engine")):
        for name in files:
            library = name[3:-2] if name.startswith("lib") and name.endswith(".a") else None
            if library in LINKS:
                archives[library] = os.path.join(dirpath, name)
    missing = sorted(set(LINKS) - set(archives))
    if missing:
        print("not built: " + ", ".join(missing))
        return 1
    defined = {lib: symbols(path, False) for lib, path in archives.items()}
    broken = []
    for lib, path in sorted(archives.items()):
        for symbol in sorted(symbols(path, True) - defined[lib]):
            for other, names in defined.items():
                if other != lib and other not in LINKS[lib] and symbol in names:
                    broken.append("%s calls %s, defined in %s" % (lib, symbol, other))
    for line in broken:
        print(line)
    if broken:
        print("the engine's libraries, lowest first: services, core, then ui and present, "
              "then scene")
        return 1
    print("every engine library links only to the ones below it")
    return 0


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--link":
        return check_links(sys.argv[2])
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    broken = []
    for layer in sorted(ALLOWED):
        for dirpath, _, files in os.walk(os.path.join(root, layer)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(dirpath, name), root)
                with open(os.path.join(root, path), encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        if layer in BACKENDS and RUNNING_ENGINE.search(line):
                            broken.append("%s:%d: a backend is handed what it uses and may not "
                                          "reach for the running engine" % (path, number))
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        included = m.group(1)
                        if "/" not in included:
                            continue  # a header beside the file, or a library's
                        target = folder_of(included)
                        if target is None:
                            top = included.split("/")[0]
                            if not os.path.isdir(os.path.join(root, top)):
                                continue  # a library's own folder
                            target = top  # app/, tools/, tests/: never below them
                        if target == layer or target in ALLOWED.get(layer, []):
                            continue
                        broken.append("%s:%d: %s may not include %s" % (path, number, layer, m.group(1)))
    for line in broken:
        print(line)
    if broken:
        print("the layers, lowest first: engine, data, sound, outreach, then play and screens")
        return 1
    print("every include points down the layers, and no backend reaches for the running engine")
    return 0


if __name__ == "__main__":
    sys.exit(main())
