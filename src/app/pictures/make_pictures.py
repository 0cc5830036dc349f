#!/usr/bin/env python3
"""Writes Dorvane's numbered pictures as SVG files next to this script, plus pictures.qrc.

Every picture takes its colours from PALETTE and its rounding from RADIUS, so the whole look
changes here in one place. Run it after an edit and rebuild; the SVG files are committed, so a
single picture may also be edited by hand (the next run of this script overwrites it).
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))

PALETTE = {
    "window": "#f4f6fa",      # window body
    "header_a": "#e3eaf5",    # title band, top
    "header_b": "#d5e0f0",    # title band, bottom
    "card": "#ffffff",        # panels that hold controls
    "line": "#cbd5e3",        # one-pixel borders
    "line_dark": "#9aa8bd",
    "ink": "#1e2a3d",         # glyphs, headings
    "muted": "#6b7890",       # secondary glyphs
    "accent": "#2f6fde",      # hover tiles, progress fill
    "accent_dark": "#1f4fa8",
    "accent_soft": "#dce8fb",
    "go": "#17a36b",          # start converting
    "go_dark": "#0f7d51",
    "stop": "#d64545",        # close, error, stop converting
    "warn": "#e09a00",
    "screen": "#1b2333",      # preview pane
    "screen_b": "#2a3550",
    "green": "#00ff00",       # see-through marker (main window, cancel button)
}
RADIUS = 8  # corner radius of every panel, tile and button at full size


def svg(w, h, body, extra_defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'<defs>{extra_defs}</defs>\n{body}\n</svg>\n')


def inner(svg_text, suffix):
    """The content of a generated SVG (its defs included) for nesting in another picture."""
    body = svg_text.split("\n", 1)[1].rsplit("</svg>", 1)[0]
    return body.replace('id="appbg"', f'id="appbg{suffix}"').replace("url(#appbg)", f"url(#appbg{suffix})")


def P(name):
    return PALETTE[name]


def r_for(size):
    """The shared radius scaled to a small picture."""
    return max(2, round(RADIUS * size / 48))


# ---------------------------------------------------------------- icons: one glyph set, 24-unit grid
# Each glyph is drawn on a 24 x 24 grid with round 2-unit strokes and scaled to the icon size.
GLYPHS = {
    "close": '<path d="M7 7 L17 17 M17 7 L7 17"/>',
    "minimise": '<path d="M6 16 H18"/>',
    "folder": '<path d="M3 7 a2 2 0 0 1 2 -2 h4 l2 2 h8 a2 2 0 0 1 2 2 v8 a2 2 0 0 1 -2 2 h-14 a2 2 0 0 1 -2 -2 z"/>'
              '<path d="M3 10 H21"/>',
    "disc": '<circle cx="12" cy="12" r="9"/><circle cx="12" cy="12" r="2.5"/><path d="M12 3 a9 9 0 0 1 9 9" opacity="0.55"/>',
    "open": '<path d="M3 8 a2 2 0 0 1 2 -2 h4 l2 2 h7 a2 2 0 0 1 2 2 v1"/>'
            '<path d="M3 8 v9 a2 2 0 0 0 2 2 h12.5 a2 2 0 0 0 1.9 -1.4 l2 -6 a1.5 1.5 0 0 0 -1.4 -2 h-12 a2 2 0 0 0 -1.9 1.4 l-2.6 8"/>',
    "help": '<circle cx="12" cy="12" r="9"/><path d="M9.5 9.5 a2.6 2.6 0 1 1 3.6 2.4 c-0.8 0.4 -1.1 0.9 -1.1 1.8"/>'
            '<circle cx="12" cy="16.8" r="0.4" fill="currentColor"/>',
    "about": '<circle cx="12" cy="12" r="9"/><path d="M12 11 v5.5"/><circle cx="12" cy="7.8" r="0.4" fill="currentColor"/>',
    "remove": '<path d="M5 7 H19 M10 7 V5 h4 v2 M7 7 l1 12 h8 l1 -12"/>',
    "remove_all": '<path d="M5 7 H19 M10 7 V5 h4 v2 M7 7 l1 12 h8 l1 -12 M10.5 10.5 l3 5 M13.5 10.5 l-3 5"/>',
    "play": '<path d="M8.5 6.5 L17.5 12 L8.5 17.5 Z" fill="currentColor"/>',
    "pause": '<path d="M9 6.5 V17.5 M15 6.5 V17.5"/>',
    "stop": '<rect x="7" y="7" width="10" height="10" rx="1.5" fill="currentColor"/>',
    "convert": '<path d="M4.5 12 H17 M12.5 7 L17.5 12 L12.5 17"/><path d="M20 5 V19" opacity="0.6"/>',
    "check": '<path d="M6.5 12.5 L10.5 16.5 L17.5 8"/>',
}


def glyph(name, size, colour, stroke=2.0):
    s = size / 24
    return (f'<g transform="scale({s:.4f})" fill="none" stroke="{colour}" color="{colour}" stroke-width="{stroke}" '
            f'stroke-linecap="round" stroke-linejoin="round">{GLYPHS[name]}</g>')


def tile_icon(name, size, hover, tile=None, ink=None):
    """Out: the glyph alone in ink; in: the glyph in white on an accent tile."""
    r = r_for(size)
    if hover:
        fill = tile or P("accent")
        return svg(size, size, f'<rect x="0" y="0" width="{size}" height="{size}" rx="{r}" fill="{fill}"/>'
                   + glyph(name, size, "#ffffff"))
    return svg(size, size, glyph(name, size, ink or P("ink")))


def round_icon(name, size, fill, ring=None):
    body = f'<circle cx="{size/2}" cy="{size/2}" r="{size/2 - 1}" fill="{fill}"/>'
    if ring:
        body += f'<circle cx="{size/2}" cy="{size/2}" r="{size/2 - 2}" fill="none" stroke="{ring}" stroke-width="2"/>'
    inner = size * 0.62
    off = (size - inner) / 2
    body += f'<g transform="translate({off:.3f} {off:.3f})">{glyph(name, inner, "#ffffff", 2.4)}</g>'
    return svg(size, size, body)


def message_icon(kind):
    size = 32
    if kind == "warning":
        body = (f'<path d="M16 2.5 L30 28 a1.5 1.5 0 0 1 -1.3 2 H3.3 a1.5 1.5 0 0 1 -1.3 -2 Z" fill="{P("warn")}" '
                f'stroke="{P("warn")}" stroke-width="1.5" stroke-linejoin="round"/>'
                '<path d="M16 11 V20" stroke="#fff" stroke-width="3" stroke-linecap="round"/>'
                '<circle cx="16" cy="25" r="1.8" fill="#fff"/>')
        return svg(size, size, body)
    colour = {"error": P("stop"), "question": P("accent"), "information": P("accent")}[kind]
    body = f'<circle cx="16" cy="16" r="15" fill="{colour}"/>'
    if kind == "error":
        body += '<path d="M10.5 10.5 L21.5 21.5 M21.5 10.5 L10.5 21.5" stroke="#fff" stroke-width="3" stroke-linecap="round"/>'
    elif kind == "question":
        body += ('<path d="M11.5 12 a4.5 4.5 0 1 1 6.3 4.1 c-1.3 0.6 -1.8 1.4 -1.8 2.9" fill="none" stroke="#fff" '
                 'stroke-width="3" stroke-linecap="round"/><circle cx="16" cy="24" r="1.9" fill="#fff"/>')
    else:
        body += ('<path d="M16 14 V23.5" stroke="#fff" stroke-width="3" stroke-linecap="round"/>'
                 '<circle cx="16" cy="9" r="2" fill="#fff"/>')
    return svg(size, size, body)


def check_icon(checked):
    # A 12-pixel box with 3 transparent pixels on its right: the caption beside it is centred in
    # what is left of the check box, and fills it almost to the edge, so the gap lives here.
    box, pad = 12, 3
    if checked:
        body = (f'<rect x="0.5" y="0.5" width="{box-1}" height="{box-1}" rx="2.5" fill="{P("accent")}" stroke="{P("accent_dark")}"/>'
                + f'<g transform="translate(1 1)">{glyph("check", box-2, "#ffffff", 3.2)}</g>')
    else:
        body = f'<rect x="0.5" y="0.5" width="{box-1}" height="{box-1}" rx="2.5" fill="{P("card")}" stroke="{P("line_dark")}"/>'
    return svg(box + pad, box, body)


def tree_icon(kind):
    """16 x 16 pictures of the source list's rows: 208 an expanded row, 209 a title, 210 a chapter."""
    size, r = 16, r_for(16)
    if kind == "title":  # a film frame: the whole title
        body = (f'<rect x="1.5" y="2.5" width="13" height="11" rx="{r}" fill="{P("accent")}" stroke="{P("accent_dark")}"/>'
                + "".join(f'<rect x="{x}" y="4" width="1.6" height="1.6" fill="#ffffff"/>'
                          f'<rect x="{x}" y="10.4" width="1.6" height="1.6" fill="#ffffff"/>' for x in (3.5, 7.2, 10.9))
                + '<rect x="3.5" y="6.6" width="9" height="2.8" fill="#ffffff" opacity="0.85"/>')
    elif kind == "open":  # the title's frame opened on its chapters
        body = (f'<rect x="1.5" y="2.5" width="13" height="11" rx="{r}" fill="{P("accent_soft")}" stroke="{P("accent")}"/>'
                f'<path d="M4 6 H12 M4 8.5 H12 M4 11 H9" stroke="{P("accent_dark")}" stroke-width="1.4" stroke-linecap="round"/>')
    else:  # a chapter: a bookmark on a page
        body = (f'<rect x="2.5" y="1.5" width="11" height="13" rx="{r}" fill="{P("card")}" stroke="{P("line_dark")}"/>'
                f'<path d="M6.5 1.5 V8.5 L8.25 7 L10 8.5 V1.5 Z" fill="{P("go")}"/>')
    return svg(size, size, body)


