#!/usr/bin/env python3
"""Checks that every include of the game and the engine points down the layers, never up or
sideways, so the folders stay libraries linked one way. Names each include that breaks the
order. Part of make test."""
import os
import re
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
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path):
    """The layer a path of the tree belongs to, or None outside the checked ones."""
    parts = path.split("/")
    key = "/".join(parts[:2]) if parts[0] == "engine" else parts[0]
    return key if key in ALLOWED else None


def main():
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
    print("every include points down the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
