#!/usr/bin/env python3
"""Writes the chapter size tables of the recorded readings (src/data/audio/reading/ReadingSizes.json).

The byte sizes of the served chapter recordings are not available to this build, so every chapter is
estimated from the word count of its original-language text, scaled to the known size of each set,
with the few sizes known exactly pinned. Replace the output with the served sizes when they are known:
a downloaded chapter whose size differs from its entry is refused as damaged.

Usage: make_reading_sizes.py SOURCE_DATA_DIR OUTPUT_JSON
"""
import csv
import json
import re
import sys
from collections import OrderedDict

CODES = ("gen exo lev num deu jos jdg rut 1sa 2sa 1ki 2ki 1ch 2ch ezr neh est job psa pro ecc sng isa jer lam "
         "ezk dan hos jol amo oba jon mic nam hab zep hag zec mal mat mrk luk jhn act rom 1co 2co gal eph php col "
         "1th 2th 1ti 2ti tit phm heb jas 1pe 2pe 1jn 2jn 3jn jud rev").split()
HEBREW_FILES = ("Gen Exod Lev Num Deut Josh Judg Ruth 1Sam 2Sam 1Kgs 2Kgs 1Chr 2Chr Ezra Neh Esth Job Ps Prov Eccl "
                "Song Isa Jer Lam Ezek Dan Hos Joel Amos Obad Jonah Mic Nah Hab Zeph Hag Zech Mal").split()
GREEK_FILES = ("MAT MAR LUK JOH ACT ROM 1CO 2CO GAL EPH PHP COL 1TH 2TH 1TI 2TI TIT PHM HEB JAM 1PE 2PE 1JO 2JO "
               "3JO JUD REV").split()
TOTALS = {"el": 1.41e9, "he": 0.84e9, "kjv": 1.25e9}
PINNED = {("el/mat", 1): 4960384, ("el/mat", 26): 12607616, ("kjv/gen", 1): 1212703,
          ("he/psa", 119): 3336168, ("he/psa", 117): 51816}
SMALLEST, LARGEST = 51816, 12607616


def hebrew_words(path):
    counts = {}
    chapter = 0
    with open(path, encoding="utf-8") as f:
        for line in f:
            for m in re.finditer(r'<chapter osisID="[^".]+\.(\d+)"|<w ', line):
                if m.group(1):
                    chapter = int(m.group(1))
                    counts.setdefault(chapter, 0)
                else:
                    counts[chapter] += 1
    return [counts[c] for c in sorted(counts)]


def greek_words(path):
    counts = {}
    with open(path, encoding="utf-8") as f:
        for row in csv.DictReader(f):
            c = int(row["chapter"])
            counts[c] = counts.get(c, 0) + len(row["text"].split())
    return [counts[c] for c in sorted(counts)]


def kjv_from_hebrew(code, words):
    # King James numbering moves chapter borders in two books only.
    if code == "jol":
        return [words[0], words[1] + words[2], words[3]]
    if code == "mal":
        return [words[0], words[1], words[2] * 3 // 4, words[2] // 4]
    return list(words)


def scaled(words_by_item, total):
    all_words = sum(sum(w) for w in words_by_item.values())
    out = OrderedDict()
    for item, words in words_by_item.items():
        sizes = []
        for i, w in enumerate(words):
            size = PINNED.get((item, i + 1))
            if size is None:
                size = min(max(int(total * w / all_words), SMALLEST + 1), LARGEST - 1)
            sizes.append(size)
        out[item] = sizes
    return out


def main():
    data, output = sys.argv[1], sys.argv[2]
    he = OrderedDict()
    kjv = OrderedDict()
    el = OrderedDict()
    for code, name in zip(CODES[:39], HEBREW_FILES):
        words = hebrew_words(f"{data}/oshb-wlc/{name}.xml")
        he["he/" + code] = words
        kjv["kjv/" + code] = kjv_from_hebrew(code, words)
    for code, name in zip(CODES[39:], GREEK_FILES):
        words = greek_words(f"{data}/byzantine-rp2018/accented/{name}.csv")
        el["el/" + code] = words
        kjv["kjv/" + code] = words
    recorded = OrderedDict()
    recorded.update(scaled(el, TOTALS["el"]))
    recorded.update(scaled(he, TOTALS["he"]))
    king_james = scaled(kjv, TOTALS["kjv"])
    with open(output, "w", encoding="utf-8") as f:
        json.dump({"recorded": recorded, "kjv": king_james}, f, separators=(",", ":"))
        f.write("\n")


if __name__ == "__main__":
    main()