def app_icon(size):
    r = r_for(size) * 1.5
    body = (f'<rect x="0" y="0" width="{size}" height="{size}" rx="{r}" fill="url(#appbg)"/>'
            f'<g transform="translate({size*0.14:.3f} {size*0.14:.3f})">'
            f'<g transform="scale({size*0.72/24:.4f})" fill="none" stroke="#ffffff" stroke-width="1.8" stroke-linecap="round">'
            '<circle cx="12" cy="12" r="9"/><circle cx="12" cy="12" r="2.2" fill="#ffffff"/>'
            '<path d="M12 3 a9 9 0 0 1 9 9" stroke-opacity="0.5"/></g></g>'
            f'<g transform="translate({size*0.52:.3f} {size*0.52:.3f})">'
            f'<rect width="{size*0.42:.3f}" height="{size*0.42:.3f}" rx="{r*0.6:.3f}" fill="{P("go")}" stroke="#ffffff" stroke-width="{max(1, size/32):.2f}"/>'
            f'<path d="M{size*0.16:.3f} {size*0.12:.3f} L{size*0.29:.3f} {size*0.21:.3f} L{size*0.16:.3f} {size*0.30:.3f} Z" fill="#ffffff"/></g>')
    defs = (f'<linearGradient id="appbg" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{P("accent")}"/>'
            f'<stop offset="1" stop-color="{P("accent_dark")}"/></linearGradient>')
    return svg(size, size, body, defs)


