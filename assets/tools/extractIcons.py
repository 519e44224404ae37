#!/usr/bin/env python3
"""Writes the icons the program uses into assets/icons, one SVG per icon, from the
SVG form of Debian's Material Design Icons font (fonts-materialdesignicons-webfont).
Run by hand after changing the list; the program itself never reads the system font.

    /usr/bin/python3 assets/tools/extractIcons.py
"""
import os
import re
import sys

FONT = "/usr/share/fonts/svg/materialdesignicons-webfont/materialdesignicons-webfont.svg"
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "icons")

# file name -> (glyph name in the font, mirrored left to right)
ICONS = {
    "menu": ("menu", False),
    "account": ("account", False),
    "account-circle": ("account-circle", False),
    "account-multiple": ("account-multiple", False),
    "check": ("check", False),
    "magnify": ("magnify", False),
    "chevron-left": ("chevron-left", False),
    "chevron-right": ("chevron-right", False),
    "chevron-up": ("chevron-up", False),
    "chevron-down": ("chevron-down", False),
    "calendar": ("calendar", False),
    "dots-vertical": ("dots-vertical", False),
    "close": ("close", False),
    "paw": ("paw", False),
    "cat": ("cat", False),
    "content-cut": ("content-cut", False),
    "clock": ("clock", False),
    "refresh": ("refresh", False),
    "wifi-off": ("wifi-off", False),
    "plus": ("plus", False),
    "minus": ("minus", False),
    "arrow-left": ("arrow-left", False),
    "arrow-right": ("arrow-right", False),
    "cash": ("cash", False),
    "settings": ("settings", False),
    "swap-vertical": ("swap-vertical", False),
    "format-list-bulleted": ("format-list-bulleted", False),
    # The font of this Debian release has no "update" glyph: its "history" turned
    # to run clockwise is the same picture.
    "update": ("history", True),
    "brightness-6": ("brightness-6", False),
    "format-size": ("format-size", False),
    "format-line-spacing": ("format-line-spacing", False),
    "fullscreen": ("fullscreen", False),
    "fullscreen-exit": ("fullscreen-exit", False),
    "note-text": ("note-text", False),
    "map": ("map", False),
    "power": ("power", False),
    # The expense editor: save, tax and distance computations, address search, reference hint.
    "content-save": ("content-save", False),
    "calculator": ("calculator", False),
    "car": ("car", False),
    "map-marker": ("map-marker", False),
    "information-outline": ("information-outline", False),
    # The export screen.
    "download": ("download", False),
    "contacts": ("account-box", False),
    # The drop-down of the editors' choice fields.
    "menu-down": ("menu-down", False),
    # The appointment editor: phones, address, e-mail, end time.
    "phone": ("phone", False),
    "cellphone": ("cellphone", False),
    "home": ("home", False),
    "email": ("email", False),
    "timer": ("timer", False),
}

def main():
    with open(FONT, encoding="utf-8") as f:
        text = f.read()
    face = re.search(r'units-per-em="(\d+)"\s+ascent="(\d+)"', text)
    em, ascent = int(face.group(1)), int(face.group(2))
    glyphs = {}
    for m in re.finditer(r'<glyph\s+glyph-name="([^"]+)"[^>]*?\sd="([^"]*)"', text, re.S):
        glyphs[m.group(1)] = m.group(2).strip()
    os.makedirs(OUT, exist_ok=True)
    missing = [g for g, _ in ICONS.values() if g not in glyphs]
    if missing:
        sys.exit("missing glyphs: " + ", ".join(missing))
    for name, (glyph, mirrored) in sorted(ICONS.items()):
        # Font units run upwards from the baseline; SVG runs downwards from the top.
        transform = (f"translate({em},{ascent}) scale(-1,-1)" if mirrored
                     else f"translate(0,{ascent}) scale(1,-1)")
        svg = (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {em} {em}">'
               f'<path transform="{transform}" d="{glyphs[glyph]}"/></svg>\n')
        with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as out:
            out.write(svg)
    print(f"{len(ICONS)} icons written to {os.path.normpath(OUT)}")

if __name__ == "__main__":
    main()