# ---------------------------------------------------------------- bitmaps
def main_background():
    w, h, r = 827, 629, RADIUS * 1.5
    defs = (f'<linearGradient id="band" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{P("header_a")}"/>'
            f'<stop offset="1" stop-color="{P("header_b")}"/></linearGradient>'
            f'<linearGradient id="screen" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{P("screen_b")}"/>'
            f'<stop offset="1" stop-color="{P("screen")}"/></linearGradient>'
            f'<clipPath id="shape"><rect x="0" y="0" width="{w}" height="{h}" rx="{r}"/></clipPath>')
    logo = inner(app_icon(24), "2")
    body = [
        # Everything outside this shape stays empty: the window is see-through there.
        f'<g clip-path="url(#shape)">',
        f'<rect width="{w}" height="{h}" fill="{P("window")}"/>',
        f'<rect width="{w}" height="44" fill="url(#band)"/>',
        f'<rect y="44" width="{w}" height="1" fill="{P("line")}"/>',
        f'<g transform="translate(16 10)">{logo}</g>',
        f'<text x="48" y="29" font-family="Tahoma, DejaVu Sans, sans-serif" font-size="17" font-weight="bold" fill="{P("ink")}">Dorvane</text>',
        f'<text x="132" y="29" font-family="Tahoma, DejaVu Sans, sans-serif" font-size="12" fill="{P("muted")}">DVD to iPod video</text>',
        # preview card
        f'<rect x="24.5" y="60.5" width="381" height="277" rx="{RADIUS}" fill="{P("card")}" stroke="{P("line")}"/>',
        f'<text x="40" y="88" font-family="Tahoma, DejaVu Sans, sans-serif" font-size="12" font-weight="bold" fill="{P("muted")}">PREVIEW</text>',
        f'<rect x="45" y="111" width="354" height="180" rx="4" fill="url(#screen)"/>',
        # settings card
        f'<rect x="413.5" y="60.5" width="389" height="277" rx="{RADIUS}" fill="{P("card")}" stroke="{P("line")}"/>',
        f'<text x="427" y="88" font-family="Tahoma, DejaVu Sans, sans-serif" font-size="12" font-weight="bold" fill="{P("muted")}">OUTPUT</text>',
        f'<rect x="425" y="100" width="365" height="1" fill="{P("line")}"/>',
        f'<text x="427" y="130" font-family="Tahoma, DejaVu Sans, sans-serif" font-size="12" font-weight="bold" fill="{P("ink")}">Format:</text>',
        f'<rect x="510" y="115" width="270" height="20" rx="4" fill="{P("accent_soft")}"/>',
        f'<text x="518" y="129.5" font-family="Tahoma, DejaVu Sans, sans-serif" font-size="11" fill="{P("accent_dark")}">MP4 for iPod · MPEG-4 video · AAC audio</text>',
        # source list card
        f'<rect x="24.5" y="343.5" width="778" height="170" rx="{RADIUS}" fill="{P("card")}" stroke="{P("line")}"/>',
        # bottom bar
        f'<rect y="524" width="{w}" height="{h - 524}" fill="{P("header_a")}"/>',
        f'<rect y="524" width="{w}" height="1" fill="{P("line")}"/>',
        f'<text x="716" y="587" text-anchor="end" font-family="Tahoma, DejaVu Sans, sans-serif" font-size="12" font-weight="bold" fill="{P("ink")}">Start converting</text>',
        '</g>',
        f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" rx="{r}" fill="none" stroke="{P("line_dark")}"/>',
    ]
    return svg(w, h, "\n".join(body), defs)


def start_logo():
    w, h = 345, 173
    defs = (f'<linearGradient id="bg" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{P("screen_b")}"/>'
            f'<stop offset="1" stop-color="{P("screen")}"/></linearGradient>')
    big = inner(app_icon(64), "3")
    body = (f'<rect width="{w}" height="{h}" fill="url(#bg)"/>'
            f'<g transform="translate({(w-64)/2} 30)">{big}</g>'
            f'<text x="{w/2}" y="122" text-anchor="middle" font-family="Tahoma, DejaVu Sans, sans-serif" font-size="20" font-weight="bold" fill="#ffffff">Dorvane</text>'
            f'<text x="{w/2}" y="144" text-anchor="middle" font-family="Tahoma, DejaVu Sans, sans-serif" font-size="11" fill="#a9b6cc">Open a DVD folder to start</text>')
    return svg(w, h, body, defs)


def dialog_title_strip():
    w, h = 372, 25
    defs = (f'<linearGradient id="t" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{P("header_a")}"/>'
            f'<stop offset="1" stop-color="{P("header_b")}"/></linearGradient>')
    return svg(w, h, f'<rect width="{w}" height="{h}" fill="url(#t)"/><rect y="{h-1}" width="{w}" height="1" fill="{P("line")}"/>', defs)


def dialog_body():
    w, h = 372, 279
    return svg(w, h, f'<rect width="{w}" height="{h}" fill="{P("window")}"/>')


def progress_background():
    w, h = 384, 114
    body = (f'<rect width="{w}" height="{h}" fill="{P("window")}"/>'
            f'<rect width="{w}" height="16" fill="{P("header_a")}"/>'
            f'<rect x="0.5" y="0.5" width="{w-1}" height="{h-1}" fill="none" stroke="{P("line_dark")}"/>'
            # Clear of the bar below it (y 53) and the caption beside it (x 70).
            f'<g transform="translate(28 19)">{round_icon_body("convert", 30, P("accent"))}</g>')
    return svg(w, h, body)


def round_icon_body(name, size, fill):
    return inner(round_icon(name, size, fill), "")


def cancel_button(hover):
    w, h = 75, 24
    fill = P("stop") if hover else P("card")
    ink = "#ffffff" if hover else P("ink")
    edge = P("stop") if hover else P("line_dark")
    # Drawn on nothing: the loader turns the empty corners into the see-through green.
    body = (f'<rect x="0.5" y="0.5" width="{w-1}" height="{h-1}" rx="{r_for(24)*2}" fill="{fill}" stroke="{edge}"/>'
            f'<text x="{w/2}" y="16.5" text-anchor="middle" font-family="Tahoma, DejaVu Sans, sans-serif" font-size="12" font-weight="bold" fill="{ink}">Cancel</text>')
    return svg(w, h, body)


def ok_button(hover):  # 181 mouse over, 182 normal: the about box's OK; its caption is the button's own
    w, h = 70, 24
    fill = P("accent") if hover else P("accent_soft")
    edge = P("accent_dark") if hover else P("line")
    # Drawn on nothing: the empty corners read as white, the button's see-through colour.
    return svg(w, h, f'<rect x="0.5" y="0.5" width="{w-1}" height="{h-1}" rx="{r_for(24)*2}" fill="{fill}" stroke="{edge}"/>')


def progress_cells():
    # Nine 10-pixel cells: left end, before start, start cap, middle mark, fill, end cap, after end,
    # empty track, right end. The bar lays them side by side in any order, so every filled cell
    # carries the same top-to-bottom shading and so does every track cell: no seam where two meet.
    # The middle mark is plain fill (a mark that moves with the bar read as a flaw). The end cap
    # rounds the fill's front over the track. Cyan would be see-through; none is used.
    c, h = 10, 16
    defs = ('<linearGradient id="fill" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="16">'
            f'<stop offset="0" stop-color="#6a9df2"/><stop offset="0.45" stop-color="{P("accent")}"/>'
            f'<stop offset="1" stop-color="{P("accent_dark")}"/></linearGradient>'
            '<linearGradient id="track" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="16">'
            f'<stop offset="0" stop-color="#cfdcf3"/><stop offset="0.3" stop-color="{P("accent_soft")}"/>'
            '<stop offset="1" stop-color="#eaf1fd"/></linearGradient>')
    track = '<rect width="10" height="16" fill="url(#track)"/>'
    fill = '<rect width="10" height="16" fill="url(#fill)"/>'
    front = '<path d="M0 0 H6 a4 4 0 0 1 4 4 V12 a4 4 0 0 1 -4 4 H0 Z" fill="url(#fill)"/>'
    cells = [track, track, fill, fill, fill, track + front, track, track, track]
    body = "".join(f'<g transform="translate({i*c} 0)">{inner}</g>' for i, inner in enumerate(cells))
    return svg(90, h, body, defs)


def loading_background():
    w, h = 279, 36
    return svg(w, h, f'<rect width="{w}" height="{h}" fill="{P("card")}"/>'
               f'<rect x="0" y="0" width="4" height="{h}" fill="{P("accent")}"/>'
               f'<rect x="0.5" y="0.5" width="{w-1}" height="{h-1}" fill="none" stroke="{P("line_dark")}"/>')


def flat(w, h, colour):
    return svg(w, h, f'<rect width="{w}" height="{h}" fill="{colour}"/>')


def combo_face():  # 177: 1 x 18, stretched across the closed box and the path field
    return svg(1, 18, f'<rect width="1" height="18" fill="{P("card")}"/><rect width="1" height="1" fill="{P("line_dark")}"/>'
               f'<rect y="17" width="1" height="1" fill="{P("line_dark")}"/>')


def path_face():  # 178: 54 x 12
    return svg(54, 12, f'<rect width="54" height="12" fill="{P("accent_soft")}"/>')


def combo_arrow():  # 179: 16 x 16
    return svg(16, 16, f'<rect x="0.5" y="0.5" width="15" height="15" rx="3" fill="{P("accent_soft")}"/>'
               f'<path d="M4.5 6.5 L8 10 L11.5 6.5" fill="none" stroke="{P("accent_dark")}" stroke-width="1.8" stroke-linecap="round" stroke-linejoin="round"/>')


def list_texture():  # 180: 113 x 13
    return svg(113, 13, f'<rect width="113" height="13" fill="{P("card")}"/><rect y="12" width="113" height="1" fill="#f0f3f8"/>')


def seek_thumb():  # 137: three 6 x 12 frames: normal, mouse over, pressed
    frames = [P("ink"), P("accent"), P("accent_dark")]
    return svg(18, 12, "".join(f'<rect x="{i*6+0.5}" y="0.5" width="5" height="11" rx="2" fill="{c}"/>' for i, c in enumerate(frames)))


def seek_channel(done):  # 139 left of the thumb (played), 138 right of it
    w, h = 300, 15
    colour = P("accent") if done else P("line")
    return svg(w, h, f'<rect width="{w}" height="{h}" fill="{P("card")}"/><rect x="0" y="6" width="{w}" height="3" rx="1.5" fill="{colour}"/>')


def range_channel():  # 198: 6 x 11, stretched across the range slider; its line meets the bar 201
    return svg(6, 11, f'<rect x="0" y="4" width="6" height="3" fill="{P("line")}"/>')


def range_thumb(left):  # 199 left thumb, 200 right thumb: 13 x 17, the grip edge towards the range
    edge = 9.5 if left else 0.5
    return svg(13, 17, f'<rect x="0.5" y="0.5" width="12" height="16" rx="3" fill="{P("ink")}"/>'
               f'<rect x="{edge}" y="3.5" width="3" height="10" rx="1.5" fill="{P("accent")}"/>'
               f'<path d="M5 5.5 V11.5 M8 5.5 V11.5" stroke="{P("card")}" stroke-width="1" stroke-linecap="round"/>')


def range_bar():  # 201: 3 x 7, stretched between the thumbs over the channel's line
    return svg(3, 7, f'<rect x="0" y="2" width="3" height="3" fill="{P("accent")}"/>')


def scroll_piece(w, h, kind):
    base = f'<rect width="{w}" height="{h}" fill="{P("window")}"/>'
    if kind == "thumb_h":
        return svg(w, h, base + f'<rect x="1" y="4" width="{w-2}" height="8" rx="4" fill="{P("line_dark")}"/>')
    if kind == "thumb_v":
        return svg(w, h, base + f'<rect x="4" y="1" width="8" height="{h-2}" rx="4" fill="{P("line_dark")}"/>')
    arrows = {"left": "M10 4.5 L6 8 L10 11.5", "right": "M6 4.5 L10 8 L6 11.5",
              "up": "M4.5 10 L8 6 L11.5 10", "down": "M4.5 6 L8 10 L11.5 6"}
    if kind in arrows:
        return svg(w, h, base + f'<path d="{arrows[kind]}" fill="none" stroke="{P("muted")}" stroke-width="1.6" stroke-linecap="round" stroke-linejoin="round"/>')
    return svg(w, h, base)


BITMAPS = {
    137: seek_thumb(), 138: seek_channel(False), 139: seek_channel(True),
    # The horizontal bar's first (left) arrow is 165 and its second (right) arrow 163.
    162: scroll_piece(67, 16, "thumb_h"), 163: scroll_piece(16, 16, "right"), 164: scroll_piece(1, 16, "track"),
    165: scroll_piece(16, 16, "left"),
    166: progress_background(),
    167: scroll_piece(16, 16, "up"), 168: scroll_piece(16, 1, "track"), 169: scroll_piece(16, 67, "thumb_v"),
    170: scroll_piece(16, 16, "down"), 172: scroll_piece(16, 16, "corner"),
    175: dialog_title_strip(), 176: dialog_body(),
    177: combo_face(), 178: path_face(), 179: combo_arrow(), 180: list_texture(),
    181: ok_button(True), 182: ok_button(False),
    183: cancel_button(True), 184: cancel_button(False),
    185: main_background(), 186: progress_cells(), 189: loading_background(), 190: start_logo(),
    198: range_channel(), 199: range_thumb(True), 200: range_thumb(False), 201: range_bar(),
}

ICONS = {
    128: app_icon(32),
    129: message_icon("warning"), 130: message_icon("question"), 131: message_icon("error"), 132: message_icon("information"),
    133: tile_icon("folder", 24, True), 134: tile_icon("folder", 24, False),
    135: tile_icon("remove", 24, True, P("stop")), 136: tile_icon("remove", 24, False),
    137: tile_icon("open", 32, True), 138: tile_icon("open", 32, False),
    139: tile_icon("remove_all", 24, True, P("stop")), 140: tile_icon("remove_all", 24, False),
    141: tile_icon("help", 32, True), 142: tile_icon("help", 32, False),
    145: round_icon("stop", 48, P("stop"), "#ffffff"), 146: round_icon("stop", 48, P("stop")),
    147: round_icon("convert", 48, P("go_dark"), "#ffffff"), 148: round_icon("convert", 48, P("go")),
    149: tile_icon("close", 16, True, P("stop")), 150: tile_icon("close", 16, False),
    151: tile_icon("minimise", 16, True), 152: tile_icon("minimise", 16, False),
    157: check_icon(True), 158: check_icon(False),
    159: tile_icon("pause", 16, True), 160: tile_icon("pause", 16, False),
    188: tile_icon("play", 16, True), 189: tile_icon("play", 16, False),
    190: tile_icon("stop", 16, True), 191: tile_icon("stop", 16, False),
    208: tree_icon("open"), 209: tree_icon("title"), 210: tree_icon("chapter"),
    211: tile_icon("about", 32, False), 212: tile_icon("about", 32, True),
}


def main():
    entries = []
    for kind, table in (("bitmap", BITMAPS), ("icon", ICONS)):
        for number, text in sorted(table.items()):
            name = f"{kind}_{number}.svg"
            with open(os.path.join(HERE, name), "w") as f:
                f.write(text)
            entries.append(name)
    with open(os.path.join(HERE, "app_icon.svg"), "w") as f:
        f.write(app_icon(256))
    entries.append("app_icon.svg")
    with open(os.path.join(HERE, "pictures.qrc"), "w") as f:
        f.write('<RCC>\n  <qresource prefix="/pictures">\n')
        for name in entries:
            f.write(f"    <file>{name}</file>\n")
        f.write("  </qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
